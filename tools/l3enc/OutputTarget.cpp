#include "tools/l3enc/OutputTarget.h"

#include "tools/l3enc/EncodeError.h"

#include <sys/stat.h>

const std::string& CheckedOutput(const std::string& output, const SoundSource& input)
{
    struct stat status;
    // A path that names nothing yet (or that cannot be looked at) is the output file's to report.
    if (::stat(output.c_str(), &status) != 0)
        return output;
    if (status.st_dev == input.device() && status.st_ino == input.inode())
        throw EncodeError(ExitCode::OutputIsInput, "output is the input, not overwritten: " + output);
    if (!S_ISREG(status.st_mode))
        throw EncodeError(ExitCode::OutputNotRegular, "output is not a regular file, not replaced: " + output);
    return output;
}
