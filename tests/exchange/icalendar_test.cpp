// iCalendar both ways: what the export writes, read back by libical and by the import; and
// calendars as other programs write them, with what cannot become a row named.
#include <gtest/gtest.h>

#include <libical/ical.h>

#include "exchange/icalendar_export.h"
#include "events/row_repeat.h"
#include "exchange/icalendar_import.h"
#include "tests/support/qt_printers.h"

using namespace vorundix;

namespace {

// The export dates each repeating row from its first day on or after this one. The weekly Friday
// row starts on Friday 20260313, and "05-xx-xx : Monthly" starts on 20260405 because the 5th of
// March has passed.
const QDate kToday(2026, 3, 10);  // a Tuesday
// Each exported event carries this fixed time as its DTSTAMP, so the output does not depend on the
// clock; the test checks it as 20260310T090000Z.
const QDateTime kStamp(kToday, QTime(9, 0), Qt::UTC);

// Owns the tree that libical parses the text into and frees it when destroyed. The pointers that
// events() returns point into that tree, so they hold only while the Parsed lives.
struct Parsed {
    explicit Parsed(const QByteArray& text) : root(icalparser_parse_string(text.constData())) {}
    ~Parsed() { icalcomponent_free(root); }
    // Walks the root's VEVENT children in file order, restarting from the first on each call. The
    // export writes events in row order, so index i here matches row i.
    std::vector<icalcomponent*> events() const
    {
        std::vector<icalcomponent*> list;
        for (icalcomponent* e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
            list.push_back(e);
        return list;
    }
    icalcomponent* root;
};

// Gives the first property of that kind as libical prints it, or an empty string when there is
// none. A missing TRIGGER or DTSTART therefore compares equal to "".
std::string property(icalcomponent* c, icalproperty_kind kind)
{
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    return p ? icalproperty_get_value_as_string(p) : "";
}

// Gives the RRULE as libical prints it back from its parsed form, so its parts come in libical's
// order, not in the order they were written.
std::string rule(icalcomponent* event)
{
    icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!p)
        return "";
    icalrecurrencetype r = icalproperty_get_rrule(p);
    return icalrecurrencetype_as_string(&r);
}

// Gives the first alarm's trigger and action joined by a space, for example "-P3D DISPLAY". It is
// empty when the event has no alarm, which is how a row with notice 0 exports.
std::string trigger(icalcomponent* event)
{
    icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
    return alarm ? property(alarm, ICAL_TRIGGER_PROPERTY) + " " +
                       property(alarm, ICAL_ACTION_PROPERTY)
                 : "";
}

// A summary this long cannot fit one 75-octet line, so the export has to fold it.
const std::string kLong(300, 'x');

// One row of each date text form. The description with a comma and semicolon tests escaping, the
// notice of 0 tests an event with no alarm, and the repeated last row tests that equal rows still
// get their own UIDs.
std::vector<EventRow> everyKind()
{
    return {{"24-12-2026", "0", "Christmas Eve, Dinner; café", "N"},
            {"Friday : Weekly", "3", "swim", "N"},
            {"05-xx-xx : Monthly", "364", "rent", "N"},
            {"08-03-xx : Yearly", "3", "Frühlingsfest " + kLong, "N"},
            {"20-xx-xx : Monthly", "0", "after today", "N"},
            {"Friday : Weekly", "3", "swim", "N"}};  // the same event twice
}

TEST(IcalendarExportTest, ReadBackByLibical)
{
    const CalendarExport exported = exportCalendar(everyKind(), kToday, kStamp);
    EXPECT_EQ(exported.written, 6);
    // Splitting on LF leaves the CR at the end of each line. It also leaves an empty piece after
    // the final LF, which the loop skips.
    for (const QByteArray& line : exported.text.split('\n')) {
        if (line.isEmpty())
            continue;
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        EXPECT_LE(line.size(), 76) << line.toStdString();  // 75 octets and the CR
    }
    // A one-off date becomes an all-day start on that same date.
    EXPECT_TRUE(exported.text.contains("DTSTART;VALUE=DATE:20261224\r\n"));

    const Parsed parsed(exported.text);
    ASSERT_EQ(icalcomponent_isa(parsed.root), ICAL_VCALENDAR_COMPONENT);
    const auto events = parsed.events();
    ASSERT_EQ(events.size(), 6u);
    struct Expected {
        std::string start, rule, trigger;
    };
    // Starts follow the rule at the top: "20-xx-xx" gives 20260320, and 8 March gives 20270308
    // because 8 March 2026 is before today.
    const Expected expected[] = {
        {"20261224", "", ""},
        {"20260313", "FREQ=WEEKLY;BYDAY=FR", "-P3D DISPLAY"},
        {"20260405", "FREQ=MONTHLY;BYMONTHDAY=5", "-P364D DISPLAY"},         // the 5th has passed
        {"20270308", "FREQ=YEARLY;BYMONTHDAY=8;BYMONTH=3", "-P3D DISPLAY"},  // libical's order
        {"20260320", "FREQ=MONTHLY;BYMONTHDAY=20", ""},
        {"20260313", "FREQ=WEEKLY;BYDAY=FR", "-P3D DISPLAY"},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icalcomponent_get_summary(events[i]), everyKind()[i].description);
        EXPECT_EQ(property(events[i], ICAL_DTSTART_PROPERTY), expected[i].start);
        EXPECT_EQ(rule(events[i]), expected[i].rule);
        EXPECT_EQ(trigger(events[i]), expected[i].trigger);
        EXPECT_EQ(property(events[i], ICAL_DTSTAMP_PROPERTY), "20260310T090000Z");
    }
    // Rows 1 and 5 are identical, yet each gets its own UID.
    EXPECT_NE(property(events[1], ICAL_UID_PROPERTY), property(events[5], ICAL_UID_PROPERTY));
}

