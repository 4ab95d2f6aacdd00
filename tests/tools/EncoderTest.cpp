// l3enc.exe as the batch starts it: WAVE files of each kind in, MP3 files at the asked rate out;
// every failure said in one line, with no output left and an existing file untouched.

#include "tests/support/SpecialFiles.h"
#include "tests/support/TempDir.h"
#include "tests/tools/Sound.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// The lines the encoder says, without its name; progress lines aside.
std::vector<std::string> LinesSaid(const std::string& error)
{
    // The name counts 11 characters with its colon and space. For "l3enc.exe: unknown option -q\n"
    // the newline is found at 28, so the text kept is the 28 - 0 - 11 = 17 characters from 11 on,
    // "unknown option -q", and the next start, 29, ends the loop.
    const std::string name = "l3enc.exe: ";
    std::vector<std::string> lines;
    for (size_t start = 0; start < error.size();) {
        // A last line without a newline gives npos, which min turns into the text's end.
        const size_t end = std::min(error.find('\n', start), error.size());
        // Only a line that begins with the name counts; a message that followed progress text on
        // the same line would be passed over.
        if (error.compare(start, name.size(), name) == 0)
            lines.push_back(error.substr(start + name.size(), end - start - name.size()));
        start = end + 1;
    }
    return lines;
}

// One input and the flags it is encoded with. The rate is what the MP3's size is checked against,
// so it has to agree with the flags' -br value.
struct EncodeCase {
    std::string name;
    ToneFile tone;
    std::vector<std::string> flags;
    int kilobitsPerSecond;
};

void PrintTo(const EncodeCase& encode, std::ostream* out) { *out << encode.name; }

class EncodesWave : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodesWave, ToAnMp3OfTheSameLengthRateAndTone)
{
    const EncodeCase& encode = GetParam();
    TempDir folder;
    WriteTone(folder / "in.wav", encode.tone);
    std::vector<std::string> arguments = {folder / "in.wav", folder / "out.mp3"};
    arguments.insert(arguments.end(), encode.flags.begin(), encode.flags.end());

    ToolRun run("l3enc.exe", arguments);
    ASSERT_EQ(run.Finish(), 0) << run.error();

    // The exact list also shows that no temporary file stays behind after a run that succeeds.
    EXPECT_EQ(FolderNames(folder.path()), (std::vector<std::string>{"in.wav", "out.mp3"}));
    // At a constant rate the size follows from the length: 128 kbit/s for 10 seconds is 128 * 1000
    // / 8 * 10 = 160000 bytes, and the 2 % allowed is 3200 bytes either way.
    const double expectedBytes = encode.kilobitsPerSecond * 1000 / 8.0 * encode.tone.seconds;
    EXPECT_NEAR(static_cast<double>(fs::file_size(folder / "out.mp3")), expectedBytes, 0.02 * expectedBytes);
    const Decoded sound = Decode(folder / "out.mp3");
    // Has to stop the test here, since the rate is divided by just below.
    ASSERT_GT(sound.sampleRate, 0);
    // The length may be off by one MP3 frame, which holds 1152 samples from 32000 Hz up and 576
    // below: 1152 / 44100 and 576 / 22050 both come to about 0.026 seconds. The decoded rate is
    // used, not the input's, because the two differ where LAME resamples.
    const double frame = (sound.sampleRate >= 32000 ? 1152.0 : 576.0) / sound.sampleRate;
    EXPECT_NEAR(sound.seconds(), encode.tone.seconds, frame);
    EXPECT_NEAR(ToneFrequency(sound), encode.tone.frequency, 0.01 * encode.tone.frequency);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EncodesWave,
    testing::Values(
        EncodeCase{"Pcm16Stereo44100", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 10}, {"-br", "128000", "-hq"}, 128},
        EncodeCase{"Pcm8Mono22050", {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, 10, 440}, {"-br", "64000"}, 64},
        EncodeCase{"Pcm24Stereo48000", {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 48000, 10}, {"-br", "192000", "-hq"}, 192},
        EncodeCase{"FloatStereo44100", {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 10}, {"-br", "320000"}, 320},
        // MP3 has no 96 kHz: LAME resamples.
        EncodeCase{"Pcm32Mono96000", {SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 96000, 10}, {"-br", "128000"}, 128}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });

