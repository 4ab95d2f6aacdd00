#pragma once
// The program's event loop as the layers beside the windows see it: a call handed to it runs
// later on the loop's thread. The application puts its loop here while it exists, so the media
// layer hands its ends of play and its notifications to the loop without knowing the windows.

#include <functional>

using TPostToLoop = std::function<void(std::function<void()>)>;

// Replaces the loop that calls are handed to; empty once the loop is gone.
void SetMessageLoop(TPostToLoop post);
// Hands the call to the loop; it may be called from any thread.
void PostToMessageLoop(std::function<void()> call);
// The posting function itself, for a part that keeps it.
TPostToLoop MessageLoop();
