// Encode through the real windows with the real encoder on inputs it cannot encode: each stays
// in the list, one message names them with the encoder's reason, the good file between them is
// encoded, and no partial output is left.

#include "tests/endtoend/RealEncoderTest.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/SpecialFiles.h"
#include "tests/tools/Sound.h"

#include <sndfile.h>

#include <random>

namespace {

class EncodeBadInputTest : public RealEncoderTest {
protected:
    // Starts the program with the real encoder and that output folder, and encodes the items
    // through Encode; gives the items the list kept.
    std::vector<std::string> Encode(const std::vector<std::string>& items, const std::string& outputFolder)
    {
        Store("locenc", EncoderFolder() + "/");
        Store("encdir", outputFolder + "/");
        Start();
        return EncodeList(items);
    }
};

TEST_F(EncodeBadInputTest, TheItemsTheEncoderRefusesStayAndOneMessageSaysWhy)
{
    const std::string six = sounds / "six.wav", tone = sounds / "tone.wav", noise = sounds / "noise.wav";
    WriteTone(six, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 44100, 0.5});
    WriteTone(tone, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5});
    std::mt19937 random(5);
    std::string bytes(20000, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    WriteFileOver(noise, bytes);
    EXPECT_EQ(Encode({six, tone, noise}, encoded.path()), (std::vector<std::string>{six, noise}));
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].icon, TMessageIcon::None);
    EXPECT_EQ(MessageBoxes()[0].text, "Not encoded:\n" + six + ": it has more than two channels\n" + noise +
                                          ": it is not a sound file the encoder can read");
    ASSERT_EQ(FolderNames(encoded.path()), std::vector<std::string>{"tone.mp3"}) << "no partial output";
    EXPECT_GT(Decode(encoded / "tone.mp3").seconds(), 0.4);
    EXPECT_TRUE(Form1->visible());
}

// As a list loaded from a file may hold them: paths that name no regular file, between good ones.
TEST_F(EncodeBadInputTest, AFifoASocketAndAFolderNeverHoldUpTheBatch)
{
    const std::string first = sounds / "first.wav", last = sounds / "last.wav";
    WriteTone(first, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.5});
    WriteTone(last, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.5});
    const std::string fifo = MakeFifo(sounds / "x.wav"), socket = MakeSocket(sounds / "socket.wav");
    const std::string folder = sounds.MakeDir("folder.wav");

    EXPECT_EQ(Encode({first, fifo, socket, folder, last}, encoded.path()),
              (std::vector<std::string>{fifo, socket, folder}));
    ASSERT_EQ(MessageBoxes().size(), 1u);
    const std::string reason = ": the input is not a regular file";
    EXPECT_EQ(MessageBoxes()[0].text,
              "Not encoded:\n" + fifo + reason + "\n" + socket + reason + "\n" + folder + reason);
    EXPECT_EQ(FolderNames(encoded.path()), (std::vector<std::string>{"first.mp3", "last.mp3"}));
    EXPECT_TRUE(Form1->visible());
}

TEST_F(EncodeBadInputTest, AFullOutputFolderKeepsTheItemAndLeavesNothingThere)
{
    SmallFileSystem small;
    if (!small.mounted())
        GTEST_SKIP() << small.whyNotMounted();
    const std::string tone = sounds / "long.wav";
    WriteTone(tone, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 10}); // 160 KB of MP3, on 64 KiB
    EXPECT_EQ(Encode({tone}, small.folder().path()), std::vector<std::string>{tone});
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_EQ(MessageBoxes()[0].text, "Not encoded:\n" + tone + ": no space is left for the output");
    EXPECT_TRUE(FolderNames(small.folder().path()).empty()) << "no partial output";
}

} // namespace
