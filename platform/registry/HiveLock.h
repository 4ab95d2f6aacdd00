#pragma once
// The lock that writers of the hive take in turn: an advisory lock on a file beside the hive,
// since a lock on the hive itself would go with the file that a write renames away.

#include <string>

class HiveLock {
public:
    explicit HiveLock(const std::string& hivePath); // waits for the lock
    ~HiveLock();
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
