// Flags typed into Options reach the real encoder as typed: one it does not know keeps every
// item, and the message after the batch says why; the flags LAME's users type encode.

#include "tests/endtoend/RealEncoderTest.h"
#include "tests/tools/Mp3Check.h"
#include "tests/tools/Sound.h"

#include <sndfile.h>

namespace {

class EncodeFlagsTest : public RealEncoderTest {
protected:
    void SetUp() override
    {
        RealEncoderTest::SetUp();
        WriteTone(sounds / "a.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 3});
        WriteTone(sounds / "b.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 3});
    }

    // Types the flags into Options, presses OK, and encodes both sounds; gives the items kept.
    std::vector<std::string> EncodeWithFlags(const std::string& flags)
    {
        Start();
        Form3->DirectoryListBox1->setDirectory(encoded.path());
        Form3->DirectoryListBox3->setDirectory(EncoderFolder());
        Form3->Edit1->setText(flags);
        Form3->Button1->Click();
        return EncodeList({sounds / "a.wav", sounds / "b.wav"});
    }
};

TEST_F(EncodeFlagsTest, AnUnknownFlagKeepsEveryItemAndTheMessageSaysWhy)
{
    EXPECT_EQ(EncodeWithFlags("-V 2 --frobnicate"), (std::vector<std::string>{sounds / "a.wav", sounds / "b.wav"}));
    const std::string reason = ": the encoder was given a flag it does not know";
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text,
              "Not encoded:\n" + (sounds / "a.wav") + reason + "\n" + (sounds / "b.wav") + reason);
    EXPECT_TRUE(FolderNames(encoded.path()).empty());
}

TEST_F(EncodeFlagsTest, VbrFlagsTypedWithTheirValuesEncode)
{
    EXPECT_TRUE(EncodeWithFlags("-V 2  -q 0 -m j").empty());
    EXPECT_TRUE(MessageBoxes().empty());
    for (const std::string name : {"a.mp3", "b.mp3"}) {
        const Mp3Report report = CheckMp3(encoded / name);
        EXPECT_EQ(report.faults, std::vector<std::string>{}) << name;
        EXPECT_EQ(report.tagMark, "Xing") << name;
    }
}

} // namespace
