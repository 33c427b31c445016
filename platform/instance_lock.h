#pragma once

#include <QString>

namespace vorundix {

// One running copy per user: an exclusive flock on a file of a fixed name. The kernel drops the
// lock when the process ends, so a crash leaves nothing stale behind.
class InstanceLock {
public:
    explicit InstanceLock(QString lockFilePath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the lock or the file cannot be opened.
    bool tryAcquire();

    // The user's runtime directory, or a private folder in the temp directory.
    static QString defaultLockFilePath();

private:
    QString m_path;
    int m_fd = -1;
};

}  // namespace vorundix
