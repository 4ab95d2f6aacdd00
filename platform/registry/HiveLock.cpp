/*
 * Takes an exclusive flock on a file beside the hive and keeps its descriptor as long as the
 * object lives; closing the descriptor releases the lock.
 */
#include "platform/registry/HiveLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

HiveLock::HiveLock(const std::string& hivePath, Take take)
{
    const bool waiting = take == Take::Waiting;
    const int fd = open((hivePath + ".lock").c_str(), O_RDWR | O_CLOEXEC | (waiting ? O_CREAT : 0), 0600);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    int result;
    // A signal can interrupt the wait, which is then begun again.
    do
        result = flock(fd, LOCK_EX | (waiting ? 0 : LOCK_NB));
    while (result < 0 && errno == EINTR);
    if (result == 0) {
        fd_ = fd;
    } else {
        error_ = errno;
        close(fd);
    }
}

HiveLock::~HiveLock()
{
    if (fd_ >= 0)
        close(fd_);
}
