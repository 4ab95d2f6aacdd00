#pragma once
// One encoder run: a WAVE file to an MP3 file through LAME, a chunk at a time, so whoever drives
// it can show progress and stop between chunks.

#include "tools/l3enc/EncoderSettings.h"
#include "tools/l3enc/OutputFile.h"
#include "tools/l3enc/WaveSource.h"

#include <lame/lame.h>

#include <memory>
#include <string>
#include <vector>

class Mp3Encoder {
public:
    // Opens both files and sets LAME up; raises EncodeError. warnings receives what LAME changes
    // of the settings.
    Mp3Encoder(const std::string& input, const std::string& output, const EncoderSettings& settings,
               std::vector<std::string>& warnings);

    // Encodes the next chunk; after the last one it finishes the file and renames it into place.
    // True while there is more to do.
    bool Step();
    // From 0 to 1.
    double progress() const;

private:
    void Finish();
    struct Close {
        void operator()(lame_global_flags* flags) const { lame_close(flags); }
    };
    WaveSource source_;
    OutputFile output_;
    std::unique_ptr<lame_global_flags, Close> lame_;
    std::vector<float> samples_;
    std::vector<unsigned char> mp3_;
    int64_t framesRead_ = 0;
};
