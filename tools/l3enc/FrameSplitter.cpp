/*
 * Cuts a layer III byte stream into whole frames and gathers each one's main data, which may start
 * in the bytes of earlier frames. Add holds back an incomplete frame until the rest arrives; Split
 * appends the frame's main data area to a running buffer and copies out the span that the side
 * information names. The bytes must come in stream order, since that span is measured backwards
 * from the buffer's end.
 */
#include "tools/l3enc/FrameSplitter.h"

#include "tools/l3enc/EncodeError.h"

#include <algorithm>

namespace {

// main_data_begin reaches back at most 511 bytes; what lies further back is dropped in blocks.
constexpr size_t MainSpaceKept = 512;
constexpr size_t MainSpaceBlock = 1 << 16;

[[noreturn]] void Broken(const std::string& what)
{
    throw EncodeError(ExitCode::EncoderFailed, "the encoder failed (" + what + ")");
}

} // namespace

void FrameSplitter::Add(const unsigned char* bytes, size_t count)
{
    pending_.insert(pending_.end(), bytes, bytes + count);
    size_t at = 0;
    while (at + 4 <= pending_.size()) {
        const std::optional<FrameHeader> header = ReadHeader(&pending_[at], pending_.size() - at);
        if (!header)
            Broken("LAME wrote a frame that cannot be read");
        // The header is readable from four bytes, before its frame is whole.
        if (at + header->size > pending_.size())
            break;
        Split(&pending_[at], *header);
        at += header->size;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at));
}

void FrameSplitter::Split(const unsigned char* frame, const FrameHeader& header)
{
    const size_t begin = static_cast<size_t>(MainDataBegin(frame, header));
    const size_t size = MainDataSize(frame, header);
    if (begin > mainSpace_.size())
        Broken("LAME wrote main data before its stream");
    // Trimmed before from is computed, since erasing shifts every position.
    if (mainSpace_.size() > MainSpaceBlock)
        mainSpace_.erase(mainSpace_.begin(), mainSpace_.end() - MainSpaceKept);
    // With 600 bytes held and begin 100, the data starts at 500.
    const size_t from = mainSpace_.size() - begin;
    mainSpace_.insert(mainSpace_.end(), frame + header.headSize, frame + header.size);
    if (from + size > mainSpace_.size())
        Broken("LAME wrote main data past its frame");
    frames_.push_back(
        {header,
         {frame, frame + header.headSize},
         {mainSpace_.begin() + static_cast<long>(from), mainSpace_.begin() + static_cast<long>(from + size)}});
}
