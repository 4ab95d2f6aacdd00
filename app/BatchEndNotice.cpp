/*
 * Words and shows the desktop notice for a finished batch. AnnounceBatchEnd first weighs the time
 * taken against LongBatch, and builds the text only for a longer batch. The environment is read at
 * each call.
 */
#include "app/BatchEndNotice.h"

#include "app/Counted.h"
#include "platform/notification/DesktopNotification.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// Tests set a shorter time, so that they need not wait 10 s for a long batch.
std::chrono::milliseconds LongBatch()
{
    const std::chrono::milliseconds standard = std::chrono::seconds(10);
    const char* text = std::getenv("SONVALE_LONG_BATCH_MS");
    if (!text)
        return standard;
    const char* end = text + std::strlen(text);
    unsigned milliseconds = 0;
    const auto [stop, error] = std::from_chars(text, end, milliseconds);
    // The whole value must be digits that fit an unsigned: "250" gives 250 ms, while "10s", "-5",
    // an empty value or an overflow leaves the standard time.
    return error == std::errc() && stop == end && stop != text ? std::chrono::milliseconds(milliseconds) : standard;
}

std::string Files(size_t count) { return Counted(count) + (count == 1 ? " file" : " files"); }

} // namespace

void AnnounceBatchEnd(std::chrono::steady_clock::duration took, int batchSize, size_t notEncoded)
{
    if (took <= LongBatch())
        return;
    const size_t size = static_cast<size_t>(batchSize);
    // notEncoded must not exceed size, or the unsigned subtraction wraps.
    const std::string body = notEncoded == 0 ? Files(size) + " encoded."
                                             : Counted(size - notEncoded) + " of " + Counted(size) + " encoded; " +
                                                   Counted(notEncoded) + " not encoded.";
    TDesktopNotification("Encoding done", body).Show();
}
