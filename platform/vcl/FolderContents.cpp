/*
 * Lists the names in a folder that pass a test, sorted. ReadSubfolders and ReadFiles differ just
 * in the test they give ReadNames, which opens the folder, drops hidden names and raises when
 * opening or reading fails.
 */
#include "platform/vcl/FolderContents.h"

#include "platform/rtl/InOutError.h"
#include "platform/vcl/LetterCase.h"

#include <cerrno>
#include <dirent.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

using Keep = std::function<bool(DIR* folder, const dirent& entry)>;

// unique_ptr skips its deleter for null, so a failed opendir never reaches closedir.
struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

std::vector<std::string> ReadNames(const std::string& folder, const Keep& keep)
{
    const std::unique_ptr<DIR, CloseDir> dir(opendir(folder.c_str()));
    if (!dir)
        RaiseLastInOutError();
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each round because the test's fstatat may have set it.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry)
            break;
        if (entry->d_name[0] != '.' && keep(dir.get(), *entry))
            names.emplace_back(entry->d_name);
    }
    if (errno != 0)
        RaiseLastInOutError();
    SortIgnoringCase(names);
    return names;
}

// The folder entry's own type tells most entries apart without a system call; links, and file
// systems that give no type, need a look at what the name leads to.
bool IsOfType(DIR* folder, const dirent& entry, unsigned char type, mode_t mode)
{
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return entry.d_type == type;
    struct stat target;
    // Without flags fstatat follows links; one that leads nowhere fails here and is left out.
    return fstatat(dirfd(folder), entry.d_name, &target, 0) == 0 && (target.st_mode & S_IFMT) == mode;
}

} // namespace

std::vector<std::string> ReadSubfolders(const std::string& folder)
{
    return ReadNames(folder, [](DIR* dir, const dirent& entry) { return IsOfType(dir, entry, DT_DIR, S_IFDIR); });
}

std::vector<std::string> ReadFiles(const std::string& folder, const FileMask& mask)
{
    return ReadNames(folder, [&mask](DIR* dir, const dirent& entry) {
        // The mask goes first, so a name it rejects costs no fstatat.
        return mask.Matches(entry.d_name) && IsOfType(dir, entry, DT_REG, S_IFREG);
    });
}
