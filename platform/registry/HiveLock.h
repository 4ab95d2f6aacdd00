#pragma once
// The lock that writers of the hive take in turn: an advisory lock on a file beside the hive,
// since a lock on the hive itself would go with the file that a write renames away.

#include <string>

class HiveLock {
public:
    enum class Take {
        Waiting, // waits for the lock, making its file when missing
        IfIdle,  // only when no one holds it and a writer has made its file before
    };

    HiveLock(const std::string& hivePath, Take take);
    ~HiveLock();
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held: the errno value of the call that failed; 0 when it is held.
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};
