#pragma once

#include <QByteArray>

#include <cstddef>
#include <string>
#include <string_view>

namespace vorundix {

// The content of a text file without its leading UTF-8 byte-order marks, which editors on every
// desktop may write.
QByteArray withoutByteOrderMark(const QByteArray& content);
std::string_view skipByteOrderMarks(std::string_view content);

bool isValidUtf8(std::string_view text);

// Text as UTF-8: valid UTF-8 stays as it is; anything else was written in the older program's
// 8-bit code page, Windows-1252, and is converted.
std::string asUtf8(std::string_view text);

// The first `count` characters of UTF-8 text, never cut inside a letter.
std::string_view firstCharacters(std::string_view utf8, size_t count);

}  // namespace vorundix
