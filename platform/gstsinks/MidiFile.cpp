/*
 * Walks the chunks of a MIDI file without decoding them, and tells a file that is not MIDI from
 * one whose lengths, header fields or events do not fit together. CheckMidiStructure picks the
 * path by the first four bytes: straight to SmfIsWhole, or through RmidStructure, which first
 * finds the embedded file. They share one Reader, whose position only moves forward and whose
 * limit is narrowed to the chunk being checked, so a bad length shows as a failed read. Each step
 * goes on where the one before it stopped, so their order matters.
 */
#include "platform/gstsinks/MidiFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the file forward through a buffer of its own, never past a limit the caller narrows
// to the chunk it is in.
class Reader {
public:
    // The descriptor must stand at offset 0, since position_ starts there without a seek. When
    // fstat fails the limit is 0 and the first read fails, so the file counts as not MIDI.
    explicit Reader(int file) : file_(file)
    {
        struct stat status {};
        limit_ = fstat(file, &status) == 0 ? uint64_t(status.st_size) : 0;
    }

    uint64_t position() const { return position_; }
    uint64_t left() const { return limit_ - position_; }
    uint64_t limit() const { return limit_; }
    void setLimit(uint64_t limit) { limit_ = limit; }

    bool Byte(uint8_t& byte)
    {
        if (position_ >= limit_ || (next_ == end_ && !Fill()))
            return false;
        byte = buffer_[next_++];
        ++position_;
        return true;
    }

    bool Bytes(uint8_t* bytes, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Byte(bytes[i]))
                return false;
        return true;
    }

    // size may be at most 4, the room in bytes. Big-endian, 00 00 01 E0 gives 480; RIFF sizes come
    // in the other order.
    bool Number(uint32_t& value, int size, bool bigEndian = true)
    {
        uint8_t bytes[4];
        if (!Bytes(bytes, size))
            return false;
        value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint32_t(bytes[i]) << (8 * (bigEndian ? size - 1 - i : i));
        return true;
    }

    // A variable-length quantity: at most four bytes.
    bool Quantity(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t byte = 0;
            if (!Byte(byte))
                return false;
            // Seven bits a byte, highest first: 0x81 0x48 gives 1 << 7 | 0x48, which is 200.
            value = value << 7 | (byte & 0x7f);
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }

    bool Skip(uint64_t count)
    {
        if (count > left())
            return false;
        // Buffered bytes are used up first. A longer skip must seek, since the descriptor stands
        // at the buffer's end and not at position_; next_ then equals end_, so the next Byte
        // refills.
        const uint64_t buffered = std::min<uint64_t>(count, end_ - next_);
        next_ += buffered;
        position_ += count;
        if (buffered < count && lseek(file_, off_t(position_), SEEK_SET) < 0)
            return false;
        return true;
    }

private:
    bool Fill()
    {
        const ssize_t got = read(file_, buffer_, sizeof buffer_);
        next_ = 0;
        end_ = got > 0 ? size_t(got) : 0;
        return end_ > 0;
    }

    int file_;
    uint64_t position_ = 0;
    uint64_t limit_;
    uint8_t buffer_[65536];
    size_t next_ = 0;
    size_t end_ = 0;
};

bool IsId(const uint8_t* id, const char* expected) { return std::memcmp(id, expected, 4) == 0; }

