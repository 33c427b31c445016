/*
 * Checks the helpers that write an event's date text. `dayText` pads a day to two digits,
 * `monthNumber` turns a month name into its two-digit number, and `buildDateText` writes one entry
 * in each recurrence kind's form with the given separator, putting "xx" where a kind ignores the
 * month or year.
 */
#include <gtest/gtest.h>

#include "events/event_entry.h"

using namespace vorundix;

namespace {

TEST(EventEntryTest, DerivesDayTextAndMonthNumber)
{
    EXPECT_EQ(dayText("7"), "07");
    EXPECT_EQ(dayText("15"), "15");
    EXPECT_EQ(dayText(""), "");
    EXPECT_EQ(monthNumber("January"), "01");
    EXPECT_EQ(monthNumber("December"), "12");
    EXPECT_EQ(monthNumber(""), "");
}

TEST(EventEntryTest, BuildsTheDateTextOfEachKind)
{
    EventEntry e;
    e.day = "5";
    e.monthName = "December";
    e.year = "2026";
    e.weekday = "Monday";
    const std::pair<RecurrenceKind, std::string> cases[] = {
        {RecurrenceKind::Once, "05-12-2026"},
        {RecurrenceKind::Monthly, "05-xx-xx : Monthly"},
        {RecurrenceKind::Yearly, "05-12-xx : Yearly"},
        {RecurrenceKind::Weekly, "Monday : Weekly"}};
    for (const auto& [kind, text] : cases) {
        e.kind = kind;
        EXPECT_EQ(buildDateText(e, '-'), text);
    }
}

}  // namespace
