#pragma once
// System error codes: the numbers the rest of the program reports for a failed call,
// mapped from POSIX errno values.

int SystemErrorCode(int errnoValue);
