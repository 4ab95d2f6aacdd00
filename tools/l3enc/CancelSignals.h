#pragma once
// Ctrl+C, a hang-up or a termination request cancels the run like the Cancel button, so the
// temporary file is removed on the way out.

void InstallCancelSignals();
bool CancelRequested();
