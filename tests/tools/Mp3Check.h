#pragma once
// A checker of the encoder's MP3 streams, written apart from the encoder's own parser: every
// frame's header, where its main data lies in the bit reservoir, and the info tag's figures
// against the frames counted. An ID3v2 tag before the stream is passed over: the info tag's
// figures count from the stream's first frame.

#include <string>
#include <vector>

struct Mp3Report {
    std::vector<std::string> faults; // empty: a valid stream
    long id3Bytes = 0;               // the ID3v2 tag's before the first frame
    int sampleRate = 0;
    int channels = 0;
    int frameSamples = 0; // 1152 or 576
    long audioFrames = 0; // the tag's frame not counted
    long tagFrames = -1;  // what the info tag says; -1: no tag
    long tagBytes = -1;
    int delay = -1;
    int padding = -1;
    std::string tagMark;            // "Xing" (a variable rate) or "Info" (a constant one); empty: no tag
    std::vector<unsigned char> tag; // the info tag from its mark on
    std::vector<long> frameStarts;  // where each audio frame starts
    std::vector<int> frameKilobits; // each audio frame's bit rate
    std::vector<int> frameModes;    // each audio frame's channel mode: 0 stereo, 1 joint, 3 mono
    long bytes = 0;                 // the whole file
    // The samples a gapless decoder gives: the frames' less the delay and padding.
    long gaplessSamples() const { return audioFrames * frameSamples - delay - padding; }
};

Mp3Report CheckMp3(const std::string& path);

// Where a player that seeks by the info tag's table lands when asked for that fraction of the
// stream's length: the first audio frame at or after the byte the table gives, interpolated
// between its entries.
long FrameFoundBySeeking(const Mp3Report& report, double fraction);
