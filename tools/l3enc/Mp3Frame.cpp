/*
 * Reads the header and side information of a layer III frame and rewrites its main_data_begin.
 * ReadHeader accepts or refuses the frame and works out its sizes; the other functions take their
 * field positions and widths from the FrameHeader it returns. They check no bounds, so the caller
 * must have the header and side information in memory.
 */
#include "tools/l3enc/Mp3Frame.h"

#include <array>

namespace {

constexpr std::array<int, 15> Mpeg1Rates = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> Mpeg2Rates = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
// MPEG-2 halves these and MPEG-2.5 quarters them: 44100 becomes 22050 and 11025.
constexpr std::array<int, 3> Mpeg1SampleRates = {44100, 48000, 32000};

// Big-endian bit fields of the side information, which starts after the 4-byte header.
unsigned ReadBits(const unsigned char* frame, size_t bit, int count)
{
    // Bit 0 is the top bit of frame[4]; bit 9 is the second highest of frame[5].
    unsigned value = 0;
    for (int i = 0; i < count; ++i, ++bit)
        value = (value << 1) | ((frame[4 + bit / 8] >> (7 - bit % 8)) & 1u);
    return value;
}

void WriteBits(unsigned char* frame, size_t bit, int count, unsigned value)
{
    // Bits outside the field keep their values, and bits of value above count are dropped.
    for (int i = count - 1; i >= 0; --i, ++bit) {
        const auto mask = static_cast<unsigned char>(1u << (7 - bit % 8));
        frame[4 + bit / 8] =
            static_cast<unsigned char>((value >> i) & 1u ? frame[4 + bit / 8] | mask : frame[4 + bit / 8] & ~mask);
    }
}

int MainDataBeginBits(const FrameHeader& header) { return header.mpeg1 ? 9 : 8; }

} // namespace

std::optional<FrameHeader> ReadHeader(const unsigned char* bytes, size_t available)
{
    if (available < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (bytes[1] >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (bytes[1] >> 1) & 3;   // 1: layer III
    const bool crc = (bytes[1] & 1) == 0;
    const int rateIndex = bytes[2] >> 4;
    const int sampleRateIndex = (bytes[2] >> 2) & 3;
    // Rate index 0 is the free format, whose size the header does not tell; 15 and sample rate
    // index 3 would read past the tables.
    if (version == 1 || layer != 1 || crc || rateIndex == 0 || rateIndex == 15 || sampleRateIndex == 3)
        return std::nullopt;
    const bool mpeg1 = version == 3;
    const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
    const int sampleRate = Mpeg1SampleRates[sampleRateIndex] / divisor;
    const int kilobits = (mpeg1 ? Mpeg1Rates : Mpeg2Rates)[rateIndex];
    const int padding = (bytes[2] >> 1) & 1;
    const int channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    const size_t sideInfo = mpeg1 ? (channels == 1 ? 17 : 32) : (channels == 1 ? 9 : 17);
    // Multiplied before dividing, as the size is rounded down only once: 128 kbit/s at 44100 Hz
    // gives 417 bytes, or 418 with padding.
    const size_t size = static_cast<size_t>((mpeg1 ? 144000 : 72000) * kilobits / sampleRate + padding);
    return FrameHeader{size, 4 + sideInfo, mpeg1, channels};
}

int MainDataBegin(const unsigned char* frame, const FrameHeader& header)
{
    return static_cast<int>(ReadBits(frame, 0, MainDataBeginBits(header)));
}

void SetMainDataBegin(unsigned char* frame, const FrameHeader& header, int begin)
{
    // begin must not exceed maxMainDataBegin(): in MPEG-1, 600 would be stored as 88.
    WriteBits(frame, 0, MainDataBeginBits(header), static_cast<unsigned>(begin));
}

size_t MainDataSize(const unsigned char* frame, const FrameHeader& header)
{
    // After main_data_begin: the private bits, in MPEG-1 the scale factor selection, then per
    // granule and channel a block that starts with its part2_3 length.
    const int privateBits = header.mpeg1 ? (header.channels == 1 ? 5 : 3) : (header.channels == 1 ? 1 : 2);
    const int granules = header.mpeg1 ? 2 : 1;
    const int blockBits = header.mpeg1 ? 59 : 63;
    // In MPEG-1 stereo the first block is at bit 9 + 3 + 8 = 20 and the four blocks of 59 bits end
    // at 256, exactly the 32 bytes of side information.
    size_t bit =
        static_cast<size_t>(MainDataBeginBits(header) + privateBits + (header.mpeg1 ? 4 * header.channels : 0));
    size_t bits = 0;
    for (int block = 0; block < granules * header.channels; ++block, bit += blockBits)
        bits += ReadBits(frame, bit, 12);
    return (bits + 7) / 8;
}
