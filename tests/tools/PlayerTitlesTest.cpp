// The list shows each entry by its tags, read in the background: "artist – title" from an MP3's
// ID3 tags and from a WAVE file's INFO chunk, the file's name where there are none, each with
// its duration and its full path as the tooltip; the window's title names what plays.

#include "tests/support/Eventually.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tools/winplay3/PlayerWindow.h"

#include <QTest>
#include <QTreeView>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// Two seconds of tone with ID3v2 tags, by GStreamer's own encoder and tagger.
void WriteTaggedMp3(const std::string& path, const std::string& artist, const std::string& title)
{
    gst_init(nullptr, nullptr);
    const std::string description =
        "audiotestsrc num-buffers=20 samplesperbuffer=4410 ! audioconvert ! lamemp3enc "
        "! taginject tags=\"artist=\\\"" +
        artist + "\\\",title=\\\"" + title + "\\\"\" ! id3v2mux ! filesink location=\"" + path + "\"";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (!pipeline)
        throw std::runtime_error(error ? error->message : "no pipeline");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end =
        gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

// Three seconds of tone with the artist and title in the INFO chunk.
void WriteTaggedWave(const std::string& path, const std::string& artist, const std::string& title)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_set_string(file, SF_STR_ARTIST, artist.c_str());
    sf_set_string(file, SF_STR_TITLE, title.c_str());
    std::vector<short> samples(3 * 8000, 1000);
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

class PlayerTitlesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SONVALE_AUDIO_SINK", "fakesink sync=true", 1); }

    static QModelIndex Row(const PlayerWindow& window, int row)
    {
        return window.findChild<QTreeView*>()->model()->index(row, 0);
    }

    TempDir folder;
};

TEST_F(PlayerTitlesTest, EntriesShowTheirTagsAndDurationWithThePathAsTooltip)
{
    const std::string mp3 = folder / "one.mp3", wave = folder / "two.wav", plain = folder / "three.wav";
    WriteTaggedMp3(mp3, "Mp3 Artist", "Mp3 Title");
    WriteTaggedWave(wave, "Wave Artist", "Wave Title");
    WriteTone(plain, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4});
    PlayerWindow window(PlayList({mp3, wave, plain}), false);
    window.show();

    const std::vector<QString> shown = {QStringLiteral("Mp3 Artist \u2013 Mp3 Title  0:02"),
                                        QStringLiteral("Wave Artist \u2013 Wave Title  0:03"),
                                        QStringLiteral("three.wav  0:04")};
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(Eventually([&] { return Row(window, row).data().toString().endsWith(shown[row]); },
                               std::chrono::seconds(10), "row " + std::to_string(row) + "'s title and duration"))
            << Row(window, row).data().toString().toStdString();
        EXPECT_EQ(Row(window, row).data(Qt::ToolTipRole).toString().toStdString(),
                  (std::vector{mp3, wave, plain})[row]);
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral("winplay3"));

    window.Start();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Mp3 Artist \u2013 Mp3 Title \u2013 winplay3"));
    window.Next();
    window.Next();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("three.wav \u2013 winplay3"));
    window.Stop();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("winplay3"));
}

} // namespace
