#pragma once
// One encoder run on one LAME instance: a sound file to an MP3 file, a block at a time.

#include "tools/l3enc/Encoding.h"
#include "tools/l3enc/LameEncoder.h"
#include "tools/l3enc/OutputFile.h"
#include "tools/l3enc/SoundSource.h"

class Mp3Encoder : public Encoding {
public:
    // With the input open and LAME set up for it, with the info tag: opens the output; raises
    // EncodeError. warnings receives what LAME changes of the settings. The output starts with
    // id3Tag.
    Mp3Encoder(SoundSource&& source, LameEncoder&& lame, const std::string& output, const EncoderSettings& settings,
               std::vector<std::string>& warnings, const std::vector<unsigned char>& id3Tag);

    bool Step() override;
    double progress() const override;

private:
    void Finish();
    SoundSource source_;
    LameEncoder lame_;
    OutputFile output_;
    std::vector<float> samples_;
    std::vector<unsigned char> mp3_;
    int64_t framesRead_ = 0;
};
