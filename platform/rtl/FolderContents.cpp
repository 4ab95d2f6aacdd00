/*
 * Opens a folder and sorts its entries by type into subfolders and files until the end, an error
 * or the limit; CheckFolderReadable stops after the opening.
 */
#include "platform/rtl/FolderContents.h"

#include "platform/rtl/InOutError.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};
using Dir = std::unique_ptr<DIR, CloseDir>;

Dir OpenFolder(const std::string& folder)
{
    Dir dir(opendir(folder.c_str()));
    if (!dir)
        RaiseLastInOutError();
    return dir;
}

// The folder entry's own type tells most entries apart without a system call; links, and file
// systems that give no type, need a look at what the name leads to.
mode_t TypeOf(DIR* folder, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_DIR: return S_IFDIR;
    case DT_REG: return S_IFREG;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return 0;
    }
    // Flag 0 makes fstatat follow the link; a dangling one fails and gives 0, so the entry lands
    // in neither list.
    struct stat target;
    return fstatat(dirfd(folder), entry.d_name, &target, 0) == 0 ? target.st_mode & S_IFMT : 0;
}

} // namespace

FolderContents ReadFolder(const std::string& folder, size_t limit)
{
    const Dir dir = OpenFolder(folder);
    FolderContents contents;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart; it
        // is cleared each round because fstatat in TypeOf may have set it.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry)
            break;
        if (entry->d_name[0] == '.')
            continue;
        const mode_t type = TypeOf(dir.get(), *entry);
        if (type == S_IFDIR)
            contents.subfolders.emplace_back(entry->d_name);
        else if (type == S_IFREG)
            contents.files.emplace_back(entry->d_name);
        // Checked after adding, so the result can hold limit + 1 names: with limit 2, the third
        // name kept ends the reading.
        if (contents.subfolders.size() + contents.files.size() > limit) {
            contents.whole = false;
            return contents;
        }
    }
    if (errno != 0)
        RaiseLastInOutError();
    return contents;
}

void CheckFolderReadable(const std::string& folder) { OpenFolder(folder); }
