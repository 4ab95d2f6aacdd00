#pragma once
// Files that are not regular ones, made at a path a test names: what a media open must refuse
// without reading it.

#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

inline std::string MakeFifo(const std::string& path)
{
    mkfifo(path.c_str(), 0644);
    return path;
}

// The socket stays in the folder after its listener is closed.
inline std::string MakeSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(listener);
    return path;
}

// A device node of the test's own where it may make one (as root), else a link to the system's
// null device.
inline std::string MakeDevice(const std::string& path)
{
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        symlink("/dev/null", path.c_str());
    return path;
}
