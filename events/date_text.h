#pragma once

#include <QChar>
#include <QDate>

#include <optional>
#include <string>
#include <string_view>

namespace vorundix {

enum class RecurrenceKind { Once, Weekly, Monthly, Yearly };

// What a DateText says, read by character position so that rows written under any locale's
// separator read alike.
struct DateTextParts {
    RecurrenceKind kind = RecurrenceKind::Once;
    int weekday = 0;        // Weekly: 1 = Sunday .. 7 = Saturday
    std::string dayText;    // characters 1-2
    std::string monthText;  // characters 4-5, "xx" for Monthly
    std::string yearText;   // characters 7-10, "xx :" for Monthly and Yearly
};

DateTextParts classifyDateText(const std::string& dateText);

// The separator rows are written with: the locale's, or "/" where that is not one byte, since
// rows are read by byte position.
char rowDateSeparator(QChar localeSeparator);
// The separator a row's date text was written with; "/" for a weekly one, which has none.
char dateTextSeparator(const std::string& dateText);
// A Once event's date text: "08/03/2026" with "/".
std::string onceDateText(QDate date, char separator);

// A signed 32-bit integer in decimal, or hexadecimal after "0x" or "$" (up to eight digits, a
// 32-bit pattern: "$FFFFFFFF" is -1); leading blanks are allowed, nothing after the digits.
std::optional<int> parseInt32(std::string_view text);

// Decimal (or "0x"/"$" hexadecimal) integer text; anything else throws
// "'%s' is not a valid integer value".
int parseIntegerText(const std::string& text);
// Days of notice: an empty text counts as 0.
int parseNoticeText(const std::string& text);
// A day, month or year part of a stored date: an integer text of 0..65535, else the integer
// error or "Range check error".
int readDatePart(const std::string& text);

}  // namespace vorundix
