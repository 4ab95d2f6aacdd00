/*
 * Turns the encoder's command-line flags into settings. ParseFlags loops over a FlagReader, which
 * hands out one flag at a time and then, when the branch for that flag asks, its value, checked
 * against a range or a set of letters. Next has to come before the value call, because the value
 * may be joined to the flag it just split. A bad value or an unknown flag ends the parse with an
 * EncodeError, while a constant bit rate that MP3 lacks is replaced by the nearest one and adds a
 * warning.
 */
#include "tools/l3enc/EncoderSettings.h"

#include "tools/l3enc/EncodeError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace {

// The bit rates of MPEG-1 and MPEG-2 layer III together, in kbit/s. LAME picks the sample rate
// that carries the one asked for.
constexpr std::array Rates = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};

// The whole text must be the number: "192k" stops at the k and fails, as does a value too large
// for Number.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

// The strict comparison keeps the lower rate on a tie: 36000 is 4000 from both 32 and 40, and
// gives 32.
int NearestRate(long long bitsPerSecond)
{
    int nearest = Rates.front();
    for (const int rate : Rates)
        if (std::llabs(rate * 1000LL - bitsPerSecond) < std::llabs(nearest * 1000LL - bitsPerSecond))
            nearest = rate;
    return nearest;
}

// The flags in order, each taking its value from the next argument.
class FlagReader {
public:
    // Keeps a reference, so the vector must outlive the reader.
    explicit FlagReader(const std::vector<std::string>& flags) : flags_(flags) {}

    bool More() const { return at_ < flags_.size(); }

    // The next flag. LAME's one-letter flags also take their value joined on, as in -V2, -b192 or
    // -mj; what does not read as such a value (-br, -mt, -bogus) stays a flag of its own.
    const std::string& Next()
    {
        // Needs More() to be true first. The reference returned is to flag_, which the next call
        // overwrites.
        flag_ = flags_[at_++];
        joined_.reset();
        const bool number = flag_.size() > 2 && std::isdigit(static_cast<unsigned char>(flag_[2]));
        // "-b192" becomes "-b" with "192" joined, while "-br" has no digit third and stays whole.
        // "-mx" is split too, so Letter refuses it as a bad mode and it is not reported as an
        // unknown flag.
        if ((number && (flag_.starts_with("-b") || flag_.starts_with("-V") || flag_.starts_with("-q"))) ||
            (flag_.size() == 3 && flag_.starts_with("-m") && flag_ != "-mt")) {
            joined_ = flag_.substr(2);
            flag_.resize(2);
        }
        return flag_;
    }

    // The value of the flag just read: a whole number from low to high.
    long long Whole(long long low, long long high, const std::string& what)
    {
        long long value = 0;
        if (!ParseNumber(Value(what), value) || value < low || value > high)
            Refuse(what);
        return value;
    }

    // The same, with a fraction allowed.
    double Decimal(double low, double high, const std::string& what)
    {
        double value = 0;
        // Written as a negated range so that "nan", which from_chars accepts, is refused: every
        // comparison with it is false.
        if (!ParseNumber(Value(what), value) || !(value >= low && value <= high))
            Refuse(what);
        return value;
    }

    // One of the letters given.
    char Letter(const std::string& letters, const std::string& what)
    {
        const std::string& value = Value(what);
        if (value.size() != 1 || letters.find(value[0]) == std::string::npos)
            Refuse(what);
        return value[0];
    }

private:
    const std::string& Value(const std::string& what)
    {
        // A joined value leaves at_ alone. Otherwise the next argument is consumed whatever it
        // looks like, so "-b -V" reads "-V" as the bit rate and is refused.
        if (joined_)
            value_ = *joined_;
        else if (More())
            value_ = flags_[at_++];
        else
            throw EncodeError(ExitCode::Usage, flag_ + " needs " + what);
        return value_;
    }

    // Quotes value_, so Value must have run for this flag; callers fetch the value before they
    // test it.
    [[noreturn]] void Refuse(const std::string& what) const
    {
        throw EncodeError(ExitCode::Usage, flag_ + " " + value_ + ": " + flag_ + " needs " + what);
    }

    const std::vector<std::string>& flags_;
    size_t at_ = 0;
    std::string flag_;
    std::optional<std::string> joined_;
    std::string value_;
};

} // namespace

EncoderSettings ParseFlags(const std::vector<std::string>& flags, std::vector<std::string>& warnings)
{
    EncoderSettings settings;
    FlagReader reader(flags);
    while (reader.More()) {
        const std::string& flag = reader.Next();
        if (flag == "-hq") {
            settings.quality = 2;
        } else if (flag == "-q") {
            settings.quality = static_cast<int>(reader.Whole(0, 9, "a quality from 0 (best) to 9"));
        } else if (flag == "-br" || flag == "-b") {
            const bool bits = flag == "-br";
            const long long rate = bits ? reader.Whole(1, 1LL << 40, "a bit rate in bits per second, such as 128000")
                                        : reader.Whole(8, 320, "a bit rate in kbit/s from 8 to 320, such as 192");
            // Both flags are compared in bits per second, so "-b 128" and "-br 128000" give the
            // same result.
            const long long bitsPerSecond = bits ? rate : rate * 1000;
            // The last of the bit rate flags decides the mode: "-V 2 -b 192" ends as constant at
            // 192.
            settings.rateMode = RateMode::Constant;
            settings.kilobitsPerSecond = NearestRate(bitsPerSecond);
            // "-b 100" is 100000 bit/s, nearest to 96, so it warns and uses 96000.
            if (settings.kilobitsPerSecond * 1000LL != bitsPerSecond)
                warnings.push_back("MP3 has no bit rate of " + std::to_string(bitsPerSecond) + " bit/s; using " +
                                   std::to_string(settings.kilobitsPerSecond * 1000) + " bit/s");
        } else if (flag == "-V") {
            settings.rateMode = RateMode::Variable;
            settings.vbrQuality = reader.Decimal(0, 9, "a VBR quality from 0 (best) to 9, such as 2 or 2.5");
        } else if (flag == "-abr") {
            settings.rateMode = RateMode::Average;
            // An average need not be a rate from the table, so 150 stays 150.
            settings.kilobitsPerSecond =
                static_cast<int>(reader.Whole(8, 320, "an average bit rate in kbit/s from 8 to 320, such as 160"));
        } else if (flag == "-m") {
            const char mode = reader.Letter("sjm", "s (stereo), j (joint stereo) or m (mono)");
            settings.channelMode = mode == 's'   ? ChannelMode::Stereo
                                   : mode == 'j' ? ChannelMode::JointStereo
                                                 : ChannelMode::Mono;
        } else if (flag == "-mt") {
            // Capped at 1000 before the cast, as the largest value accepted would not fit an int.
            settings.threads =
                static_cast<int>(std::min(reader.Whole(1, 1LL << 40, "a number of threads, such as 4"), 1000LL));
        } else if (flag == "--no-tag") {
            settings.tags = false;
        } else {
            throw EncodeError(ExitCode::UnknownFlag, "unknown flag: " + flag);
        }
    }
    return settings;
}
