#include "events/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "platform/app_error.h"

namespace vorundix {

namespace {

constexpr std::string_view kTemporaryInfix = ".saving-";
constexpr int kRandomLength = 6;
constexpr int kNameAttempts = 100;
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The file a link leads to, which is the one replaced; the path itself otherwise.
QString replacedFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

QByteArray temporaryName(const QByteArray& file)
{
    QByteArray name = file + QByteArray(kTemporaryInfix.data(), qsizetype(kTemporaryInfix.size()));
    for (int i = 0; i < kRandomLength; ++i)
        name += kNameLetters[QRandomGenerator::global()->bounded(int(sizeof kNameLetters) - 1)];
    return name;
}

bool writeAll(int fd, const QByteArray& content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A new file keeps the old one's permissions; a first one gets the usual ones.
void keepPermissions(int fd, const QByteArray& file)
{
    struct stat old {};
    if (::stat(file.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
}

// Writes the content into a new temporary file and renames it over `file`. With O_TMPFILE the
// file has no name until it is whole, so only a kill between the link and the rename leaves one.
bool replaceWith(const QByteArray& file, const QByteArray& content)
{
    // a file the user made read-only is not replaced behind their back
    if (::faccessat(AT_FDCWD, file.constData(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    const bool unnamed = fd >= 0;
    QByteArray name;
    for (int attempt = 0; !unnamed && fd < 0 && attempt < kNameAttempts; ++attempt) {
        name = temporaryName(file);  // a file system without O_TMPFILE: a named one
        fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    keepPermissions(fd, file);
    bool done = writeAll(fd, content) && ::fsync(fd) == 0;
    if (done && unnamed) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        done = false;
        for (int attempt = 0; !done && attempt < kNameAttempts; ++attempt) {
            name = temporaryName(file);
            done = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                            AT_SYMLINK_FOLLOW) == 0;
            if (!done && errno != EEXIST)
                break;
        }
    }
    ::close(fd);
    done = done && ::rename(name.constData(), file.constData()) == 0;
    if (!done && !name.isEmpty())
        ::unlink(name.constData());
    return done;
}

bool isTemporaryName(std::string_view name, std::string_view file)
{
    if (name.size() != file.size() + kTemporaryInfix.size() + kRandomLength ||
        !name.starts_with(file) ||
        name.substr(file.size(), kTemporaryInfix.size()) != kTemporaryInfix)
        return false;
    const std::string_view random = name.substr(file.size() + kTemporaryInfix.size());
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

void writeWholeFile(const QString& path, const QByteArray& content)
{
    if (!replaceWith(QFile::encodeName(replacedFile(path)), content))
        throw writeError(path.toStdString());
}

void removeWriteLeftovers(const QString& path)
{
    const QFileInfo file(replacedFile(path));
    const QByteArray fileName = QFile::encodeName(file.fileName());
    DIR* folder = ::opendir(QFile::encodeName(file.absolutePath()).constData());
    if (!folder)
        return;
    const int fd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName(entry->d_name, std::string_view(fileName)))
            continue;
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(folder);
}

}  // namespace vorundix
