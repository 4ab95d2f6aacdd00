#pragma once
// The program through its real windows with the real encoder, whose progress window stays off the
// developer's display: sounds to encode, a folder for what is encoded, and Encode of a list.

#include "tests/support/SonvaleFixture.h"

#include <string>
#include <vector>

class RealEncoderTest : public SonvaleTest {
protected:
    void SetUp() override;

    // The folder of the encoder this build made.
    static std::string EncoderFolder();
    // In encode mode, puts the items into the list and presses Encode; gives the items it kept.
    std::vector<std::string> EncodeList(const std::vector<std::string>& items);

    TempDir sounds;
    TempDir encoded;
};