// One set of flags, the warning it must bring and the rate that must result, all on the same kind
// of input.
struct FlagsCase {
    std::string name;
    std::vector<std::string> flags;
    std::string warning; // empty: none
    int kilobitsPerSecond;
};

void PrintTo(const FlagsCase& flags, std::ostream* out) { *out << flags.name; }

class EncoderFlags : public testing::TestWithParam<FlagsCase> {};

TEST_P(EncoderFlags, TakeWhatTheyCanAndWarnOfTheRest)
{
    const FlagsCase& flags = GetParam();
    TempDir folder;
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 10});
    std::vector<std::string> arguments = {folder / "in.wav", folder / "out.mp3"};
    arguments.insert(arguments.end(), flags.flags.begin(), flags.flags.end());

    ToolRun run("l3enc.exe", arguments);
    ASSERT_EQ(run.Finish(), 0) << run.error();

    // With no warning expected the word may stand nowhere in the output; otherwise the whole line
    // is matched to its newline, so the rate asked for and the rate used must both be named.
    if (flags.warning.empty())
        EXPECT_EQ(run.error().find("warning"), std::string::npos) << run.error();
    else
        EXPECT_NE(run.error().find("l3enc.exe: warning: " + flags.warning + "\n"), std::string::npos) << run.error();
    // The size shows that the rate named in the warning is the one really used: 96 kbit/s for the
    // 10 seconds of input gives 120000 bytes, 8 kbit/s gives 10000.
    const double expectedBytes = flags.kilobitsPerSecond * 1000 / 8.0 * 10;
    EXPECT_NEAR(static_cast<double>(fs::file_size(folder / "out.mp3")), expectedBytes, 0.02 * expectedBytes);
}

// -br counts in bits and -b in kilobits, so "-b 100" and "-br 100000" bring the same warning.
// 100000 goes to 96000, 4000 away, and not to 112000, which is 12000 away; 160 lies below every
// rate and ends at the lowest, 8000. In the last case the -br that comes last wins over both -V
// and -b.
INSTANTIATE_TEST_SUITE_P(
    Flags, EncoderFlags,
    testing::Values(FlagsCase{"Defaults", {}, "", 128}, FlagsCase{"AsTheProgramSetsThem", {"-br", "128000", "-hq"}, "", 128},
                    FlagsCase{"RateMp3Lacks", {"-br", "100000"}, "MP3 has no bit rate of 100000 bit/s; using 96000 bit/s", 96},
                    FlagsCase{"RateInKilobits", {"-br", "160"}, "MP3 has no bit rate of 160 bit/s; using 8000 bit/s", 8},
                    FlagsCase{"KilobitRateMp3Lacks", {"-b", "100"}, "MP3 has no bit rate of 100000 bit/s; using 96000 bit/s", 96},
                    FlagsCase{"LastRateDecides", {"-V", "2", "-b", "64", "-br", "192000"}, "", 192}),
    [](const testing::TestParamInfo<FlagsCase>& info) { return info.param.name; });

// A failing case: what the folder holds, the arguments, the one line expected and the exit
// status that names its reason to the batch.
struct FailureCase {
    std::string name;
    // Called when out.mp3 already exists and before the folder is listed, so what it makes counts
    // as having been there.
    std::function<void(const TempDir&)> prepare;
    std::vector<std::string> arguments; // names relative to the folder; options and numbers as they are
    std::string line;                   // the line's start after "l3enc.exe: "
    int exitCode;
    // Handed to ToolRun for the encoder's process, so that a limit set here does not bind the
    // test's own writes.
    std::function<void()> inChild = {};
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

// Has the signature of prepare, so the cases name it directly. Its 10 seconds give about 160000
// bytes of MP3 at the default rate, far beyond the file size limit that two cases set.
void WriteWave(const TempDir& folder)
{
    WriteTone(folder / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 10});
}

class EncoderFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(EncoderFailure, SaysWhichInOneLineAndItsCodeAndLeavesNoOutput)
{
    const FailureCase& failure = GetParam();
    TempDir folder;
    // The order matters: the existing output first, then the case's own files, then the list of
    // names that must be the same after the run.
    folder.WriteFile("out.mp3", "an existing file");
    failure.prepare(folder);
    const std::vector<std::string> before = FolderNames(folder.path());
    // Stays empty where the case makes no in.wav, and the comparison at the end is then skipped.
    const std::string input = fs::is_regular_file(folder / "in.wav") ? ReadFile(folder / "in.wav") : "";
    std::vector<std::string> arguments;
    // What starts with "-" or a digit, such as "-mt" and "4", is passed as it is; the rest, such
    // as "none/out.mp3", becomes a path in the folder. A case's file name must therefore not start
    // with a digit. The cast keeps isdigit defined for characters beyond ASCII.
    for (const std::string& argument : failure.arguments)
        arguments.push_back(argument.starts_with("-") || std::isdigit(static_cast<unsigned char>(argument[0]))
                                ? argument
                                : folder / argument);

    ToolRun run("l3enc.exe", arguments, {}, failure.inChild);

    EXPECT_EQ(run.Finish(), failure.exitCode);
    const std::vector<std::string> said = LinesSaid(run.error());
    // An assertion, because said[0] is read next.
    ASSERT_EQ(said.size(), 1u) << run.error();
    // Only the start is compared, as many of the messages go on with a path or a detail that the
    // case does not know.
    EXPECT_EQ(said[0].substr(0, failure.line.size()), failure.line);
    EXPECT_EQ(FolderNames(folder.path()), before);
    EXPECT_EQ(ReadFile(folder / "out.mp3"), "an existing file");
    if (!input.empty()) {
        // Matters most where the output named is the input itself. Compared inside EXPECT_TRUE, a
        // difference does not print the whole file, which for WriteWave's input is over 1.7
        // million bytes.
        EXPECT_TRUE(ReadFile(folder / "in.wav") == input);
    }
}

// For the case whose input must not exist.
const auto nothing = [](const TempDir&) {};

