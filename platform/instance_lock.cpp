/*
 * Holds the one-copy lock. tryAcquire walks the folders in order, makes each one if missing, and
 * takes an exclusive non-blocking flock on a file of a fixed name in the first usable folder.
 * acquireWithin repeats that while another copy holds the lock. The descriptor stays open while
 * the object lives.
 */
#include "platform/instance_lock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/patience.h"
#include "platform/xdg_folders.h"

namespace vorundix {

namespace {

// A private folder, made when missing with the folders above it (a new account has no
// ~/.local/share yet).
bool isOwnFolder(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // This fails harmlessly when the folder already exists; the check below decides either way.
    mkdir(QFile::encodeName(folder).constData(), 0700);
    return isPrivateFolder(folder);
}

}  // namespace

bool isPrivateFolder(const QString& folder)
{
    struct stat st {};
    // lstat does not follow links, so a link to a folder fails S_ISDIR; the 022 mask rejects write
    // access for group or others.
    return lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == getuid() && (st.st_mode & 022) == 0;
}

InstanceLock::InstanceLock(QStringList folders) : m_folders(std::move(folders)) {}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

InstanceLock::Result InstanceLock::tryAcquire()
{
    if (m_fd >= 0)
        return Result::Acquired;
    for (const QString& folder : m_folders) {
        if (folder.isEmpty() || !isOwnFolder(folder))
            continue;
        const QByteArray path =
            QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kLockName)));
        // O_NOFOLLOW refuses a link under the lock name. O_CLOEXEC keeps programs started later
        // from inheriting the descriptor, and so from holding the lock.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            continue;  // a folder that cannot be written: the next one
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            // Only a held lock stops the search; any other flock error moves on to the next
            // folder.
            if (error == EWOULDBLOCK)
                return Result::HeldByAnother;
            continue;
        }
        m_fd = fd;
        m_folder = folder;
        return Result::Acquired;
    }
    return Result::Unusable;
}

InstanceLock::Result InstanceLock::acquireWithin(std::chrono::milliseconds patience,
                                                 const std::function<bool()>& stopWaiting)
{
    const std::function<bool()> waitAgain = waitWithin(patience, kRetryInterval);
    while (true) {
        const Result result = tryAcquire();
        // Acquired and Unusable end the loop at once.
        if (result != Result::HeldByAnother || (stopWaiting && stopWaiting()) || !waitAgain())
            return result;
    }
}

QStringList InstanceLock::defaultFolders()
{
    QStringList folders;
    const QString runtime = xdgRuntimeFolder();
    if (!runtime.isEmpty())
        folders << runtime;
    // The user id keeps users' folders apart in a shared temp folder.
    folders << QDir::temp().filePath(QStringLiteral("vorundix-%1").arg(getuid()));
    folders << QDir(xdgHomeFolder("XDG_DATA_HOME", QStringLiteral(".local/share")))
                   .filePath(QStringLiteral("vorundix"));
    return folders;
}

}  // namespace vorundix
