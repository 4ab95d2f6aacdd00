#include "tools/l3enc/ReservoirJoiner.h"

#include "tools/l3enc/InfoTag.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

ReservoirJoiner::ReservoirJoiner(OutputFile& output, int64_t start) : output_(output), written_(start) {}

int64_t ReservoirJoiner::Reservoir() const { return slotsEnd_ - std::max(dataEnd_, slotsEnd_ - maxBegin_); }

bool ReservoirJoiner::Fits(const Mp3Frame& frame) const
{
    return MainDataBegin(frame.head.data(), frame.header) <=
           std::min<int64_t>(Reservoir(), frame.header.maxMainDataBegin());
}

void ReservoirJoiner::Add(const Mp3Frame& frame)
{
    maxBegin_ = frame.header.maxMainDataBegin();
    const int64_t position = slotsEnd_ - Reservoir();
    const int64_t slot = static_cast<int64_t>(frame.header.size - frame.header.headSize);
    if (position + static_cast<int64_t>(frame.mainData.size()) > slotsEnd_ + slot)
        throw std::logic_error("frame " + std::to_string(frames() + static_cast<int64_t>(open_.size())) +
                               ": its main data does not fit the bit reservoir");
    OpenFrame open{frame.head, frame.header.headSize, slotsEnd_};
    open.bytes.resize(frame.header.size);
    SetMainDataBegin(open.bytes.data(), frame.header, static_cast<int>(slotsEnd_ - position));
    open_.push_back(std::move(open));
    slotsEnd_ += slot;
    Place(position, frame.mainData);
    dataEnd_ = position + static_cast<int64_t>(frame.mainData.size());
    // The next frame's main data starts no earlier than this.
    const int64_t reach = std::max(dataEnd_, slotsEnd_ - maxBegin_);
    while (!open_.empty() && open_.front().slotEnd() <= reach)
        WriteFront();
}

void ReservoirJoiner::Place(int64_t position, const std::vector<unsigned char>& data)
{
    const int64_t end = position + static_cast<int64_t>(data.size());
    for (OpenFrame& frame : open_) {
        const int64_t from = std::max(position, frame.slotStart);
        const int64_t to = std::min(end, frame.slotEnd());
        if (from < to)
            std::memcpy(frame.bytes.data() + frame.headSize + (from - frame.slotStart), data.data() + (from - position),
                        static_cast<size_t>(to - from));
    }
}

void ReservoirJoiner::WriteFront()
{
    constexpr size_t Block = 1 << 16;
    const std::vector<unsigned char>& bytes = open_.front().bytes;
    offsets_.push_back(written_);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    written_ += static_cast<int64_t>(bytes.size());
    open_.pop_front();
    if (pending_.size() >= Block)
        WritePending();
}

void ReservoirJoiner::WritePending()
{
    output_.Write(pending_.data(), pending_.size());
    crc_ = Crc16(pending_.data(), pending_.size(), crc_);
    pending_.clear();
}

void ReservoirJoiner::Finish()
{
    while (!open_.empty())
        WriteFront();
    WritePending();
}
