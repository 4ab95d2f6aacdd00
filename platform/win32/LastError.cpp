/*
 * Holds the last error per thread, so a failure in one thread never overwrites another's code.
 */
#include "platform/win32/LastError.h"

#include "platform/rtl/SystemError.h"

namespace {

thread_local DWORD lastError = 0;

} // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

void SetLastErrorFromErrno(int errnoValue) { lastError = static_cast<DWORD>(SystemErrorCode(errnoValue)); }
