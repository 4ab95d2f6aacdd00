// The encoder's progress window, driven in process: it names the file, and which item of a batch
// it is when the program that started it says so; it moves its bar while the encoder runs a chunk
// at a time, and Cancel stops it with no output left. The progress line on a terminal names the
// file the same way.

#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"
#include "tools/l3enc/CancelSignals.h"
#include "tools/l3enc/Encoding.h"
#include "tools/l3enc/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

class ProgressWindowTest : public testing::Test {
protected:
    void Encode(double seconds) { WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, seconds}); }
    // The input as one LAME run encodes it.
    std::unique_ptr<Encoding> OneRun()
    {
        EncoderSettings settings;
        settings.threads = 1;
        return OpenEncoding(folder / "in.wav", folder / "out.mp3", settings, warnings);
    }

    TempDir folder;
    std::vector<std::string> warnings;
};

TEST_F(ProgressWindowTest, ShowsTheFileAndFinishes)
{
    Encode(2);
    {
        const std::unique_ptr<Encoding> encoder = OneRun();
        ProgressWindow window(*encoder, QStringLiteral("in.wav"), CancelRequested);
        EXPECT_EQ(window.findChild<QLabel*>()->text(), QStringLiteral("in.wav"));

        EXPECT_TRUE(window.Run());
        EXPECT_EQ(window.findChild<QProgressBar*>()->value(), 1000);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out.mp3"));
}

TEST_F(ProgressWindowTest, CancelStopsWhileEncodingAndLeavesNoOutput)
{
    Encode(120);
    {
        const std::unique_ptr<Encoding> encoder = OneRun();
        ProgressWindow window(*encoder, QStringLiteral("in.wav"), CancelRequested);
        auto* bar = window.findChild<QProgressBar*>();
        int shownWhenCancelled = -1;
        QTimer::singleShot(300, &window, [&] {
            shownWhenCancelled = bar->value();
            window.findChild<QPushButton*>()->click();
        });

        EXPECT_FALSE(window.Run());
        EXPECT_GT(shownWhenCancelled, 0);
        EXPECT_LT(shownWhenCancelled, 1000);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1); // in.wav only
}

// The batch's position as the program tells it, unset where a value is missing.
struct PositionCase {
    const char* name;
    std::optional<std::string> item;
    std::optional<std::string> size;
    const char* shown; // the file's name as the window and the progress line show it
};

void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }

// Sets the two variables in this process for one case, and takes them away after it.
class BatchVariables {
public:
    explicit BatchVariables(const PositionCase& c)
    {
        Set("SONVALE_BATCH_ITEM", c.item);
        Set("SONVALE_BATCH_SIZE", c.size);
    }
    ~BatchVariables()
    {
        unsetenv("SONVALE_BATCH_ITEM");
        unsetenv("SONVALE_BATCH_SIZE");
    }
    BatchVariables(const BatchVariables&) = delete;
    BatchVariables& operator=(const BatchVariables&) = delete;

private:
    static void Set(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
    }
};

class BatchPositionTest : public ProgressWindowTest, public testing::WithParamInterface<PositionCase> {};

TEST_P(BatchPositionTest, TheTitleAndTextNameTheFileAndItsPlaceInTheBatch)
{
    Encode(0.2);
    const BatchVariables variables(GetParam());
    const std::unique_ptr<Encoding> encoder = OneRun();
    ProgressWindow window(*encoder, QStringLiteral("in.wav"), CancelRequested);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("l3enc - ") + QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(window.findChild<QLabel*>()->text(), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Variables, BatchPositionTest,
    testing::Values(PositionCase{"ByHand", {}, {}, "in.wav"}, PositionCase{"First", "1", "20", "in.wav (1 of 20)"},
                    PositionCase{"Third", "3", "20", "in.wav (3 of 20)"},
                    PositionCase{"Last", "20", "20", "in.wav (20 of 20)"},
                    PositionCase{"OnlyTheItem", "3", {}, "in.wav"}, PositionCase{"OnlyTheSize", {}, "20", "in.wav"},
                    PositionCase{"Empty", "", "20", "in.wav"}, PositionCase{"Zero", "0", "20", "in.wav"},
                    PositionCase{"BeyondTheSize", "21", "20", "in.wav"},
                    PositionCase{"Negative", "-1", "20", "in.wav"}, PositionCase{"Signed", "+3", "20", "in.wav"},
                    PositionCase{"Blank", "3", " 20", "in.wav"}, PositionCase{"Trailing", "3", "20x", "in.wav"},
                    PositionCase{"Fraction", "3", "20.5", "in.wav"},
                    PositionCase{"TooLarge", "3", "99999999999999999999", "in.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a display the encoder says its progress on standard error, naming the file in the batch
// as its window would.
TEST_F(ProgressWindowTest, TheProgressLineNamesTheItemOfTheBatch)
{
    Encode(0.2);
    ToolRun inBatch("l3enc.exe", {folder / "in.wav", folder / "a.mp3"},
                    {"SONVALE_BATCH_ITEM=3", "SONVALE_BATCH_SIZE=20"});
    ToolRun byHand("l3enc.exe", {folder / "in.wav", folder / "b.mp3"});
    ASSERT_EQ(inBatch.Finish(), 0) << inBatch.error();
    ASSERT_EQ(byHand.Finish(), 0) << byHand.error();
    EXPECT_EQ(inBatch.error().substr(inBatch.error().rfind('\r')), "\rin.wav (3 of 20): 100 %\n");
    EXPECT_EQ(byHand.error().substr(byHand.error().rfind('\r')), "\rin.wav: 100 %\n");
}

} // namespace
