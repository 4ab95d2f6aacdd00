/*
 * Walks an MP3 stream frame by frame and gathers its faults as text, going on past a wrong figure
 * but not past a frame it can't read. CheckMp3 drops a leading ID3v2 tag; ParseHeader then gives
 * each frame's length, which leads to the next, and Bits reads where the frame's main data lies.
 * An info tag in the first frame has its counts, seek table and checksums compared with what the
 * walk found. FrameFoundBySeeking works from the finished report.
 */
#include "tests/tools/Mp3Check.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdint>

namespace {

// Takes bits from the highest of each byte down. It doesn't know where the bytes end, so the
// caller must keep its reads inside the data.
struct Bits {
    const unsigned char* bytes;
    size_t at = 0;
    unsigned Read(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++at)
            value = value << 1 | ((bytes[at / 8] >> (7 - at % 8)) & 1u);
        return value;
    }
};

struct Header {
    bool mpeg1;
    int kilobits;
    int mode;
    int sampleRate;
    int channels;
    size_t size;
    size_t side;
};

// False for fewer than four bytes, a missing sync, any layer but III or an unusable rate; header
// may by then be partly filled, so use it only after true.
bool ParseHeader(const std::string& data, size_t at, Header& header)
{
    if (at + 4 > data.size())
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at);
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return false;
    static const int mpeg1Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
    static const int mpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
    static const int baseRates[] = {44100, 48000, 32000, -1};
    const int version = b[1] >> 3 & 3;
    if (version == 1 || (b[1] >> 1 & 3) != 1)
        return false;
    header.mpeg1 = version == 3;
    // Index 0 (free format) gives 0 and index 15 gives -1; both are refused below, since no frame
    // length follows from them.
    const int kbps = (header.mpeg1 ? mpeg1Rates : mpeg2Rates)[b[2] >> 4];
    const int base = baseRates[b[2] >> 2 & 3];
    if (kbps <= 0 || base < 0)
        return false;
    header.kilobits = kbps;
    header.mode = b[3] >> 6;
    header.sampleRate = base / (version == 3 ? 1 : version == 2 ? 2 : 4);
    header.channels = (b[3] >> 6) == 3 ? 1 : 2;
    // Whole bytes, rounded down, plus the padding byte: MPEG-1 at 128 kbit/s and 44100 Hz gives
    // 144000 * 128 / 44100 = 417, or 418 with padding.
    header.size = static_cast<size_t>((header.mpeg1 ? 144000 : 72000) * kbps / header.sampleRate + (b[2] >> 1 & 1));
    header.side = (header.mpeg1 ? 17 : 9) + (header.channels == 2 ? (header.mpeg1 ? 15 : 8) : 0) + ((b[1] & 1) ? 0 : 2);
    return true;
}

long BigEndian(const std::string& data, size_t at, int bytes)
{
    long value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

uint16_t Crc16(const std::string& data, size_t from, size_t to)
{
    uint16_t crc = 0;
    for (size_t i = from; i < to; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 1 ? crc >> 1 ^ 0xA001 : crc >> 1);
    }
    return crc;
}

// "ID3", version, flags, then the size in four bytes of seven bits; a footer of ten more.
long Id3Size(const std::string& data)
{
    if (data.size() < 10 || data.compare(0, 3, "ID3") != 0)
        return 0;
    // The bytes 00 00 02 01 give 2 * 128 + 1 = 257, so that tag takes 267 bytes with its header,
    // or 277 with a footer.
    long size = 0;
    for (size_t i = 6; i < 10; ++i)
        size = size << 7 | (static_cast<unsigned char>(data[i]) & 0x7F);
    return 10 + size + ((data[5] & 0x10) ? 10 : 0);
}

} // namespace

