#pragma once
// The encoder's flags, those LAME's own users type: "-b KBPS" or "-br BITS" a constant bit rate,
// "-V N" a variable one of that quality, "-abr KBPS" an average one (the last of them decides),
// "-q N" the algorithm's quality and "-hq" its high-quality mode, "-m s|j|m" stereo, joint stereo
// or mono, and "-mt N" the number of threads that encode one file (0: one per processor).

#include <string>
#include <vector>

enum class RateMode { Constant, Variable, Average };
enum class ChannelMode { Default, Stereo, JointStereo, Mono };

struct EncoderSettings {
    RateMode rateMode = RateMode::Constant;
    int kilobitsPerSecond = 128; // the constant rate, or the average one
    double vbrQuality = 4;       // 0 best to 9
    int quality = -1;            // 0 best to 9; -1: LAME's default
    ChannelMode channelMode = ChannelMode::Default;
    int threads = 0;
    bool tags = true; // "--no-tag": the MP3 carries none of the input's tags
};

// Reads the flags. Raises EncodeError: UnknownFlag for a flag it does not know, Usage for a
// flag without its value or with a value out of its range. A bit rate MP3 lacks is named in a
// warning and the nearest one used.
EncoderSettings ParseFlags(const std::vector<std::string>& flags, std::vector<std::string>& warnings);
