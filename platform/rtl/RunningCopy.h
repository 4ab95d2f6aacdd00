#pragma once
// Which of the user's running copies of the program this one is, so that windows of copies
// running at once need not open on top of each other.

// 0 for the first copy, 1 while one other runs, and so on: the lowest number no running copy
// that shares this one's runtime folder holds. The number is held until the process ends,
// however it ends, and is found once. Where the program has no runtime folder of its own, 0.
int RunningCopyNumber();
