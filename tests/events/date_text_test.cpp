/*
 * Checks how event date texts and integer texts are read. `classifyDateText` splits a date text
 * into a recurrence kind, a weekday number and day, month and year parts taken by position.
 * `parseIntegerText` and `parseNoticeText` turn text into an int, and failures are thrown as
 * AppError with the text quoted.
 */
#include <gtest/gtest.h>

#include "events/date_text.h"
#include "platform/app_error.h"

using namespace vorundix;

namespace {

// The weekday runs from 1 for Sunday to 7 for Saturday, and is 0 for any kind other than Weekly.
struct ClassifyCase {
    std::string text;
    RecurrenceKind kind;
    int weekday;
    std::string day, month, year;
};

class ClassifyDateTextTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyDateTextTest, ReadsKindAndPartsByPosition)
{
    const ClassifyCase& c = GetParam();
    const DateTextParts parts = classifyDateText(c.text);
    EXPECT_EQ(parts.kind, c.kind) << c.text;
    EXPECT_EQ(parts.weekday, c.weekday) << c.text;
    EXPECT_EQ(parts.dayText, c.day) << c.text;
    EXPECT_EQ(parts.monthText, c.month) << c.text;
    EXPECT_EQ(parts.yearText, c.year) << c.text;
}

// The table shows the parts taken by character position: the day from 0–1, the month from 3–4 and
// the year as up to four characters from 6. So "monday : Weekly" gives "mo", "da" and " : W", and
// "05-xx-xx : Monthly" gives a year of "xx :".
INSTANTIATE_TEST_SUITE_P(
    Table, ClassifyDateTextTest,
    ::testing::Values(
        ClassifyCase{"Sunday : Weekly", RecurrenceKind::Weekly, 1, "", "", ""},
        ClassifyCase{"Monday : Weekly", RecurrenceKind::Weekly, 2, "", "", ""},
        ClassifyCase{"Tuesday : Weekly", RecurrenceKind::Weekly, 3, "", "", ""},
        ClassifyCase{"Wednesday : Weekly", RecurrenceKind::Weekly, 4, "", "", ""},
        ClassifyCase{"Thursday : Weekly", RecurrenceKind::Weekly, 5, "", "", ""},
        ClassifyCase{"Friday : Weekly", RecurrenceKind::Weekly, 6, "", "", ""},
        ClassifyCase{"Saturday : Weekly", RecurrenceKind::Weekly, 7, "", "", ""},
        // only the first two letters count, case-sensitively
        ClassifyCase{"Mo", RecurrenceKind::Weekly, 2, "", "", ""},
        ClassifyCase{"monday : Weekly", RecurrenceKind::Once, 0, "mo", "da", " : W"},
        ClassifyCase{"05/12/2026", RecurrenceKind::Once, 0, "05", "12", "2026"},
        ClassifyCase{"05-12-2026", RecurrenceKind::Once, 0, "05", "12", "2026"},
        ClassifyCase{"05.12.2026", RecurrenceKind::Once, 0, "05", "12", "2026"},
        ClassifyCase{"05-xx-xx : Monthly", RecurrenceKind::Monthly, 0, "05", "xx", "xx :"},
        ClassifyCase{"25-12-xx : Yearly", RecurrenceKind::Yearly, 0, "25", "12", "xx :"},
        ClassifyCase{"25/12/xx : Yearly", RecurrenceKind::Yearly, 0, "25", "12", "xx :"},
        // month "xx" with a real year is never written; it reads as Once
        ClassifyCase{"05-xx-2026", RecurrenceKind::Once, 0, "05", "xx", "2026"},
        ClassifyCase{"05-12", RecurrenceKind::Once, 0, "05", "12", ""},
        ClassifyCase{"5", RecurrenceKind::Once, 0, "5", "", ""},
        ClassifyCase{"", RecurrenceKind::Once, 0, "", "", ""},
        ClassifyCase{"//", RecurrenceKind::Once, 0, "//", "", ""}));

// Leading spaces and a sign are accepted, and "0x" or "$" marks hexadecimal.
TEST(IntegerTextTest, ReadsDecimalAndHexadecimal)
{
    const std::pair<std::string, int> cases[] = {
        {"0", 0},
        {"05", 5},
        {"364", 364},
        {"-3", -3},
        {"+7", 7},
        {"0x1F", 31},
        {"$10", 16},
        {" 12", 12},
        {"2147483647", 2147483647},
        // hexadecimal is a 32-bit pattern, as the older program read it
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"0x7FFFFFFF", INT32_MAX},
        {"$00000010", 16}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseIntegerText(text), value) << text;
}

// A trailing space, a decimal beyond INT32_MAX and hexadecimal longer than eight digits are all
// refused, and each message quotes the text in one fixed pattern.
TEST(IntegerTextTest, RefusesWhatIsNoIntegerWithTheText)
{
    for (const std::string text :
         {"", "xx", "1a", "12 ", "--5", "0x", "2147483648", "1.5", "$100000000"}) {
        try {
            parseIntegerText(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

// Unlike `parseIntegerText`, which refuses "", an empty notice reads as 0.
TEST(IntegerTextTest, EmptyNoticeCountsAsZero)
{
    EXPECT_EQ(parseNoticeText(""), 0);
    EXPECT_EQ(parseNoticeText("6"), 6);
    EXPECT_THROW(parseNoticeText("six"), AppError);
}

}  // namespace
