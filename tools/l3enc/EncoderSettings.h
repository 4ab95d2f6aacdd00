#pragma once
// The encoder's flags: "-br N" is the bit rate in bits per second, "-hq" the high-quality mode,
// "-mt N" the number of threads that encode one file (0: one per processor).

#include <string>
#include <vector>

struct EncoderSettings {
    int kilobitsPerSecond = 128;
    bool highQuality = false;
    int threads = 0;
    bool tags = true; // "--no-tag": the MP3 carries none of the input's tags
};

// Reads the flags; what it cannot use as given (an unknown flag, a rate MP3 lacks) it names in
// a warning and goes on without.
EncoderSettings ParseFlags(const std::vector<std::string>& flags, std::vector<std::string>& warnings);