// Two reasons share the start "output cannot be written: " and are told apart only by their
// status: 8 where the output's folder is missing, 9 where a write fails after the run has begun.
INSTANTIATE_TEST_SUITE_P(
    Failures, EncoderFailure,
    testing::Values(
        FailureCase{"NoOutputNamed", WriteWave, {"in.wav"}, "usage: l3enc.exe [--help | --version] [--] INPUT OUTPUT", 2},
        FailureCase{"UnknownOption", WriteWave, {"-q", "in.wav", "out.mp3"}, "unknown option -q", 2},
        FailureCase{"MissingInput", nothing, {"none.wav", "out.mp3"}, "input file not found: ", 3},
        FailureCase{"TextNotWave", [](const TempDir& f) { f.WriteFile("in.wav", "RIFF but not really\n"); },
                    {"in.wav", "out.mp3"}, "input is not a sound file the encoder can read: ", 5},
        FailureCase{"RandomBytes",
                    [](const TempDir& f) {
                        // The bytes look random but are the same on every run: each takes bits 13
                        // to 20 of its product, so they begin 0, 187, 119 and form no header of a
                        // sound file.
                        std::string bytes(65536, '\0');
                        for (size_t i = 0; i < bytes.size(); ++i)
                            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
                        f.WriteFile("in.wav", bytes);
                    },
                    {"in.wav", "out.mp3"}, "input is not a sound file the encoder can read: ", 5},
        FailureCase{"OtherKindOfSoundFile",
                    [](const TempDir& f) { WriteTone(f / "in.wav", {SF_FORMAT_AU | SF_FORMAT_PCM_16, 2, 44100, 1}); },
                    {"in.wav", "out.mp3"}, "input is a sound file of a kind the encoder does not read", 16},
        FailureCase{"ThreeChannels",
                    [](const TempDir& f) { WriteTone(f / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 44100, 1}); },
                    {"in.wav", "out.mp3"}, "input has 3 channels, only mono and stereo can be encoded: ", 6},
        FailureCase{"OutputFolderMissing", WriteWave, {"in.wav", "none/out.mp3"}, "output cannot be written: ", 8},
        // A file size limit: the write fails part way, as on a full disk, and the signal it
        // raises is ignored by the encoder itself.
        FailureCase{"WriteFailsPartWay", WriteWave, {"in.wav", "out.mp3"}, "output cannot be written: ", 9,
                    [] {
                        // The limit outlives the start of the encoder's program. At the default
                        // 128 kbit/s, 4096 bytes are about a quarter of a second of sound, so the
                        // 10 second input is sure to pass it.
                        const rlimit limit{4096, 4096};
                        setrlimit(RLIMIT_FSIZE, &limit);
                    }},
        FailureCase{"WriteFailsPartWayOnThreads", WriteWave, {"in.wav", "out.mp3", "-mt", "4"},
                    "output cannot be written: ", 9,
                    [] {
                        // The same limit with four threads, where the failed write must still end
                        // in one line and the same status.
                        const rlimit limit{4096, 4096};
                        setrlimit(RLIMIT_FSIZE, &limit);
                    }},
        // LAME takes a 1 Hz input at its settings and then fails to resample it, on the one
        // thread where it resamples by itself.
        FailureCase{"LameFails",
                    [](const TempDir& f) { WriteTone(f / "in.wav", {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1, 20, 0.1}); },
                    {"in.wav", "out.mp3", "-br", "64000", "-mt", "1"}, "the encoder failed (LAME error ", 10},
        FailureCase{"OutputIsAFolder", [](const TempDir& f) { WriteWave(f), f.MakeDir("folder.mp3"); },
                    {"in.wav", "folder.mp3"}, "output is not a regular file, not replaced: ", 11},
        FailureCase{"OutputIsTheInput", WriteWave, {"in.wav", "in.wav"}, "output is the input, not overwritten: ", 12}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// An input that is not a regular file: refused at once, before any window, with its own status
// and what it is. The display named cannot be reached, so a run that went as far as a window
// would end by the display's failure, not by the refusal.
struct NotRegularCase {
    std::string name;
    // Makes the input and returns the path given to the encoder, which is also the path the
    // message must name.
    std::function<std::string(const TempDir&)> make; // gives the input's path
    // The words in brackets at the end of the message.
    std::string kind;
};

void PrintTo(const NotRegularCase& input, std::ostream* out) { *out << input.name; }

class EncoderNotRegular : public testing::TestWithParam<NotRegularCase> {};

TEST_P(EncoderNotRegular, IsRefusedAtOnceBeforeAnyWindowAndLeavesNoOutput)
{
    TempDir folder;
    const std::string input = GetParam().make(folder);

    // Nothing here opens the other end of the FIFO, and a plain open of one for reading waits for
    // a writer. The time limit below turns such a wait into a failure.
    ToolRun run("l3enc.exe", {input, folder / "out.mp3"}, {"DISPLAY=:65000", "QT_QPA_PLATFORM=xcb"});

    ASSERT_TRUE(run.Ended(10000)) << "the encoder waits on its input";
    EXPECT_EQ(run.Finish(), 13) << run.error();
    // The whole list is compared, so this must be the only line said, with its path and kind
    // exact.
    EXPECT_EQ(LinesSaid(run.error()),
              std::vector<std::string>{"input is not a regular file: " + input + " (" + GetParam().kind + ")"});
    EXPECT_FALSE(fs::exists(folder / "out.mp3"));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EncoderNotRegular,
    testing::Values(NotRegularCase{"Fifo", [](const TempDir& f) { return MakeFifo(f / "in.wav"); }, "a FIFO"},
                    NotRegularCase{"LinkToAFifo",
                                   [](const TempDir& f) {
                                       // The link's target comes first, then the link. The message
                                       // must name the link, as that path is returned, but give
                                       // the kind of what it leads to.
                                       fs::create_symlink(MakeFifo(f / "fifo"), f / "in.wav");
                                       return f / "in.wav";
                                   },
                                   "a FIFO"},
                    NotRegularCase{"Socket", [](const TempDir& f) { return MakeSocket(f / "in.wav"); }, "a socket"},
                    NotRegularCase{"Folder", [](const TempDir& f) { return f.MakeDir("in.wav"); }, "a folder"},
                    NotRegularCase{"Device", [](const TempDir& f) { return MakeDevice(f / "in.wav"); }, "a device"}),
    [](const testing::TestParamInfo<NotRegularCase>& info) { return info.param.name; });

} // namespace
