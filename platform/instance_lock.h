#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace vorundix {

// A folder only this user can change: owned by the user and writable by nobody else, so no one
// can put a file of their own under the lock's or the command socket's name there.
bool isPrivateFolder(const QString& folder);

// One running copy per user: an exclusive flock on a file of a fixed name. The kernel drops the
// lock when the process ends, so a crash leaves nothing stale behind.
class InstanceLock {
public:
    enum class Result {
        Acquired,
        HeldByAnother,  // another copy runs
        Unusable,       // no folder could hold the lock
    };

    // The lock goes into the first of `folders` that only this user can write to; every copy
    // tries them in the same order, so all meet at the same file.
    explicit InstanceLock(QStringList folders);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result tryAcquire();
    // Tries again while another holds the lock, for up to `patience`: a command-line copy
    // holds it for the moment it takes to save.
    // `stopWaiting`, asked between tries, ends the wait early with HeldByAnother.
    Result acquireWithin(std::chrono::milliseconds patience,
                         const std::function<bool()>& stopWaiting = {});
    static constexpr std::chrono::milliseconds kRetryInterval{100};
    // The folder of the lock file in use; empty until the lock is held.
    const QString& folder() const { return m_folder; }
    const QStringList& folders() const { return m_folders; }

    // The user's runtime folder; a private folder in the temp folder; the user's data folder.
    static QStringList defaultFolders();
    static constexpr char kLockName[] = "B40d82LV6";

private:
    QStringList m_folders;
    QString m_folder;
    int m_fd = -1;
};

}  // namespace vorundix
