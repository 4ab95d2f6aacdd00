/*
 * Links the tests to audio files on disk: decoding runs the mpg123 program as a child process and
 * turns its raw 16-bit output into floats, while writing goes through libsndfile and throws when
 * the file cannot be opened.
 */
#include "tests/tools/Mp3Decode.h"

#include <QProcess>
#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

Mpg123Result RunMpg123(const std::string& path, bool test)
{
    QProcess process;
    process.start(QStringLiteral("mpg123"), {QStringLiteral("-q"), test ? QStringLiteral("-t") : QStringLiteral("-s"),
                                             QString::fromStdString(path)});
    Mpg123Result result;
    // A program that cannot be started, or that runs past 60 s, leaves exitCode at -1 and no
    // samples.
    if (!process.waitForFinished(60000))
        return result;
    const QByteArray bytes = process.readAllStandardOutput();
    result.error = process.readAllStandardError().toStdString();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.samples.resize(static_cast<size_t>(bytes.size()) / 2);
    for (size_t i = 0; i < result.samples.size(); ++i) {
        int16_t sample;
        std::memcpy(&sample, bytes.data() + 2 * i, 2);
        // Full scale is 32768, so -32768 gives -1 and 16384 gives 0.5.
        result.samples[i] = sample / 32768.0f;
    }
    return result;
}

void WriteWave(const std::string& path, int channels, int sampleRate, const std::vector<float>& samples)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    // The call counts frames, not values: 2000 stereo values are 1000 frames.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
    sf_close(file);
}
