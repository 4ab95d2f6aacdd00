#pragma once
// An encoder run as its driver sees it: a step at a time, so the progress window or the terminal
// can show progress and stop between steps. Ending it before the last step leaves no output.

#include "tools/l3enc/EncoderSettings.h"

#include <memory>
#include <string>
#include <vector>

class Encoding {
public:
    virtual ~Encoding() = default;
    // Does the next part of the work; after the last it finishes the file and moves it into
    // place. True while there is more to do. Raises EncodeError.
    virtual bool Step() = 0;
    // From 0 to 1.
    virtual double progress() const = 0;
};

// Opens both files and sets the encoder up: on the settings' threads when the file is long
// enough, as one LAME run otherwise. Raises EncodeError; warnings receives what LAME changes of
// the settings.
std::unique_ptr<Encoding> OpenEncoding(const std::string& input, const std::string& output,
                                       const EncoderSettings& settings, std::vector<std::string>& warnings);
