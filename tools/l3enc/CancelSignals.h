#pragma once
// Every signal that asks the run to end (Ctrl+C, a hang-up, a termination request, quit, the
// user signals, an alarm) cancels it like the Cancel button, so the temporary file is removed on
// the way out. A closed pipe and the file size limit are ignored: the write that met them fails
// and is reported with its code.

void InstallCancelSignals();
bool CancelRequested();
