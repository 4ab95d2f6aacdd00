#pragma once
// Where a run stands in the batch of the program that started it, which tells it through
// SONVALE_BATCH_ITEM and SONVALE_BATCH_SIZE: item 3 of a batch of 20, say. A run started by hand
// has neither, and shows its file as before.

#include <string>

// The file's name as the progress shows it: "in.wav (3 of 20)" in a batch; the name alone when
// either variable is missing or not a count (a whole decimal number, the item from 1 to the size).
std::string NameInBatch(const std::string& name);
