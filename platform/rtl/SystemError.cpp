#include "platform/rtl/SystemError.h"

#include <cerrno>

int SystemErrorCode(int errnoValue)
{
    // The meanings in one column; the formatter would start the column again after each case without one.
    // clang-format off
    switch (errnoValue) {
    case 0: return 0;
    case ENOENT: return 2;        // file not found
    case ENOTDIR: return 3;       // path not found
    case EMFILE:
    case ENFILE: return 4;        // too many open files
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;        // access denied
    case ENOMEM: return 8;        // not enough memory
    case ETXTBSY:
    case EBUSY: return 32;        // sharing violation
    case EEXIST: return 80;       // file exists
    case ENOSPC:
    case EDQUOT: return 112;      // disk full
    case ENOEXEC: return 193;     // not a valid program
    case EFBIG: return 223;       // file too large
    case E2BIG:
    case ENAMETOOLONG: return 206; // name or command line too long
    case ELOOP: return 1921;      // link cannot be followed
    case EIO: return 1117;        // device input/output error
    default: return 31;           // device not functioning
    }
    // clang-format on
}
