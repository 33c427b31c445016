/*
 * Reads and writes an event's stored date text by fixed character positions, and parses the
 * integer texts stored beside it. classifyDateText decides the recurrence kind from the first two
 * characters and from the slices at 0, 3 and 6. dateTextSeparator uses that result to find the
 * separator. The integer readers build on parseInt32 and turn its empty result into thrown errors.
 */
#include "events/date_text.h"

#include <cstdio>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/app_error.h"

namespace vorundix {

namespace {

std::string part(const std::string& text, size_t from, size_t length)
{
    // A start past the end gives an empty text rather than letting substr throw, so a short date
    // text still classifies without error.
    return from < text.size() ? text.substr(from, length) : std::string();
}

int weekdayOf(std::string_view prefix)
{
    static constexpr std::array<std::string_view, 7> kPrefixes = {"Su", "Mo", "Tu", "We",
                                                                  "Th", "Fr", "Sa"};
    for (size_t i = 0; i < kPrefixes.size(); ++i) {
        if (prefix == kPrefixes[i])
            return int(i) + 1;
    }
    return 0;
}

}  // namespace

DateTextParts classifyDateText(const std::string& dateText)
{
    DateTextParts parts;
    // "Monday : Weekly" gives "Mo", which is weekday 2. A date text that starts with digits never
    // matches, so it goes on to the positional reading.
    if (const int weekday = weekdayOf(part(dateText, 0, 2))) {
        parts.kind = RecurrenceKind::Weekly;
        parts.weekday = weekday;
        return parts;
    }
    parts.dayText = part(dateText, 0, 2);
    parts.monthText = part(dateText, 3, 2);
    parts.yearText = part(dateText, 6, 4);
    // "08/xx/xx : Monthly" gives month "xx", so Monthly; "08/03/xx : Yearly" gives Yearly;
    // "08/03/2026" stays Once.
    if (parts.yearText == "xx :")
        parts.kind = parts.monthText == "xx" ? RecurrenceKind::Monthly : RecurrenceKind::Yearly;
    return parts;
}

std::optional<int> parseInt32(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (s.size() > 1 && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    // This also refuses a second sign or a blank after the sign; otherwise from_chars would accept
    // the "-5" left over from "--5".
    if (s.empty() || !std::isxdigit(static_cast<unsigned char>(s.front())))
        return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (base == 16) {
        // hexadecimal is a 32-bit pattern, as the older program read it: $FFFFFFFF is -1
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
        // "$FFFFFFFF" reads as 4294967295 and becomes -1 here, before the sign is applied.
        value = int32_t(uint32_t(value));
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

int parseIntegerText(const std::string& text)
{
    if (const auto value = parseInt32(text))
        return *value;
    throw invalidIntegerError(text);
}

int parseNoticeText(const std::string& text) { return text.empty() ? 0 : parseIntegerText(text); }

int readDatePart(const std::string& text)
{
    const int value = parseIntegerText(text);
    if (value < 0 || value > 65535)
        throw rangeCheckError();
    return value;
}

char rowDateSeparator(QChar localeSeparator)
{
    const char16_t s = localeSeparator.unicode();
    // A NUL or any non-ASCII separator falls back to "/".
    return s > 0 && s < 128 ? char(s) : '/';
}

char dateTextSeparator(const std::string& dateText)
{
    constexpr size_t kAt = 2;  // "08/03/2026", "08/xx/xx : Monthly"
    const bool weekly = classifyDateText(dateText).kind == RecurrenceKind::Weekly;
    // A text of two characters or fewer also gives "/".
    return !weekly && dateText.size() > kAt ? dateText[kAt] : '/';
}

std::string onceDateText(QDate date, char separator)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", date.day(), separator, date.month(),
                  separator, date.year());
    return text;
}

}  // namespace vorundix
