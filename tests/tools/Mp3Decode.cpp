/*
 * Runs mpg123 as a child process and turns its 16-bit output into floats, and hands test signals
 * to WriteSound as 16-bit WAVE.
 */
#include "tests/tools/Mp3Decode.h"

#include "tests/support/Eventually.h"
#include "tests/tools/Sound.h"

#include <QProcess>
#include <sndfile.h>

#include <cstdint>
#include <cstring>

Mpg123Result RunMpg123(const std::string& path, bool test)
{
    QProcess process;
    process.start(QStringLiteral("mpg123"), {QStringLiteral("-q"), test ? QStringLiteral("-t") : QStringLiteral("-s"),
                                             QString::fromStdString(path)});
    Mpg123Result result;
    // When mpg123 can't be started or runs too long, exitCode keeps its -1, the same value a crash
    // gets below.
    if (!process.waitForFinished(int(WaitTime(std::chrono::seconds(60)).count())))
        return result;
    const QByteArray bytes = process.readAllStandardOutput();
    result.error = process.readAllStandardError().toStdString();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.samples.resize(static_cast<size_t>(bytes.size()) / 2);
    for (size_t i = 0; i < result.samples.size(); ++i) {
        int16_t sample;
        std::memcpy(&sample, bytes.data() + 2 * i, 2);
        // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5; 32767 stays just below 1.
        result.samples[i] = sample / 32768.0f;
    }
    return result;
}

void WriteWave(const std::string& path, int channels, int sampleRate, const std::vector<float>& samples)
{
    WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, sampleRate, samples);
}
