// The check of a MIDI file's structure, which stands before the decoders. For any bytes it ends
// without reading outside the file, and:
//   a Standard MIDI File gets the same verdict inside a RIFF RMID file as on its own;
//   bytes after a whole file leave it whole, since nothing past its tracks is read.

#include "FuzzCheck.h"
#include "platform/gstsinks/MidiFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

MidiStructure StructureOf(const std::string& bytes)
{
    const int file = memfd_create("midi", MFD_CLOEXEC);
    Require(file >= 0 && write(file, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                lseek(file, 0, SEEK_SET) == 0,
            "the input can be put in a file");
    const MidiStructure structure = CheckMidiStructure(file);
    close(file);
    return structure;
}

std::string Little32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

std::string InRmid(const std::string& smf)
{
    const std::string data = "data" + Little32(std::uint32_t(smf.size())) + smf + std::string(smf.size() % 2, '\0');
    return "RIFF" + Little32(std::uint32_t(4 + data.size())) + "RMID" + data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const MidiStructure structure = StructureOf(bytes);
    if (bytes.starts_with("MThd"))
        Require(StructureOf(InRmid(bytes)) == structure, "an RMID file gives its MIDI file's verdict");
    if (structure == MidiStructure::Whole)
        Require(StructureOf(bytes + "MTrk\xff\xff\xff\xff") == MidiStructure::Whole,
                "bytes after a whole file leave it whole");
    return 0;
}
