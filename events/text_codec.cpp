/*
 * Reads text files that may be UTF-8 or Windows-1252. Leading byte-order marks are stripped, and a
 * strict validator decides whether the bytes are already UTF-8. Otherwise every byte is decoded
 * through the code page and re-encoded as UTF-8. firstCharacters then cuts UTF-8 text on character
 * boundaries.
 */
#include "events/text_codec.h"

#include <array>
#include <cstdint>

namespace vorundix {

namespace {

// Windows-1252 0x80..0x9F; the five holes keep their C1 code points, as Windows maps them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes at most are needed, as every decoded code-page character is below 0x10000.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `at`, or 0.
size_t sequenceLength(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, min = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, min = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, min = 0x10000;
    else
        return 0;
    if (at + length > text.size())
        return 0;
    // Keeps the lead byte's payload bits: 5 for two bytes, 4 for three, 3 for four.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(byte(at + i)))
            return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    // Rejects overlong forms (E0 80 80 decodes below 0x800), values past 0x10FFFF and surrogate
    // halves.
    return c < min || c > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string_view skipByteOrderMarks(std::string_view content)
{
    // all of them: a mark left behind would be taken for text, and then dropped by the next
    // reading of the file saved from it
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    while (content.substr(0, kMark.size()) == kMark)
        content.remove_prefix(kMark.size());
    return content;
}

QByteArray withoutByteOrderMark(const QByteArray& content)
{
    const std::string_view all(content.constData(), size_t(content.size()));
    // Offset by the bytes of all the marks removed, three per mark.
    return content.mid(qsizetype(all.size() - skipByteOrderMarks(all).size()));
}

bool isValidUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = sequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string asUtf8(std::string_view text)
{
    if (isValidUtf8(text))
        return std::string(text);
    const auto decoded = [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes 0xA0 and up keep their value as the code point, as Windows-1252 does.
        return c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : char32_t(c);
    };
    size_t length = 0;  // exactly, so a large file costs no more than it must
    for (const char ch : text) {
        const char32_t c = decoded(ch);
        // 0x80 maps to U+20AC and takes three bytes; 0xE9 takes two.
        length += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }
    std::string out;
    out.reserve(length);
    for (const char ch : text)
        appendUtf8(out, decoded(ch));
    return out;
}

std::string_view firstCharacters(std::string_view utf8, size_t count)
{
    size_t at = 0;
    for (size_t seen = 0; at < utf8.size(); ++at) {
        // Counts lead bytes only and stops at the one starting character count+1, so count 0 gives
        // empty text and a shorter text is returned whole.
        if (!isContinuation(static_cast<unsigned char>(utf8[at])) && seen++ == count)
            break;
    }
    return utf8.substr(0, at);
}

}  // namespace vorundix
