/*
 * Opens a path for reading without blocking and keeps the descriptor only when fstat shows a
 * regular file. The whole content can then be read once, through a QFile that takes the descriptor
 * over. Failures are kept as text in m_errorString. An m_fd of -1 means nothing is open, whether
 * opening failed or the descriptor was already handed over.
 */
#include "platform/regular_file.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vorundix {

namespace {

const char kNotRegular[] = "Not a regular file";

QString systemText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

}  // namespace

RegularFile::RegularFile(const QString& path)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_errorString = systemText(errno);
        struct stat st {};
        // stat tells a name that is absent from one that exists but cannot be opened, for example
        // for want of permission; only the first counts as missing.
        m_missing = ::stat(name.constData(), &st) != 0;
        return;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_errorString = QString::fromLatin1(kNotRegular);
        ::close(fd);
        return;
    }
    // A regular file never waits; reads are plain blocking ones from here on.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> RegularFile::readAll()
{
    QFile file;
    // After handTo the descriptor belongs to the local QFile, which closes it when it goes out of
    // scope; a second call finds m_fd at -1 and returns nullopt.
    if (!handTo(file))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_errorString = file.errorString();
        return std::nullopt;
    }
    return content;
}

bool RegularFile::handTo(QFile& file)
{
    if (m_fd < 0)
        return false;
    if (!file.open(m_fd, QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        m_errorString = file.errorString();
        return false;
    }
    // Cleared only on success, so the destructor never closes a descriptor QFile now owns; when
    // QFile refuses it, the destructor still closes it.
    m_fd = -1;
    return true;
}

AppError readError(const QString& path) { return AppError("Unable to read " + path.toStdString()); }

}  // namespace vorundix
