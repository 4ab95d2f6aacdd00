/*
 * Decides whether a path can be played, returning the first fault met: stat gives the kind, the
 * open shows whether reading is allowed, and the structure check reads from that same descriptor.
 * A folder without read permission is therefore reported as a folder.
 */
#include "platform/gstsinks/MediaFile.h"

#include "platform/gstsinks/MidiFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

MediaFileFault FaultOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return MediaFileFault::Folder;
    if (S_ISFIFO(mode))
        return MediaFileFault::Fifo;
    if (S_ISSOCK(mode))
        return MediaFileFault::Socket;
    if (!S_ISREG(mode))
        return MediaFileFault::Device;
    return MediaFileFault::None;
}

MediaFileFault FaultOfErrno()
{
    // Must run straight after the failed call, before anything else sets errno. Whatever is not a
    // refused permission, ELOOP for one, counts as NotFound.
    return errno == EACCES || errno == EPERM ? MediaFileFault::NotReadable : MediaFileFault::NotFound;
}

} // namespace

MediaFileFault CheckMediaFile(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return FaultOfErrno();
    if (const MediaFileFault fault = FaultOfMode(status.st_mode); fault != MediaFileFault::None)
        return fault;
    // O_NONBLOCK: should the name have been replaced by a FIFO since, the open does not wait.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return FaultOfErrno();
    // Asked of the descriptor, so the answer holds for the very file the MIDI check reads.
    const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    const MidiStructure midi = regular ? CheckMidiStructure(file) : MidiStructure::NotMidi;
    close(file);
    if (!regular)
        return FaultOfMode(status.st_mode);
    return midi == MidiStructure::Damaged ? MediaFileFault::DamagedMidi : MediaFileFault::None;
}

const char* KindOfSpecialFile(MediaFileFault fault)
{
    switch (fault) {
    case MediaFileFault::Folder: return "a folder";
    case MediaFileFault::Fifo: return "a FIFO";
    case MediaFileFault::Device: return "a device";
    case MediaFileFault::Socket: return "a socket";
    default: return "";
    }
}
