#pragma once
// A folder on a file system of 64 KiB of its own, to fill up. Mounting it needs root: a test
// that cannot have it skips itself with whyNotMounted().

#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>

class SmallFileSystem {
public:
    SmallFileSystem()
    {
        if (mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, "size=64k") != 0)
            whyNotMounted_ = std::string("mounting a small file system needs root: ") + std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (mounted())
            umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return whyNotMounted_.empty(); }
    const std::string& whyNotMounted() const { return whyNotMounted_; }
    const TempDir& folder() const { return folder_; }

private:
    TempDir folder_;
    std::string whyNotMounted_;
};
