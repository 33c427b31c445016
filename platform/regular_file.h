#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/app_error.h"

class QFile;

namespace vorundix {

// A file opened for reading only when it is a regular file. A named pipe, a device or a socket
// put under the name of a file the program reads would hold the thread that opens it until
// someone writes to it; such a file is opened without waiting and refused at once.
class RegularFile {
public:
    explicit RegularFile(const QString& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False when nothing can be found under the name, as with QFile::exists: what callers
    // take for an empty or absent file.
    bool exists() const { return !m_missing; }
    // Why the file is not open, or why reading it failed.
    const QString& errorString() const { return m_errorString; }

    // The whole file, once; nullopt when it is not open or reading fails.
    std::optional<QByteArray> readAll();
    // Gives the open file over to `file`, which reads it unbuffered and closes it; false when
    // there is none.
    bool handTo(QFile& file);

private:
    int m_fd = -1;
    bool m_missing = false;
    QString m_errorString;
};

// "Unable to read PATH": a file the program needs that cannot be read.
AppError readError(const QString& path);

}  // namespace vorundix
