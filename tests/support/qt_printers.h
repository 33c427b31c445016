/*
 * Prints Qt strings, byte arrays and string lists in quotes, so that Google Test failure messages
 * show their text.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable Qt values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    // Every item, the last as well, is followed by a comma and a space.
    for (const QString& s : list) {
        PrintTo(s, os);
        *os << ", ";
    }
    *os << '}';
}
