#include "tools/l3enc/InfoTag.h"

#include "tools/l3enc/EncodeError.h"
#include "tools/l3enc/Mp3Frame.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Offsets from the tag's "Info" (or "Xing") mark.
constexpr size_t FramesField = 8;
constexpr size_t BytesField = 12;
constexpr size_t SeekTable = 16;
constexpr size_t DelayField = 141;
constexpr size_t MusicLengthField = 148;
constexpr size_t MusicCrcField = 152;
constexpr size_t TagCrcField = 154;

// Fills from the last byte backwards and drops bits that do not fit: 0x1234 in 2 bytes becomes 12
// 34.
void PutBigEndian(unsigned char* at, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        at[i] = static_cast<unsigned char>(value & 0xFF);
}

} // namespace

uint16_t Crc16(const unsigned char* bytes, size_t count, uint16_t crc)
{
    // Eight bytes a step, through a table for each byte's place (the CRC's slicing method): the
    // whole stream goes through it on the joining thread, after the last chunk is encoded.
    static const std::array<std::array<uint16_t, 256>, 8> tables = [] {
        std::array<std::array<uint16_t, 256>, 8> entries{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned value = byte;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 1 ? (value >> 1) ^ 0xA001 : value >> 1;
            entries[0][byte] = static_cast<uint16_t>(value);
        }
        for (size_t place = 1; place < entries.size(); ++place)
            for (unsigned byte = 0; byte < 256; ++byte) {
                const uint16_t before = entries[place - 1][byte];
                entries[place][byte] = static_cast<uint16_t>((before >> 8) ^ entries[0][before & 0xFF]);
            }
        return entries;
    }();
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const unsigned char* b = bytes + i;
        crc = static_cast<uint16_t>(tables[7][(crc ^ b[0]) & 0xFF] ^ tables[6][((crc >> 8) ^ b[1]) & 0xFF] ^
                                    tables[5][b[2]] ^ tables[4][b[3]] ^ tables[3][b[4]] ^ tables[2][b[5]] ^
                                    tables[1][b[6]] ^ tables[0][b[7]]);
    }
    for (; i < count; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ tables[0][(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

void CompleteInfoTag(std::vector<unsigned char>& tag, const StreamFigures& figures)
{
    const std::optional<FrameHeader> header = ReadHeader(tag.data(), tag.size());
    const size_t mark = header ? header->headSize : 0;
    if (!header || tag.size() < mark + TagCrcField + 2 ||
        (std::memcmp(&tag[mark], "Info", 4) != 0 && std::memcmp(&tag[mark], "Xing", 4) != 0))
        throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (LAME made no info tag)");
    unsigned char* info = tag.data() + mark;
    PutBigEndian(info + FramesField, static_cast<uint64_t>(figures.frames), 4);
    PutBigEndian(info + BytesField, static_cast<uint64_t>(figures.bytes), 4);
    // Entry i: where the frame nearest i percent into the stream starts, in 256ths of the stream,
    // both rounded to the nearest: floored, every seek would land early, by up to a whole 256th.
    for (int i = 0; i < 100; ++i) {
        const auto nearest = static_cast<size_t>((i * figures.frames + 50) / 100);
        const int64_t offset = figures.offsets.empty() ? figures.bytes
                                                       : figures.offsets[std::min(nearest, figures.offsets.size() - 1)];
        info[SeekTable + i] =
            static_cast<unsigned char>(std::min<int64_t>(255, (offset * 512 + figures.bytes) / (2 * figures.bytes)));
    }
    PutBigEndian(info + DelayField,
                 (static_cast<uint64_t>(figures.delay) << 12) | static_cast<uint64_t>(figures.padding), 3);
    PutBigEndian(info + MusicLengthField, static_cast<uint64_t>(figures.bytes), 4);
    PutBigEndian(info + MusicCrcField, figures.musicCrc, 2);
    PutBigEndian(info + TagCrcField, Crc16(tag.data(), mark + TagCrcField, 0), 2);
}