// Exporting 40 days later moves the start dates but must keep every UID. The hand-edited row
// cannot be read, so it is named by its description in unread.
TEST(IcalendarExportTest, UidsStayForAnUnchangedListAndUnreadableRowsAreNamed)
{
    std::vector<EventRow> rows = everyKind();
    rows.push_back({"hand-edited", "0", "broken", "N"});
    const CalendarExport first = exportCalendar(rows, kToday, kStamp);
    const CalendarExport later = exportCalendar(rows, kToday.addDays(40), kStamp.addDays(40));
    const Parsed a(first.text), b(later.text);
    ASSERT_EQ(a.events().size(), b.events().size());
    for (size_t i = 0; i < a.events().size(); ++i)
        EXPECT_EQ(property(a.events()[i], ICAL_UID_PROPERTY),
                  property(b.events()[i], ICAL_UID_PROPERTY));
    EXPECT_EQ(first.unread, std::vector<std::string>{"broken"});
}

TEST(IcalendarImportTest, WhatTheExportWritesComesBackAsTheSameEntries)
{
    // A round trip: buildDateText with '-' rebuilds each row's date text from its entry, duplicate
    // included.
    const CalendarImport imported = readCalendar(exportCalendar(everyKind(), kToday, kStamp).text);
    ASSERT_FALSE(imported.error);
    EXPECT_TRUE(imported.skipped.empty());
    ASSERT_EQ(imported.events.size(), 6u);
    std::vector<EventRow> rows;
    for (const EventEntry& e : imported.events)
        rows.push_back({buildDateText(e, '-'), e.notice, e.description, "N"});
    EXPECT_EQ(rows, everyKind());
}

