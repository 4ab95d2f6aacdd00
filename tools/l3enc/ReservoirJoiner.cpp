/*
 * Packs frames on a running count of main data bytes that leaves headers out: slotsEnd_ is where
 * the slots added so far end, dataEnd_ where the data placed ends. Add picks a position, opens the
 * frame's slot, has Place copy the data across the open slots, then closes those that later data
 * cannot reach. Finish comes last, as it closes every slot.
 */
#include "tools/l3enc/ReservoirJoiner.h"

#include "tools/l3enc/InfoTag.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

ReservoirJoiner::ReservoirJoiner(OutputFile& output, int64_t start) : output_(output), written_(start) {}

// The gap between data and slots, capped by the reach: with slotsEnd_ 1000, dataEnd_ 400 and
// maxBegin_ 511 it is 511, not 600.
int64_t ReservoirJoiner::Reservoir() const { return slotsEnd_ - std::max(dataEnd_, slotsEnd_ - maxBegin_); }

bool ReservoirJoiner::Fits(const Mp3Frame& frame) const
{
    return MainDataBegin(frame.head.data(), frame.header) <=
           std::min<int64_t>(Reservoir(), frame.header.maxMainDataBegin());
}

void ReservoirJoiner::Add(const Mp3Frame& frame)
{
    // Set first, since Reservoir() caps by this frame's own limit.
    maxBegin_ = frame.header.maxMainDataBegin();
    const int64_t position = slotsEnd_ - Reservoir();
    const int64_t slot = static_cast<int64_t>(frame.header.size - frame.header.headSize);
    if (position + static_cast<int64_t>(frame.mainData.size()) > slotsEnd_ + slot)
        throw std::logic_error("frame " + std::to_string(frames()) + ": its main data does not fit the bit reservoir");
    const size_t at = pending_.size();
    offsets_.push_back(written_ + static_cast<int64_t>(at));
    pending_.insert(pending_.end(), frame.head.begin(), frame.head.end());
    pending_.resize(at + frame.header.size);
    SetMainDataBegin(&pending_[at], frame.header, static_cast<int>(slotsEnd_ - position));
    // Opened before Place, so the data can also fill this frame's own slot.
    open_.push_back({at, frame.header.headSize, slotsEnd_, slotsEnd_ + slot});
    slotsEnd_ += slot;
    Place(position, frame.mainData);
    dataEnd_ = position + static_cast<int64_t>(frame.mainData.size());
    // The next frame's main data starts no earlier than this.
    const int64_t reach = std::max(dataEnd_, slotsEnd_ - maxBegin_);
    while (!open_.empty() && open_.front().slotEnd <= reach)
        open_.pop_front();
    constexpr size_t Block = 1 << 16;
    if ((open_.empty() ? pending_.size() : open_.front().at) >= Block)
        WriteFinished();
}

void ReservoirJoiner::Place(int64_t position, const std::vector<unsigned char>& data)
{
    const int64_t end = position + static_cast<int64_t>(data.size());
    // Data of 400 bytes at 700, with slots 600 to 1000 and 1000 to 1400, puts 300 bytes in the
    // first and 100 in the second.
    for (const OpenFrame& frame : open_) {
        const int64_t from = std::max(position, frame.slotStart);
        const int64_t to = std::min(end, frame.slotEnd);
        if (from < to)
            std::memcpy(&pending_[frame.at + frame.headSize + static_cast<size_t>(from - frame.slotStart)],
                        data.data() + (from - position), static_cast<size_t>(to - from));
    }
}

void ReservoirJoiner::WriteFinished()
{
    const size_t finished = open_.empty() ? pending_.size() : open_.front().at;
    output_.Write(pending_.data(), finished);
    crc_ = Crc16(pending_.data(), finished, crc_);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(finished));
    for (OpenFrame& frame : open_)
        frame.at -= finished;
    written_ += static_cast<int64_t>(finished);
}

void ReservoirJoiner::Finish()
{
    // Slot bytes that no data filled go out as the zeros resize gave them.
    open_.clear();
    WriteFinished();
}
