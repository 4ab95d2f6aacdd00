// The input's tags carried over into the MP3: each kind of input's tags come back from the MP3's
// ID3v2.4 tag, which stands before the info frame and leaves the gapless length exact; no tag
// is written for an input without one, nor with --no-tag.

#include "tests/support/TempDir.h"
#include "tests/tools/Mp3Check.h"
#include "tests/tools/Mp3Decode.h"
#include "tests/tools/Sound.h"
#include "tests/tools/SoundTags.h"
#include "tests/tools/ToolRun.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>
#include <sndfile.h>

// Where gtest looks for it: beside TagFields.
void PrintTo(const TagFields& fields, std::ostream* out)
{
    *out << "{" << fields.title << "|" << fields.artist << "|" << fields.album << "|" << fields.albumArtist << "|"
         << fields.track << "|" << fields.disc << "|" << fields.date << "|" << fields.genre << "|" << fields.comment
         << "|" << fields.coverMimeType << "|" << fields.coverData.size() << " bytes}";
}

namespace {

// Frames below comes to 5 * 44100 + 321 = 220821 samples a channel: 191 whole MP3 frames of 1152
// and 789 samples over. A length counted in whole MP3 frames can therefore not pass for the exact
// one.
constexpr int Rate = 44100;
// Long enough for several threads.
constexpr long Frames = 5L * Rate + 321;

std::string Png()
{
    // A new QImage's pixels are not initialised; the fill gives the picture, and so the PNG's
    // bytes, a known content.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The buffer writes straight into bytes, and the copy goes by length, so the zero bytes inside
    // a PNG do not cut it short.
    return bytes.toStdString();
}

// Every field, with text beyond ASCII, and a cover.
TagFields Full()
{
    // The values go by position, in the order PrintTo names the fields: the track is "3/12", the
    // disc "1/2", and the cover's type stands before its data.
    return {"Títle ☃ 曲", "Ärtist",      "Album “Ωmega”",           "Album Ärtist", "3/12", "1/2",
            "1999",       "Chamber Pop", "a comment — with a dash", "image/png",    Png()};
}

// What a LIST/INFO chunk holds: no album artist, disc or picture, text in Latin-1.
TagFields InfoFields()
{
    // The í of the title is the one letter beyond ASCII here, so it alone would show text read in
    // the wrong encoding.
    return {"Wave títle", "Wave artist", "Wave album", "", "4", "", "2001", "Rock", "info comment", "", ""};
}

std::string Tagged(const TempDir& folder, const std::string& name, int format, TagPlace place, const TagFields& fields)
{
    const std::string path = folder / name;
    // The sound goes first, since the tags are then put into the file that already stands at this
    // path.
    WriteSound(path, format, 2, Rate, MakeMaterial(Material::Notes, 2, Rate, Frames));
    WriteTags(path, place, fields);
    return path;
}

// Checks the status itself, so that a failure shows what the encoder said, and also returns it, so
// that a caller can stop before it reads an MP3 that is not there.
int Encode(const std::string& input, const std::string& output, const std::vector<std::string>& flags = {})
{
    std::vector<std::string> arguments = {input, output, "-mt", "4"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    ToolRun run("l3enc.exe", arguments);
    const int status = run.Finish();
    EXPECT_EQ(status, 0) << run.error();
    return status;
}

// The stream after the tag is whole: its info frame first, with figures that count it alone, and
// a gapless decode gives the input's length.
void ExpectExactStream(const std::string& mp3)
{
    const Mp3Report report = CheckMp3(mp3);
    EXPECT_TRUE(report.faults.empty()) << testing::PrintToString(report.faults);
    EXPECT_GE(report.tagFrames, 0) << "the info frame comes first";
    EXPECT_EQ(report.gaplessSamples(), Frames);
    // The length is checked twice: above as the report counts it, here as mpg123 decodes it. The
    // decoded samples hold both channels, so 220821 * 2 = 441642 values are expected.
    const Mpg123Result decoded = RunMpg123(mp3);
    EXPECT_EQ(decoded.samples.size(), static_cast<size_t>(Frames * 2)) << decoded.error;
}

// One kind of tagged input. The fields are both what is written into the input and what must come
// back from the MP3, so a case can hold only what its kind of tag can carry.
struct TagCase {
    std::string name;
    std::string file;
    // libsndfile's container and sample encoding, joined by "|"; it has to suit the file name's
    // ending and the place of the tags.
    int format;
    TagPlace place;
    TagFields fields;
};

// GoogleTest finds this by the argument's type and prints the name in place of the struct's bytes.
void PrintTo(const TagCase& tags, std::ostream* out) { *out << tags.name; }

class EncoderTags : public testing::TestWithParam<TagCase> {};

TEST_P(EncoderTags, ComeBackFromTheMp3sId3v24TagBeforeAnExactStream)
{
    TempDir folder;
    const TagCase& tags = GetParam();
    const std::string input = Tagged(folder, tags.file, tags.format, tags.place, tags.fields);
    // An assertion, as is the one on the tag's presence: the checks after each read what it
    // vouches for.
    ASSERT_EQ(Encode(input, folder / "out.mp3"), 0);
    const Id3Read read = ReadId3(folder / "out.mp3");
    ASSERT_TRUE(read.present);
    EXPECT_EQ(read.version, 4);
    EXPECT_TRUE(read.utf8);
    EXPECT_EQ(read.fields, tags.fields);
    // CheckMp3 goes through the file apart from ReadId3, so two readers have to agree that a tag
    // is there.
    EXPECT_GT(CheckMp3(folder / "out.mp3").id3Bytes, 0);
    ExpectExactStream(folder / "out.mp3");
}

// Each name becomes part of a test's name, where GoogleTest takes only letters, digits and
// underscores, and no two may be alike.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EncoderTags,
    testing::Values(TagCase{"WaveInfo", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, TagPlace::WaveInfo, InfoFields()},
                    TagCase{"WaveId3", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, TagPlace::WaveId3,
                            [] {
                                // Full() without its picture, built in place by a lambda called at
                                // once. The type is cleared with the data, since with no picture
                                // no type is expected back.
                                TagFields fields = Full();
                                fields.coverData.clear();
                                fields.coverMimeType.clear();
                                return fields;
                            }()},
                    TagCase{"FlacWithCover", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, TagPlace::Xiph, Full()},
                    TagCase{"FlacTotalsApart", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, TagPlace::XiphTotalsApart,
                            {"t", "", "", "", "3/12", "1/2", "", "", "", "", ""}},
                    TagCase{"OggVorbis", "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, TagPlace::Xiph,
                            {"Vorbis títle", "Vorbis artist", "", "", "7", "", "2020-05-01", "Ambient", "", "", ""}},
                    TagCase{"Aiff", "in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, TagPlace::AiffId3,
                            {"Aiff títle", "", "Aiff album", "Aiff album artist", "9", "2", "", "", "aiff comment", "", ""}}),
    [](const auto& info) { return info.param.name; });

struct UntaggedCase {
    std::string name;
    bool inputTagged;
    std::vector<std::string> flags;
};

void PrintTo(const UntaggedCase& untagged, std::ostream* out) { *out << untagged.name; }

class EncoderNoTag : public testing::TestWithParam<UntaggedCase> {};

// The same stream checks as for a tagged input, so leaving the tag out must not cost the info
// frame or the exact length.
TEST_P(EncoderNoTag, StartsTheFileWithTheInfoFrame)
{
    TempDir folder;
    const std::string input = folder / "in.flac";
    WriteSound(input, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, Rate, MakeMaterial(Material::Notes, 2, Rate, Frames));
    if (GetParam().inputTagged)
        WriteTags(input, TagPlace::Xiph, Full());
    ASSERT_EQ(Encode(input, folder / "out.mp3", GetParam().flags), 0);
    EXPECT_FALSE(ReadId3(folder / "out.mp3").present);
    // An MPEG frame header starts with eleven set bits, so its first byte is 0xFF, where a tag
    // would start with the "I" of "ID3". Without the cast a signed char would give -1, not 255;
    // at() throws on an empty file instead of reading past its end.
    EXPECT_EQ(static_cast<unsigned char>(ReadFile(folder / "out.mp3").at(0)), 0xFF);
    ExpectExactStream(folder / "out.mp3");
}

// The second case carries the full tags and a cover, so only the flag can be what keeps them out.
INSTANTIATE_TEST_SUITE_P(Inputs, EncoderNoTag,
                         testing::Values(UntaggedCase{"InputWithoutTags", false, {}},
                                         UntaggedCase{"NoTagFlag", true, {"--no-tag"}}),
                         [](const auto& info) { return info.param.name; });

// Gives what ffprobe writes to its standard output. If it does not start or takes over 20 seconds
// the check fails here, and the caller goes on with whatever text there is.
std::string Ffprobe(const std::vector<std::string>& arguments)
{
    QProcess probe;
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    probe.start("ffprobe", list);
    EXPECT_TRUE(probe.waitForFinished(20000)) << "ffprobe (the ffmpeg package) did not run";
    return probe.readAllStandardOutput().toStdString();
}

// Another reader than the one that wrote the tag sees the same fields and the cover.
TEST(EncoderTagsOtherReader, FfprobeSeesEveryFieldAndTheCover)
{
    TempDir folder;
    const std::string input = Tagged(folder, "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, TagPlace::Xiph, Full());
    ASSERT_EQ(Encode(input, folder / "out.mp3"), 0);
    const std::string probe = Ffprobe({"-v", "error", "-show_entries",
                                       "format_tags=title,artist,album,album_artist,track,disc,date,genre,comment:"
                                       "stream=codec_name",
                                       "-of", "default=nw=1", folder / "out.mp3"});
    // With nw=1 ffprobe prints bare key=value lines. The newline added to each search pins the
    // value's end, so "TAG:disc=1/2" is not met by "1/20". The cover shows as a stream of its own,
    // hence the second codec_name.
    for (const std::string line :
         {"codec_name=mp3", "codec_name=png", "TAG:title=Títle ☃ 曲", "TAG:artist=Ärtist", "TAG:album=Album “Ωmega”",
          "TAG:album_artist=Album Ärtist", "TAG:track=3/12", "TAG:disc=1/2", "TAG:date=1999", "TAG:genre=Chamber Pop",
          "TAG:comment=a comment — with a dash"})
        EXPECT_NE(probe.find(line + "\n"), std::string::npos) << line << " in:\n" << probe;
}

} // namespace
