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

// Written whole and on the disk, with the old file's permissions (a first one gets the usual).
bool writeSynced(int fd, const QByteArray& content, const QByteArray& file)
{
    struct stat old {};
    if (::stat(file.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    QFile out;
    return out.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
           out.write(content) == content.size() && out.flush() && ::fsync(fd) == 0;
}

// A name beside `file` for the unnamed file `fd`; empty when it cannot have one.
QByteArray linkUnnamed(int fd, const QByteArray& file)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = temporaryName(file);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
            0)
            return name;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// A new named file beside `file`: its descriptor, its name in `name`; -1 for none.
int openNamed(const QByteArray& file, QByteArray& name)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray candidate = temporaryName(file);
        const int fd = ::open(candidate.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    return -1;
}

enum class Outcome { Written, Failed, Moved };

// The new file's inode, known before it is put in place.
ino_t inodeOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

Outcome putInPlace(const QByteArray& name, const QByteArray& file,
                   const std::function<bool()>& stillCurrent)
{
    if (stillCurrent && !stillCurrent()) {
        ::unlink(name.constData());
        return Outcome::Moved;
    }
    if (::rename(name.constData(), file.constData()) == 0)
        return Outcome::Written;
    ::unlink(name.constData());
    return Outcome::Failed;
}

// Writes the content into a new temporary file and renames it over `file`. With O_TMPFILE the
// file has no name until it is whole, so only a kill between the link and the rename leaves one.
Outcome replaceWith(const QByteArray& file, const QByteArray& content,
                    const std::function<bool()>& stillCurrent, ino_t& inode)
{
    // a file the user made read-only is not replaced behind their back
    if (::faccessat(AT_FDCWD, file.constData(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0)
        return Outcome::Failed;
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    if (const int unnamed = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        unnamed >= 0) {
        const bool written = writeSynced(unnamed, content, file);
        const QByteArray name = written ? linkUnnamed(unnamed, file) : QByteArray();
        inode = inodeOf(unnamed);
        ::close(unnamed);
        if (!name.isEmpty())
            return putInPlace(name, file, stillCurrent);
        if (!written)
            return Outcome::Failed;
        // written but it could not be named (no /proc): a named file instead
    }
    QByteArray name;
    const int fd = openNamed(file, name);
    if (fd < 0)
        return Outcome::Failed;
    const bool written = writeSynced(fd, content, file);
    inode = inodeOf(fd);
    ::close(fd);
    if (written)
        return putInPlace(name, file, stillCurrent);
    ::unlink(name.constData());
    return Outcome::Failed;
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
    writeWholeFileIf(path, content, {});
}

std::optional<ino_t> writeWholeFileIf(const QString& path, const QByteArray& content,
                                      const std::function<bool()>& stillCurrent)
{
    ino_t inode = 0;
    const Outcome outcome =
        replaceWith(QFile::encodeName(replacedFile(path)), content, stillCurrent, inode);
    if (outcome == Outcome::Failed)
        throw writeError(path.toStdString());
    if (outcome == Outcome::Moved)
        return std::nullopt;
    return inode;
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
