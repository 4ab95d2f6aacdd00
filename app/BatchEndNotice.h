#pragma once
// The end of an Encode batch long enough for the user to have turned to something else is told
// on the desktop: "Encoding done", and how many of its items were not encoded.

#include <chrono>
#include <cstddef>

// Announces the end when the batch took longer than 10 s, or than SONVALE_LONG_BATCH_MS
// milliseconds when that is set to a whole number; shorter batches end unannounced.
void AnnounceBatchEnd(std::chrono::steady_clock::duration took, int batchSize, size_t notEncoded);
