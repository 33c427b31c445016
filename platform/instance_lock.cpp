#include "platform/instance_lock.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorundix {

namespace {
constexpr char kLockName[] = "B40d82LV6";

// A folder of our own in a shared temp directory: refuse one that someone else made.
bool isPrivateDirectory(const QByteArray& dir)
{
    struct stat st{};
    return lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}
}  // namespace

InstanceLock::InstanceLock(QString lockFilePath) : m_path(std::move(lockFilePath)) {}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool InstanceLock::tryAcquire()
{
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

QString InstanceLock::defaultLockFilePath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QString::fromLatin1(kLockName));
    const QString dir = QDir::temp().filePath(QStringLiteral("vorundix-%1").arg(getuid()));
    const QByteArray encoded = QFile::encodeName(dir);
    mkdir(encoded.constData(), 0700);
    if (!isPrivateDirectory(encoded))
        return {};
    return QDir(dir).filePath(QString::fromLatin1(kLockName));
}

}  // namespace vorundix
