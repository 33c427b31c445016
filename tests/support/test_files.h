/*
 * Writes and reads whole test files: a write that fails or comes out short throws, while a file
 * that cannot be opened reads as empty.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace vorundix::test {

inline void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write test file " + path.toStdString());
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file thus reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace vorundix::test
