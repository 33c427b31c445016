#pragma once

#include <QByteArray>

namespace vorundix::fuzz {

// What each reader must stand up to: any bytes at all. A check returns normally, reports a
// broken promise with abort(), and leaves crashes to the sanitizers.
void eventsFile(const QByteArray& content);
// Also: a file written from what was read reads back the same.
void iniFile(const QByteArray& content);
void dateText(const QByteArray& content);
void yearFile(const QByteArray& content);

}  // namespace vorundix::fuzz