// The data bytes a channel message takes.
int DataBytes(uint8_t status) { return (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2; }

// length must already fit within the limit, or the limit would be widened here. The outer limit is
// restored whatever the result, and after a whole track the position is at the chunk's end.
bool TrackIsWhole(Reader& in, uint32_t length)
{
    const uint64_t outer = in.limit();
    in.setLimit(in.position() + length);
    uint8_t running = 0;
    bool whole = true;
    while (whole && in.left() > 0) {
        uint32_t delta = 0;
        uint8_t status = 0;
        if (!in.Quantity(delta) || !in.Byte(status)) {
            whole = false;
            break;
        }
        if (status < 0xf0) {
            // Under running status the byte read is the first data byte of the status before it,
            // which the track must have given.
            const bool runningOn = status < 0x80;
            if (runningOn && running == 0) {
                whole = false;
                break;
            }
            // Running on 0x90, one of two data bytes is already read and one remains; on 0xC0 none
            // remains and the loop below does not run.
            int data = runningOn ? DataBytes(running) - 1 : DataBytes(status);
            if (!runningOn)
                running = status;
            for (uint8_t byte = 0; whole && data-- > 0;)
                whole = in.Byte(byte) && byte < 0x80;
        } else if (status == 0xf0 || status == 0xf7) {
            uint32_t size = 0;
            whole = in.Quantity(size) && in.Skip(size);
        } else if (status == 0xff) {
            uint8_t type = 0;
            uint32_t size = 0;
            whole = in.Byte(type) && in.Quantity(size) && in.Skip(size);
            if (whole && type == 0x2f)
                break; // end of track: what follows in the chunk is not read
        } else {
            whole = false; // system messages other than exclusive have no place in a file
        }
    }
    // Passes whatever follows the end-of-track event, so that the next chunk's header is read from
    // its own start.
    whole = whole && in.Skip(in.left());
    in.setLimit(outer);
    return whole;
}

// With the top bit clear, the value is ticks per quarter note. With it set, the high byte is a
// negative frame rate and the low byte ticks per frame: 0xE728 gives 25 frames of 40 ticks.
bool DivisionIsValid(uint32_t division)
{
    if (!(division & 0x8000))
        return division != 0;
    const int frames = -int8_t(division >> 8);
    return (frames == 24 || frames == 25 || frames == 29 || frames == 30) && (division & 0xff) != 0;
}

// From the header chunk's length on: "MThd" has been read.
bool SmfIsWhole(Reader& in)
{
    uint32_t length = 0, format = 0, tracks = 0, division = 0;
    // Testing for less than 6 first keeps length - 6 from wrapping round; a longer header has its
    // extra bytes skipped.
    if (!in.Number(length, 4) || length < 6 || length > in.left() || !in.Number(format, 2) || !in.Number(tracks, 2) ||
        !in.Number(division, 2) || !in.Skip(length - 6))
        return false;
    if (format > 2 || tracks == 0 || (format == 0 && tracks != 1) || !DivisionIsValid(division))
        return false;
    for (uint32_t found = 0; found < tracks;) {
        uint8_t id[4];
        uint32_t size = 0;
        if (!in.Bytes(id, 4) || !in.Number(size, 4) || size > in.left())
            return false;
        // Other chunks are passed over and do not count as tracks. The loop still ends, as each
        // turn takes at least eight bytes.
        if (!IsId(id, "MTrk")) {
            if (!in.Skip(size))
                return false;
            continue;
        }
        if (!TrackIsWhole(in, size))
            return false;
        ++found;
    }
    return true;
}

// A RIFF RMID file holds the Standard MIDI File in its "data" chunk.
MidiStructure RmidStructure(Reader& in)
{
    uint8_t form[4];
    uint32_t size = 0;
    if (!in.Number(size, 4, false) || !in.Bytes(form, 4) || !IsId(form, "RMID"))
        return MidiStructure::NotMidi;
    for (;;) {
        uint8_t id[4];
        if (!in.Bytes(id, 4) || !in.Number(size, 4, false) || size > in.left())
            return MidiStructure::Damaged;
        if (IsId(id, "data")) {
            in.setLimit(in.position() + size);
            uint8_t smf[4];
            return in.Bytes(smf, 4) && IsId(smf, "MThd") && SmfIsWhole(in) ? MidiStructure::Whole
                                                                           : MidiStructure::Damaged;
        }
        // RIFF pads chunks to an even length: a size of 5 skips 6 bytes.
        if (!in.Skip(uint64_t(size) + (size & 1)))
            return MidiStructure::Damaged;
    }
}

} // namespace

MidiStructure CheckMidiStructure(int file)
{
    Reader in(file);
    uint8_t id[4];
    if (!in.Bytes(id, 4))
        return MidiStructure::NotMidi;
    if (IsId(id, "MThd"))
        return SmfIsWhole(in) ? MidiStructure::Whole : MidiStructure::Damaged;
    if (IsId(id, "RIFF"))
        return RmidStructure(in);
    return MidiStructure::NotMidi;
}