Mp3Report CheckMp3(const std::string& path)
{
    std::string data = ReadFile(path);
    Mp3Report report;
    report.id3Bytes = std::min<long>(Id3Size(data), static_cast<long>(data.size()));
    data.erase(0, static_cast<size_t>(report.id3Bytes));
    const auto fault = [&](const std::string& text) {
        if (report.faults.size() < 20)
            report.faults.push_back(text);
    };
    size_t at = 0;
    Header first{};
    long reservoir = 0; // main data bytes of the frames so far, all the decoder can reach back into
    long mainEnd = 0;   // where the previous frame's main data ended, in those bytes
    size_t tagMark = 0;
    std::vector<size_t> frameStarts;
    // index counts the tag's frame too, so with a tag the first audio frame is "frame 1" in the
    // faults but entry 0 of frameStarts.
    for (long index = 0; at < data.size(); ++index) {
        Header header{};
        if (!ParseHeader(data, at, header) || at + header.size > data.size()) {
            fault("no valid frame at byte " + std::to_string(at));
            break;
        }
        if (index == 0)
            first = header;
        else if (header.sampleRate != first.sampleRate || header.channels != first.channels ||
                 header.mpeg1 != first.mpeg1)
            fault("frame " + std::to_string(index) + " changes the stream's format");
        const size_t side = at + 4;
        const std::string mark = data.substr(side + header.side, 4);
        if (index == 0 && (mark == "Info" || mark == "Xing")) {
            tagMark = side + header.side;
            at += header.size;
            continue;
        }
        frameStarts.push_back(at);
        report.frameKilobits.push_back(header.kilobits);
        report.frameModes.push_back(header.mode);
        Bits bits{reinterpret_cast<const unsigned char*>(data.data() + side)};
        const long begin = bits.Read(header.mpeg1 ? 9 : 8);
        bits.Read(header.mpeg1 ? (header.channels == 1 ? 5 : 3) : (header.channels == 1 ? 1 : 2));
        if (header.mpeg1)
            bits.Read(4 * header.channels);
        long mainBits = 0;
        for (int block = 0; block < (header.mpeg1 ? 2 : 1) * header.channels; ++block) {
            // Each granule and channel opens with the 12-bit length of its main data; the rest is
            // skipped. MPEG-1 stereo adds up to 9 + 3 + 8 + 4 * 59 = 256 bits, or 32 bytes.
            mainBits += bits.Read(12);
            bits.Read(header.mpeg1 ? 47 : 51);
        }
        const long slot = static_cast<long>(header.size - 4 - header.side);
        // With 1000 bytes in the reservoir and begin 200, main data starts at 800; 2400 bits end
        // it at 1100, which must not pass 1000 + slot. The next frame may not start before 1100,
        // though a gap is allowed.
        const long start = reservoir - begin;
        const std::string name = "frame " + std::to_string(index);
        if (begin > (header.mpeg1 ? 511 : 255))
            fault(name + ": main_data_begin past the field's reach");
        if (start < 0)
            fault(name + ": main data before the stream");
        if (start < mainEnd)
            fault(name + ": main data over the previous frame's");
        if (start + (mainBits + 7) / 8 > reservoir + slot)
            fault(name + ": main data past its frame");
        mainEnd = start + (mainBits + 7) / 8;
        reservoir += slot;
        at += header.size;
        ++report.audioFrames;
    }
    report.sampleRate = first.sampleRate;
    report.channels = first.channels;
    report.frameSamples = first.mpeg1 ? 1152 : 576;
    report.bytes = static_cast<long>(data.size());
    report.frameStarts.assign(frameStarts.begin(), frameStarts.end());
    if (tagMark == 0)
        return report;
    report.tagMark = data.substr(tagMark, 4);
    report.tag.assign(data.begin() + static_cast<long>(tagMark),
                      data.begin() + static_cast<long>(std::min(tagMark + 156, data.size())));
    report.tagFrames = BigEndian(data, tagMark + 8, 4);
    report.tagBytes = BigEndian(data, tagMark + 12, 4);
    // Two 12-bit numbers in three bytes: 0x2403E8 is a delay of 0x240 = 576 and a padding of 0x3E8
    // = 1000.
    const long delayPadding = BigEndian(data, tagMark + 141, 3);
    report.delay = static_cast<int>(delayPadding >> 12);
    report.padding = static_cast<int>(delayPadding & 0xFFF);
    if (report.tagFrames != report.audioFrames)
        fault("the info tag counts " + std::to_string(report.tagFrames) + " frames of " +
              std::to_string(report.audioFrames));
    if (report.tagBytes != static_cast<long>(data.size()))
        fault("the info tag counts " + std::to_string(report.tagBytes) + " bytes of " + std::to_string(data.size()));
    // LAME's own table is made from positions sampled as it goes: allow two frames' worth.
    const long slack = 2 + (report.audioFrames > 0 ? 2 * 256 / report.audioFrames : 0);
    for (int i = 0; i < 100 && !frameStarts.empty(); ++i) {
        // With 200 frames, entry 50 stands for frame 100; if that starts at byte 41800 of 83600,
        // 128 is expected, give or take 4.
        const size_t frame = static_cast<size_t>(i * report.audioFrames / 100);
        const long expected = static_cast<long>(frameStarts[frame] * 256 / data.size());
        const long entry = BigEndian(data, tagMark + 16 + i, 1);
        if (std::labs(entry - expected) > slack || (i > 0 && entry < BigEndian(data, tagMark + 15 + i, 1)))
            fault("seek table entry " + std::to_string(i) + " points elsewhere");
    }
    const size_t audioStart = frameStarts.empty() ? data.size() : frameStarts.front();
    if (BigEndian(data, tagMark + 152, 2) != Crc16(data, audioStart, data.size()))
        fault("the info tag's music CRC does not match");
    if (BigEndian(data, tagMark + 154, 2) != Crc16(data, 0, tagMark + 154))
        fault("the info tag's own CRC does not match");
    return report;
}

// fraction must be at least 0 and below 1, as the table has entries 0 to 99; without a tag, at()
// throws. For 0.505, with entries 50 and 51 at 128 and 130, the byte is 129 / 256 of the length. A
// byte past the last start gives frameStarts.size(), which is no frame.
long FrameFoundBySeeking(const Mp3Report& report, double fraction)
{
    const double percent = fraction * 100;
    const int entry = static_cast<int>(percent);
    const double from = report.tag.at(16 + static_cast<size_t>(entry));
    const double to = entry < 99 ? report.tag.at(17 + static_cast<size_t>(entry)) : 256;
    const double byte = (from + (to - from) * (percent - entry)) / 256 * static_cast<double>(report.bytes);
    long frame = 0;
    while (frame < static_cast<long>(report.frameStarts.size()) &&
           static_cast<double>(report.frameStarts[static_cast<size_t>(frame)]) < byte)
        ++frame;
    return frame;
}
