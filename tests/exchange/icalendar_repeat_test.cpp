// Rules finer than the four kinds, and a yearly event's first year, through iCalendar: the
// export read back by the import and by another calendar library; rules other programs write,
// kept or named with what a row can hold.
#include <gtest/gtest.h>

#include <ctime>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "events/repeat_rule.h"
#include "events/repeat_text.h"
#include "events/row_repeat.h"
#include "exchange/icalendar_export.h"
#include "exchange/icalendar_import.h"
#include "tests/support/qt_printers.h"

using namespace vorundix;

namespace {

const QDate kToday(2026, 3, 10);  // a Tuesday
const QDateTime kStamp(kToday, QTime(9, 0), Qt::UTC);
constexpr char kSeparator = '-';

struct RuleRow {
    const char* rule;
    const char* notice;
    const char* description;
};

// Every kind of rule, with and without an end, one of them ended before today.
const RuleRow kRuleRows[] = {
    {"FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218", "3", "Bins"},
    {"FREQ=WEEKLY;INTERVAL=52;BYDAY=SU;DTSTART=20250105", "0", "Clean the gutters"},
    {"FREQ=WEEKLY;INTERVAL=3;BYDAY=MO;UNTIL=20270630;DTSTART=20260302", "1", "Physio"},
    {"FREQ=WEEKLY;BYDAY=WE;UNTIL=20261028;DTSTART=20260311", "0", "Course"},
    {"FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=15;DTSTART=20260115", "10", "Quarterly report"},
    {"FREQ=MONTHLY;BYMONTHDAY=28;UNTIL=20261231;DTSTART=20260328", "2", "Loan"},
    {"FREQ=MONTHLY;BYDAY=2TU;DTSTART=20270112", "0", "Club"},
    {"FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR;UNTIL=20280101;DTSTART=20260327", "5", "Board"},
    {"FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20260331", "0", "Month end"},
    {"FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=-1;UNTIL=20270630;DTSTART=20260131", "0", "VAT"},
    {"FREQ=MONTHLY;INTERVAL=12;BYDAY=4TH;DTSTART=20261126", "30", "Thanksgiving"},
    {"FREQ=MONTHLY;BYDAY=1MO;UNTIL=20260131;DTSTART=20250106", "0", "Old meeting"},
};

// The rows as the Events Manager stores them: the rule beside its nearest date text.
std::vector<EventRow> ruleRows()
{
    std::vector<EventRow> rows;
    for (const RuleRow& r : kRuleRows) {
        const RepeatRule rule = RepeatRule::parse(r.rule).value();
        rows.push_back(
            {nearestDateText(rule, kToday, kSeparator), r.notice, r.description, "N", rule.text()});
    }
    return rows;
}

std::vector<EventRow> repeatRows()
{
    std::vector<EventRow> rows = ruleRows();
    rows.push_back({"08-03-xx : Yearly", "3", "Wedding", "N", "", "1986"});
    rows.push_back({"15-07-xx : Yearly", "0", "Anna's birthday", "N", "", "1990 birthday"});
    return rows;
}

TEST(IcalendarRepeatTest, ExportedRulesAndFirstYearsComeBackAsTheSameRows)
{
    const std::vector<EventRow> rows = repeatRows();
    const CalendarExport exported = exportCalendar(rows, kToday, kStamp);
    // The rule starts on its anchor, and ends on a date as its start is one.
    for (const char* line :
         {"DTSTART;VALUE=DATE:20261218\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=FR\r\n",
          "DTSTART;VALUE=DATE:20260131\r\n"
          "RRULE:FREQ=MONTHLY;UNTIL=20270630;INTERVAL=3;BYMONTHDAY=-1\r\n",
          "RRULE:FREQ=MONTHLY;BYDAY=2TU\r\n",
          "RRULE:FREQ=MONTHLY;UNTIL=20280101;INTERVAL=2;BYDAY=-1FR\r\n",
          "X-VORUNDIX-SINCE:1986\r\n", "X-VORUNDIX-SINCE:1990\r\nX-VORUNDIX-BIRTHDAY:TRUE\r\n"})
        EXPECT_TRUE(exported.text.contains(line)) << line;

    const CalendarImport imported = readCalendar(exported.text);
    EXPECT_TRUE(imported.skipped.empty());
    std::vector<EventRow> back;
    for (const EventEntry& e : imported.events)
        back.push_back(entryRow(e, kToday, kSeparator));
    EXPECT_EQ(back, rows);
}

// A row a calendar server knows goes out and comes back under that identity.
TEST(IcalendarRepeatTest, ARowsServerIdentityIsItsUid)
{
    std::vector<EventRow> rows = repeatRows();
    rows[0].syncId = "7c1e0f7e-server-known";
    const CalendarImport imported = readCalendar(exportCalendar(rows, kToday, kStamp).text);
    ASSERT_EQ(imported.uids.size(), rows.size());
    EXPECT_EQ(imported.uids[0], "7c1e0f7e-server-known");
    EXPECT_NE(imported.uids[1], "");
    EXPECT_EQ(imported.uids[1], readCalendar(exportCalendar(rows, kToday, kStamp).text).uids[1]);
}

// The rules calendar programs write: kept where a row can hold them, a plain row where the date
// text says it all, and otherwise named with what was asked and what a row can hold.
TEST(IcalendarRepeatTest, ImportedRulesAreKeptOrNamed)
{
    struct Case {
        std::string start, rrule, rule, reason;
    };
    const Case cases[] = {
        {"20260302", "FREQ=WEEKLY", "", ""},  // plain: no rule of its own
        {"20260302", "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=28", "", ""},
        {"20260302", "FREQ=WEEKLY;INTERVAL=2", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;DTSTART=20260302",
         ""},
        {"20260302", "FREQ=WEEKLY;INTERVAL=52;BYDAY=FR",
         "FREQ=WEEKLY;INTERVAL=52;BYDAY=FR;DTSTART=20260306", ""},
        {"20260302", "FREQ=WEEKLY;UNTIL=20260630",
         "FREQ=WEEKLY;BYDAY=MO;UNTIL=20260630;DTSTART=20260302", ""},
        {"20260302", "FREQ=WEEKLY;BYDAY=TU;UNTIL=20260630T120000Z",
         "FREQ=WEEKLY;BYDAY=TU;UNTIL=20260630;DTSTART=20260303", ""},
        {"20260115", "FREQ=MONTHLY;INTERVAL=3",
         "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=15;DTSTART=20260115", ""},
        {"20260101", "FREQ=MONTHLY;INTERVAL=12;BYMONTHDAY=28",
         "FREQ=MONTHLY;INTERVAL=12;BYMONTHDAY=28;DTSTART=20260128", ""},
        {"20260310", "FREQ=MONTHLY;BYMONTHDAY=-1", "FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20260331",
         ""},
        {"20260310", "FREQ=YEARLY;BYMONTHDAY=-1", "FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20260331",
         ""},
        {"20270101", "FREQ=MONTHLY;BYDAY=2TU", "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20270112", ""},
        {"20260301", "FREQ=MONTHLY;INTERVAL=6;BYDAY=4SU;UNTIL=20291231",
         "FREQ=MONTHLY;INTERVAL=6;BYDAY=4SU;UNTIL=20291231;DTSTART=20260322", ""},
        {"20260301", "FREQ=MONTHLY;BYDAY=-1FR", "FREQ=MONTHLY;BYDAY=-1FR;DTSTART=20260327", ""},
        // intervals count from the start's own week or month; a day before the start is not one
        {"20260307", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR",
         "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20260320", ""},
        {"20260120", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=5",
         "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=5;DTSTART=20260305", ""},
        // every week or month from a start still to come: the start is kept
        {"20270605", "FREQ=MONTHLY;BYMONTHDAY=5", "FREQ=MONTHLY;BYMONTHDAY=5;DTSTART=20270605", ""},
        {"20270604", "FREQ=WEEKLY;BYDAY=FR", "FREQ=WEEKLY;BYDAY=FR;DTSTART=20270604", ""},
        {"20260302", "FREQ=WEEKLY;COUNT=4", "", "it repeats a set number of times"},
        {"20260302", "FREQ=WEEKLY;INTERVAL=53", "",
         "it repeats every 53 weeks; a row repeats at most every 52 weeks"},
        {"20260302", "FREQ=MONTHLY;INTERVAL=13", "",
         "it repeats every 13 months; a row repeats at most every 12 months"},
        {"20260302", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE", "", "it repeats on several weekdays"},
        {"20260302", "FREQ=WEEKLY;UNTIL=20260101", "", "its rule ends before its first date"},
        {"20260302", "FREQ=MONTHLY;BYDAY=5TU", "",
         "it repeats on the 5th Tuesday of the month; a row can repeat on the 1st to 4th or the "
         "last Tuesday"},
        {"20260302", "FREQ=MONTHLY;BYDAY=-2FR", "",
         "it repeats on the 2nd last Friday of the month; a row can repeat on the 1st to 4th or "
         "the last Friday"},
        {"20260302", "FREQ=MONTHLY;BYDAY=TU", "",
         "it repeats on every Tuesday of the month; a row can repeat on the 1st to 4th or the "
         "last Tuesday"},
        {"20260302", "FREQ=MONTHLY;BYDAY=1MO,3MO", "",
         "it repeats on several weekdays of the month"},
        {"20260302", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "",
         "it repeats on one of several weekdays of the month"},
        // as Outlook writes "the 2nd Tuesday" and "the last Friday"
        {"20270101", "FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2", "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20270112",
         ""},
        {"20260301", "FREQ=MONTHLY;INTERVAL=2;BYDAY=FR;BYSETPOS=-1",
         "FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR;DTSTART=20260327", ""},
        {"20260302", "FREQ=MONTHLY;BYDAY=TU;BYSETPOS=5", "",
         "it repeats on the 5th Tuesday of the month; a row can repeat on the 1st to 4th or the "
         "last Tuesday"},
        {"20260302", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13", "",
         "its rule picks days a row cannot name"},
        {"20260302", "FREQ=MONTHLY;BYMONTHDAY=-2", "",
         "it repeats on the 2nd last day of the month; a row can repeat on the 1st to the 28th or "
         "the last day"},
        {"20260302", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=30", "",
         "Some months have less than 31, 30 or 29 days. Days later than the 28th can not repeat "
         "monthly."},
        {"20260302", "FREQ=MONTHLY;BYMONTH=1,7", "", "it repeats in some months only"},
        {"20260302", "FREQ=DAILY;INTERVAL=2", "", "it repeats every 2 days"},
        {"20260302", "FREQ=HOURLY", "", "it repeats every hour"},
        {"20260302", "FREQ=YEARLY;INTERVAL=2", "", "it repeats every 2 years"},
        {"20260302", "FREQ=YEARLY;UNTIL=20300101", "", "it repeats only until a date"},
        // rules libical cannot read: never a single day in their place
        {"20260302", "FREQ=WEEKLY;INTERVAL=0", "", "its rule cannot be read"},
        {"20260302", "FREQ=WEEKLY;INTERVAL=40000", "", "its rule cannot be read"},
        {"20260302", "FREQ=MONTHLY;BYMONTHDAY=99", "", "its rule cannot be read"},
        {"20260302", "FREQ=MONTHLY;BYDAY=99TU", "", "its rule cannot be read"},
        {"20260302", "FREQ=WEEKLY;COUNT=0", "", "its rule cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rrule);
        const CalendarImport imported = readCalendar(QByteArray::fromStdString(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
            "DTSTART;VALUE=DATE:" +
            c.start + "\r\nRRULE:" + c.rrule + "\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        if (!c.reason.empty()) {
            EXPECT_TRUE(imported.events.empty());
            ASSERT_EQ(imported.skipped.size(), 1u);
            EXPECT_EQ(imported.skipped[0].reason, c.reason);
            continue;
        }
        ASSERT_EQ(imported.events.size(), 1u);
        EXPECT_EQ(entryRow(imported.events[0], kToday, kSeparator).repeatRule, c.rule);
    }
}

// A date-time end of an all-day rule, as calendar programs write it, is the date written in
// every zone: west of UTC it kept losing its last day.
TEST(IcalendarRepeatTest, AnAllDayRulesEndIsItsDateInEveryZone)
{
    const QByteArray zone = qgetenv("TZ");
    for (const char* where : {"America/New_York", "Pacific/Auckland", "UTC"}) {
        SCOPED_TRACE(where);
        qputenv("TZ", where);
        ::tzset();
        const CalendarImport imported = readCalendar(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
            "DTSTART;VALUE=DATE:20270106\r\nRRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=20270630T000000Z\r\n"
            "SUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        ASSERT_EQ(imported.events.size(), 1u);
        EXPECT_EQ(entryRow(imported.events[0], kToday, kSeparator).repeatRule,
                  "FREQ=WEEKLY;INTERVAL=2;BYDAY=WE;UNTIL=20270630;DTSTART=20270106");
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    ::tzset();
}

QString dateText(QDate day) { return day.toString(QStringLiteral("yyyyMMdd")); }

// Another calendar library reads the export and expands its rules to the same dates as the
// rows' own rules, over ten years.
TEST(IcalendarRepeatTest, AnotherCalendarLibraryExpandsTheSameDates)
{
    QProcess probe;
    probe.start(VORUNDIX_SYSTEM_PYTHON, {"-c", "import icalendar, dateutil"});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "python3 with icalendar and dateutil is not installed";

    const std::vector<EventRow> rows = ruleRows();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("export.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(exportCalendar(rows, kToday, kStamp).text);
    file.close();

    const QDate first(2025, 1, 1);
    const QDate last = first.addYears(10);
    QProcess python;
    python.start(VORUNDIX_SYSTEM_PYTHON,
                 {VORUNDIX_EXPAND_RRULES, file.fileName(), dateText(first), dateText(last)});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    ASSERT_EQ(size_t(lines.size()), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].repeatRule);
        QStringList expected;
        for (QDate day : rowRule(rows[i]).value().occurrences(first, last))
            expected << dateText(day);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(lines[qsizetype(i)].toStdString(), expected.join(' ').toStdString());
    }
}

}  // namespace
