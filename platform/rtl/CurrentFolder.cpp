/*
 * Wraps getcwd and chdir, raising EInOutError from errno when they fail.
 */
#include "platform/rtl/CurrentFolder.h"

#include "platform/rtl/InOutError.h"

#include <cstdlib>
#include <memory>
#include <unistd.h>

std::string CurrentFolder()
{
    // Given null and size 0, glibc's getcwd allocates as much as the path needs, and free must
    // release it.
    const std::unique_ptr<char, decltype(&free)> folder(getcwd(nullptr, 0), &free);
    if (!folder)
        RaiseLastInOutError();
    return folder.get();
}

std::string CurrentFolderOrRoot()
{
    try {
        return CurrentFolder();
    } catch (const EInOutError&) {
        return "/";
    }
}

void SetCurrentFolder(const std::string& folder)
{
    if (chdir(folder.c_str()) != 0)
        RaiseLastInOutError();
}
