#include "tools/l3enc/EncoderSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace {

// The bit rates of MPEG-1 and MPEG-2 layer III together, in kbit/s. LAME picks the sample rate
// that carries the one asked for.
constexpr std::array Rates = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};

bool ParseCount(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value > 0;
}

int NearestRate(long long bitsPerSecond)
{
    int nearest = Rates.front();
    for (const int rate : Rates)
        if (std::llabs(rate * 1000LL - bitsPerSecond) < std::llabs(nearest * 1000LL - bitsPerSecond))
            nearest = rate;
    return nearest;
}

} // namespace

EncoderSettings ParseFlags(const std::vector<std::string>& flags, std::vector<std::string>& warnings)
{
    EncoderSettings settings;
    for (size_t i = 0; i < flags.size(); ++i) {
        const std::string& flag = flags[i];
        if (flag == "-hq") {
            settings.highQuality = true;
        } else if (flag == "-br") {
            long long bitsPerSecond = 0;
            if (i + 1 == flags.size() || !ParseCount(flags[i + 1], bitsPerSecond)) {
                warnings.push_back("-br needs a bit rate in bits per second, such as 128000; ignored");
                continue;
            }
            ++i;
            settings.kilobitsPerSecond = NearestRate(bitsPerSecond);
            if (settings.kilobitsPerSecond * 1000LL != bitsPerSecond)
                warnings.push_back("MP3 has no bit rate of " + flags[i] + " bit/s; using " +
                                   std::to_string(settings.kilobitsPerSecond * 1000) + " bit/s");
        } else if (flag == "-mt") {
            long long threads = 0;
            if (i + 1 == flags.size() || !ParseCount(flags[i + 1], threads)) {
                warnings.push_back("-mt needs a number of threads, such as 4; ignored");
                continue;
            }
            ++i;
            settings.threads = static_cast<int>(std::min(threads, 1000LL));
        } else if (flag == "--no-tag") {
            settings.tags = false;
        } else {
            warnings.push_back("unknown flag " + flag + " ignored");
        }
    }
    return settings;
}