// As web calendar programs write them: time zones, folded and escaped lines, timed events,
// rules a row cannot hold, and a to-do.
const char kWebCalendar[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Web Calendar//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "END:STANDARD\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;TZID=Europe/Berlin:20260415T120000\r\n"
    "SUMMARY:Dinner\\, drinks\\; and a very long summary that the calendar program folded o\r\n"
    " ver two lines\r\n"
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-P9D\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT36H\r\nEND:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20260601T100000Z\r\nSUMMARY:Call\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=WEEKLY\r\n"
    "SUMMARY:Team\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-P2W\r\n"
    "END:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20260715\r\nRRULE:FREQ=YEARLY\r\n"
    "SUMMARY:Anna's birthday\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;VALUE=DATE:20260310\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=12\r\n"
    "SUMMARY:Pay\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:f\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n"
    "SUMMARY:Bins\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:g\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n"
    "SUMMARY:Gym\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:h\r\nDTSTART;VALUE=DATE:20260331\r\nRRULE:FREQ=MONTHLY\r\n"
    "SUMMARY:Month end\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:i\r\nDTSTART;VALUE=DATE:20280229\r\nRRULE:FREQ=YEARLY\r\n"
    "SUMMARY:Leap\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:j\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
    "SUMMARY:Course\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:k\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=DAILY\r\n"
    "SUMMARY:Pills\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:l\r\nDTSTART;VALUE=DATE:20260305\r\nRRULE:FREQ=WEEKLY\r\n"
    "EXDATE;VALUE=DATE:20260312\r\nSUMMARY:Choir\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:m\r\nSUMMARY:No date\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:n\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n";

// Of the calendar's items, the timezone block is not an event, and each VEVENT either becomes a
// row or is skipped with a reason, in the calendar's order.
TEST(IcalendarImportTest, AWebCalendarGivesWhatRowsCanHoldAndNamesTheRest)
{
    const CalendarImport imported = readCalendar(kWebCalendar);
    ASSERT_FALSE(imported.error);
    std::vector<EventRow> rows;
    for (const EventEntry& e : imported.events)  // as stored on the day before the list's first
        rows.push_back(entryRow(e, QDate(2026, 3, 1), '/'));
    // Dinner's display alarm of 36 hours comes to 2 days; its audio alarm of 9 days is not used.
    // Team's two weeks become 6, the most a weekly row allows. Bins has no BYDAY, so it takes
    // Monday from its start of 20260302.
    const std::vector<EventRow> expected = {
        {"15/04/2026", "2",
         "Dinner, drinks; and a very long summary that the calendar program folded over two lines",
         "N"},  // 36 hours before: 2 days; the audio alarm is not the display alarm
        {"01/06/2026", "0", "Call", "N"},
        {"Monday : Weekly", "6", "Team", "N"},  // two weeks held to the weekly most
        {"15/07/xx : Yearly", "0", "Anna's birthday", "N"},
        {"12/xx/xx : Monthly", "0", "Pay", "N"},
        {"Monday : Weekly", "0", "Bins", "N", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;DTSTART=20260302"},
    };
    EXPECT_EQ(rows, expected);
    // Turns the skipped events into pairs so the whole list is compared at once.
    std::vector<std::pair<std::string, std::string>> skipped;
    for (const SkippedEvent& s : imported.skipped)
        skipped.push_back({s.summary, s.reason});
    const std::vector<std::pair<std::string, std::string>> expectedSkipped = {
        {"Gym", "it repeats on several weekdays"},
        {"Month end",
         "Some months have less than 31, 30 or 29 days. Days later than the 28th can not repeat "
         "monthly."},
        {"Leap",
         "February has only 28 days in a normal year so days later than the 28th can not "
         "repeat yearly."},
        {"Course", "it repeats a set number of times"},
        {"Pills", "it repeats every day"},
        {"Choir", "it has added or left-out dates"},
        {"No date", "it has no start date"},
        {"Buy milk", "it is a to-do, not an event"},
    };
    EXPECT_EQ(skipped, expectedSkipped);
    // Keys are places among the imported events: Dinner is 0, Call is 1 and Team is 2. The value
    // is the 14 days Team asked for before it was cut to 6.
    EXPECT_EQ(imported.askedNotice, (std::map<size_t, int>{{2, 14}}));  // "Team"
}

// What calendar programs write that was misread: a yearly rule with a day but no month is that
// day of every month; a moved occurrence and a cancelled event are no reminders of their own;
// a start date that does not exist says so.
TEST(IcalendarImportTest, MonthDaysOfYearlyRulesMovedOccurrencesCancelledEventsAndFalseDates)
{
    // None of these four events may come in as a reminder except the meter reading.
    const CalendarImport imported = readCalendar(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20260115\r\n"
        "RRULE:FREQ=YEARLY;BYMONTHDAY=15\r\nSUMMARY:Meter reading\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20260120\r\n"
        "RECURRENCE-ID;VALUE=DATE:20260119\r\nSUMMARY:Team, moved\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20260301\r\nSTATUS:CANCELLED\r\n"
        "SUMMARY:Concert\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20270230\r\nSUMMARY:Never\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n");
    ASSERT_FALSE(imported.error);
    ASSERT_EQ(imported.events.size(), 1u);
    // A yearly rule with BYMONTHDAY and no BYMONTH repeats every month, so it becomes a monthly
    // row.
    EXPECT_EQ(buildDateText(imported.events[0], '-'), "15-xx-xx : Monthly");
    std::vector<std::pair<std::string, std::string>> skipped;
    for (const SkippedEvent& s : imported.skipped)
        skipped.push_back({s.summary, s.reason});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Team, moved", "it changes one occurrence of another event"},
        {"Concert", "it was cancelled"},
        {"Never", "its start date is not a real date"},
    };
    EXPECT_EQ(skipped, expected);
}

// One VEVENT of `lines` with a display alarm of `trigger`.
std::string withAlarm(const std::string& lines, const std::string& trigger)
{
    return "BEGIN:VEVENT\r\n" + lines + "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n" +
           trigger + "\r\nEND:VALARM\r\nEND:VEVENT\r\n";
}

// `events` must already end each line with CRLF, as withAlarm does.
QByteArray calendarOf(const std::string& events)
{
    return QByteArray::fromStdString("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n" +
                                     events + "END:VCALENDAR\r\n");
}

// An alarm set from the end counts back from the end: DTEND, the start and DURATION, or for an
// all-day start without either the next day.
TEST(IcalendarImportTest, AnAlarmFromTheEndCountsBackFromTheEnd)
{
    struct Case {
        std::string lines, trigger, notice;
    };
    // The notice is counted in whole days before the start. An all-day 15 April with no end ends
    // on 16 April, and 3 days back gives 13 April, a notice of 2. With DTEND of 18 April, 5 days
    // back also gives 13 April. The timed event ends 17 April at 10:00, and 3 days back is 14
    // April, a notice of 1. RELATED=START ignores the end, giving 3.
    const Case cases[] = {
        {"DTSTART;VALUE=DATE:20260415", "TRIGGER;RELATED=END:-P3D", "2"},
        {"DTSTART;VALUE=DATE:20260415\r\nDTEND;VALUE=DATE:20260418", "TRIGGER;RELATED=END:-P5D",
         "2"},
        {"DTSTART;VALUE=DATE:20260415\r\nDURATION:P2D", "TRIGGER;RELATED=END:-P4D", "2"},
        {"DTSTART:20260415T100000Z\r\nDTEND:20260417T100000Z", "TRIGGER;RELATED=END:-P3D", "1"},
        {"DTSTART:20260415T100000Z", "TRIGGER;RELATED=END:-PT36H", "2"},   // ends as it starts
        {"DTSTART;VALUE=DATE:20260415", "TRIGGER;RELATED=END:PT1H", "0"},  // after the end
        {"DTSTART;VALUE=DATE:20260415\r\nDTEND;VALUE=DATE:20260418", "TRIGGER;RELATED=START:-P3D",
         "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines + " " + c.trigger);
        const CalendarImport imported =
            readCalendar(calendarOf(withAlarm("UID:a\r\nSUMMARY:x\r\n" + c.lines, c.trigger)));
        ASSERT_EQ(imported.events.size(), 1u);
        EXPECT_EQ(imported.events[0].notice, c.notice);
    }
}

// More notice than a row may have is cut to the most, and the days asked for are kept, by the
// event's place among the events, for the report.
TEST(IcalendarImportTest, NoticeOverTheMostIsCutAndWhatWasAskedIsKept)
{
    // The to-do is skipped, so the places in askedNotice count only events: Year is 0, More is 1,
    // Week is 2 and Gym is 3.
    const CalendarImport imported = readCalendar(calendarOf(
        "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n" +
        withAlarm("UID:a\r\nDTSTART;VALUE=DATE:20270101\r\nSUMMARY:Year", "TRIGGER:-P364D") +
        withAlarm("UID:b\r\nDTSTART;VALUE=DATE:20270101\r\nSUMMARY:More", "TRIGGER:-P400D") +
        withAlarm("UID:c\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Week",
                  "TRIGGER:-P6D") +
        withAlarm("UID:d\r\nDTSTART;VALUE=DATE:20260302\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Gym",
                  "TRIGGER;RELATED=END:-P10D")));
    std::vector<std::string> notices;
    for (const EventEntry& e : imported.events)
        notices.push_back(e.notice);
    // Year asks for exactly 364, the most, so nothing is cut and it has no entry. Gym is counted
    // from its end of 3 March, the day after its all-day start, and 10 days back asks for 9. That
    // is cut to the weekly 6.
    EXPECT_EQ(notices, (std::vector<std::string>{"364", "364", "6", "6"}));
    EXPECT_EQ(imported.askedNotice, (std::map<size_t, int>{{1, 400}, {3, 9}}));
}

// Each of these texts gives an error and no events, including a lone VEVENT with no calendar
// around it.
TEST(IcalendarImportTest, BrokenFiles)
{
    for (const char* text :
         {"", "hello", "BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n", "\x00\xff\xfe garbage"}) {
        SCOPED_TRACE(text);
        const CalendarImport imported = readCalendar(QByteArray(text));
        EXPECT_TRUE(imported.error);
        EXPECT_TRUE(imported.events.empty());
    }
    // Cut off part-way: damaged, so nothing of it comes in.
    const QByteArray cut = QByteArray(kWebCalendar).left(QByteArray(kWebCalendar).indexOf("UID:c"));
    const CalendarImport partial = readCalendar(cut);
    EXPECT_EQ(partial.error,
              "This iCalendar file is damaged or cut off: its calendar does not end "
              "(END:VCALENDAR).");
    EXPECT_TRUE(partial.events.empty());
}

}  // namespace
