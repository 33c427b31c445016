// --add with a repeat or a first year: what the arguments ask, what the list then holds on a
// fixed day, and how --list shows it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "events/event_list.h"
#include "events/events_file.h"
#include "exchange/apply_command.h"
#include "exchange/command_arguments.h"

using namespace vorundix;

namespace {

// Passed to applyCommand, it separates the day, month and year in the dates a command writes, as
// in "08-03-xx".
const QDate kToday(2026, 12, 14);  // a Monday
constexpr char kSeparator = '-';

// Splits on single spaces with no quoting, so each test line reads as the program's arguments; a
// doubled space would give an empty word.
QStringList words(const char* line) { return QString::fromUtf8(line).split(QLatin1Char(' ')); }

// What a parsed --add asks for, written out to compare at a glance.
std::string asked(const Command& c)
{
    const RepeatRequest& r = c.repeat;
    const auto day = [](const std::optional<QDate>& d) {
        return d ? d->toString(Qt::ISODate).toStdString() : "-";
    };
    // A weekly event's weekday stays in the entry and leaves `wd` at 0; only an nth or last
    // weekday sets it. So "weekly friday" prints "wd 0" with an empty day.
    return "every " + std::to_string(r.interval) + " from " + day(r.from) + " nth " +
           std::to_string(r.ordinal) + " wd " + std::to_string(r.weekday) +
           (r.lastDay ? " last" : "") + " until " + day(r.until) + " since " +
           (c.sinceYear ? std::to_string(*c.sinceYear) : "-") + (c.birthday ? " birthday" : "") +
           " day " + c.entry.day + " notice " + c.entry.notice + " [" + c.entry.description + "]";
}

// Options may come before or after the text. Weekday words are read in any case, as "2nd-TUESDAY"
// and "Last" show. A monthly --from of 2027-01 becomes 2027-01-01, and a yearly 03-08 is month
// then day, giving day 8.
TEST(AddCommandTest, TheRepeatOptionsAreReadAnywhereAfterWhen)
{
    const std::pair<const char*, const char*> cases[] = {
        {"--add weekly friday --every 2 --from 2026-12-18 bins",
         "every 2 from 2026-12-18 nth 0 wd 0 until - since - day  notice 0 [bins]"},
        {"--add monthly 3 bill --every 3 --from 2027-01",
         "every 3 from 2027-01-01 nth 0 wd 0 until - since - day 3 notice 0 [bill]"},
        {"--add monthly 2nd-TUESDAY club",
         "every 1 from - nth 2 wd 2 until - since - day  notice 0 [club]"},
        {"--add monthly last-friday --until 2027-06-30 --notice 2 pay",
         "every 1 from - nth -1 wd 5 until 2027-06-30 since - day  notice 2 [pay]"},
        {"--add monthly Last rent",
         "every 1 from - nth 0 wd 0 last until - since - day  "
         "notice 0 [rent]"},
        {"--add monthly 4th-sunday market",
         "every 1 from - nth 4 wd 7 until - since - day  notice 0 [market]"},
        {"--add yearly 03-08 Anna --since 1986 --birthday",
         "every 1 from - nth 0 wd 0 until - since 1986 birthday day 8 notice 0 [Anna]"},
        // out of range, but numbers: refused when applied, with what may be
        {"--add weekly friday --every 53 --since 0 x",
         "every 53 from - nth 0 wd 0 until - since 0 day  notice 0 [x]"},
        // only words that begin with -- are options, and -- ends them
        {"--add once 2026-12-24 -5 degrees",
         "every 1 from - nth 0 wd 0 until - since - day 24 "
         "notice 0 [-5 degrees]"},
        {"--add once 2026-12-24 -- --notice 3 -- -",
         "every 1 from - nth 0 wd 0 until - since - day 24 notice 0 [--notice 3 -- -]"},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        // A parse gives either a command or a usage error; the error is printed if the command is
        // missing.
        const ParsedCommand parsed = parseCommand(words(line));
        ASSERT_TRUE(parsed.command) << parsed.usageError;
        EXPECT_EQ(asked(*parsed.command), expected);
    }
}

// Each line fails at parse time with the exact message: an unknown option or a value of the wrong
// form, named with what the option takes. A monthly --from needs YYYY-MM and a weekly one
// YYYY-MM-DD.
TEST(AddCommandTest, WhatIsNotAnOptionOrItsValueIsAUsageError)
{
    const std::pair<const char*, const char*> cases[] = {
        {"--add weekly friday --evry 2 bins",
         "unknown option '--evry' after WHEN; put -- before a TEXT that begins with --"},
        {"--add weekly friday --", "--add needs the event's TEXT"},
        {"--add weekly friday --every two bins",
         "--every takes a number of weeks or months, not 'two'"},
        {"--add weekly friday bins --every", "--every takes a number of weeks or months"},
        {"--add weekly friday --from 2026-12 bins",
         "--from takes a date as YYYY-MM-DD, not '2026-12'"},
        {"--add monthly 3 --from 2027-01-05 bill",
         "--from takes a month as YYYY-MM for a monthly event, not '2027-01-05'"},
        {"--add weekly friday --until 2027-02-30 bins",
         "--until takes a date as YYYY-MM-DD, not '2027-02-30'"},
        {"--add yearly 03-08 --since 1986a Anna", "--since takes a year, not '1986a'"},
        {"--add monthly 5th-friday x",
         "monthly takes a day from 1 to 31, 1st to 4th or last and a weekday (2nd-tuesday), or "
         "last, not '5th-friday'"},
        {"--add monthly 2nd-fri x",
         "monthly takes a day from 1 to 31, 1st to 4th or last and a weekday (2nd-tuesday), or "
         "last, not '2nd-fri'"},
        {"--add monthly 0 x", "monthly takes a day from 1 to 31, not '0'"},
    };
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line);
        const ParsedCommand parsed = parseCommand(words(line));
        // No command is given alongside a usage error.
        EXPECT_FALSE(parsed.command);
        EXPECT_EQ(parsed.usageError, why);
    }
}

// A saved list to apply commands to, on a fixed day.
struct Target {
    // Saves the empty list at once, so each command is applied to a file that already exists.
    Target() { file.save(); }
    CommandOutcome apply(const char* line)
    {
        // The same fixed today is used for every command, so anchors and year limits come out the
        // same on every run.
        return applyCommand(words(line), {}, list, file, kSeparator, {}, kToday);
    }

    QTemporaryDir dir;
    EventList list;
    Settings settings = Settings::defaults();
    // Declared after dir, list and settings, which are built before it because members are
    // constructed in declaration order.
    EventsFile file{dir.filePath(EventsFile::kFileName), list, settings};
};

// Nothing is given that the rule could start from, so it is worked out from kToday. Weekly Friday
// with only --until anchors on 2026-12-18, the first Friday after Monday the 14th. A monthly 3
// from 2027-01 anchors on 2027-01-03.
TEST(AddCommandTest, AnAddedRuleIsWorkedOutOnTheDayItIsApplied)
{
    const struct {
        const char* line;
        EventRow row;
    } cases[] = {
        {"--add weekly friday --every 2 --from 2026-12-18 bins",
         {"Friday : Weekly", "0", "bins", "N", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"}},
        {"--add weekly friday --until 2027-06-30 gym",
         {"Friday : Weekly", "0", "gym", "N",
          "FREQ=WEEKLY;BYDAY=FR;UNTIL=20270630;DTSTART=20261218"}},
        {"--add monthly 3 --every 3 --from 2027-01 bill",
         {"03-xx-xx : Monthly", "0", "bill", "N",
          "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=3;DTSTART=20270103"}},
        {"--add monthly 2nd-tuesday club",
         {"12-xx-xx : Monthly", "0", "club", "N", "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261208"}},
        {"--add monthly last-friday --until 2027-06-30 pay",
         {"25-xx-xx : Monthly", "0", "pay", "N",
          "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20270630;DTSTART=20261225"}},
        {"--add monthly last rent",
         {"28-xx-xx : Monthly", "0", "rent", "N", "FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20261231"}},
        {"--add yearly 03-08 --since 1986 --birthday Anna",
         {"08-03-xx : Yearly", "0", "Anna", "N", "", "1986 birthday"}},
        {"--add yearly 03-08 --since 2027 wedding",
         {"08-03-xx : Yearly", "0", "wedding", "N", "", "2027"}},
        {"--add once 2026-12-24 -- -5 degrees", {"24-12-2026", "0", "-5 degrees", "N"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Target target;
        const CommandOutcome outcome = target.apply(c.line);
        // Any exit but kExitOk stops this case and prints the error.
        ASSERT_EQ(outcome.exitCode, kExitOk) << outcome.error;
        // The reply echoes the stored date text and the description, separated by a tab.
        EXPECT_EQ(outcome.output, "Added: " + c.row.dateText + "\t" + c.row.description + "\n");
        EventList stored;
        Settings settings;
        // Read back from disk, so the check is on what was written and not on the list in memory.
        EventsFile(target.file.path(), stored, settings).load();
        // Exactly one row, the added one.
        ASSERT_EQ(stored.scanCount(), 1);
        EXPECT_EQ(stored.row(0), c.row);
    }
}

// A value out of range is refused naming it and what may be; nothing is stored.
TEST(AddCommandTest, AValueOutOfRangeIsRefusedAndNothingIsStored)
{
    // The year limits follow from kToday. The next 8 March is in 2027, so --since 2028 is refused;
    // the next 24 December is in 2026, so 2027 is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"--add weekly friday --every 53 x",
         "every 53: a weekly event repeats every 1 to 52 weeks"},
        {"--add monthly 3 --every 0 x", "every 0: a monthly event repeats every 1 to 12 months"},
        {"--add weekly friday --from 2026-12-18 --until 2026-12-17 x",
         "the end 2026-12-17 comes before the first day, 2026-12-18"},
        {"--add once 2026-12-24 --until 2027-01-01 x", "a single event does not repeat"},
        {"--add weekly friday --since 1986 x", "since 1986: only a yearly event counts its years"},
        {"--add yearly 03-08 --birthday x", "--birthday needs --since and the year of birth"},
        {"--add yearly 03-08 --since 0 x", "since 0: the first year is from 1 to 9999"},
        {"--add yearly 03-08 --since 10000 x", "since 10000: the first year is from 1 to 9999"},
        {"--add yearly 03-08 --since 2028 x",
         "since 2028: the first year is at the latest 2027, the year the event next falls in"},
        {"--add yearly 12-24 --since 2027 x",
         "since 2027: the first year is at the latest 2026, the year the event next falls in"},
    };
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line);
        Target target;
        const CommandOutcome outcome = target.apply(line);
        // A refusal exits with kExitRefused, apart from a usage error's kExitUsage below.
        EXPECT_EQ(outcome.exitCode, kExitRefused);
        // The message carries the program's name first and a newline last.
        EXPECT_EQ(outcome.error, std::string("vorundix: ") + why + "\n");
        // The list in memory stays empty after a refusal.
        EXPECT_EQ(target.list.scanCount(), 0);
    }
    Target target;
    // A misspelt option is a usage error, not a refusal, and it too adds nothing.
    EXPECT_EQ(target.apply("--add weekly friday --evry 2 bins").exitCode, kExitUsage);
    EXPECT_EQ(target.list.scanCount(), 0);
}

// A fourth column only where a row has a rule that fits it or a first year; the rows that have
// neither are listed as before.
TEST(AddCommandTest, TheListShowsTheRuleInWordsAndWhetherItHasEnded)
{
    // Rows with neither a rule nor a first year keep three columns. "moved" shows Monday while its
    // rule falls on Friday, so it gets none. An ended rule adds ", ended", and a yearly first year
    // reads "born" with birthday or "since" without.
    EventList list;
    list.reset({
        {"10-03-2026", "0", "dentist", "N"},
        {"Friday : Weekly", "1", "bins", "N", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"},
        {"Friday : Weekly", "0", "gym", "N", "FREQ=WEEKLY;BYDAY=FR;DTSTART=20261218"},
        {"28-xx-xx : Monthly", "0", "rent", "N",
         "FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20261130;DTSTART=20260131"},
        {"Friday : Weekly", "0", "old", "N",
         "FREQ=WEEKLY;BYDAY=FR;UNTIL=20261211;DTSTART=20261204"},
        {"Monday : Weekly", "0", "moved", "N", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"},
        {"08-03-xx : Yearly", "0", "Anna", "N", "", "1986 birthday"},
        {"08-03-xx : Yearly", "0", "wedding", "N", "", "2001"},
        // a start still to come is part of what the event is
        {"05-xx-xx : Monthly", "0", "gas", "N", "FREQ=MONTHLY;BYMONTHDAY=5;DTSTART=20270605"},
    });
    EXPECT_EQ(listText(list, kToday),
              "10-03-2026\t0\tdentist\n"
              "Friday : Weekly\t1\tbins\tevery 2 weeks\n"
              "Friday : Weekly\t0\tgym\n"
              "28-xx-xx : Monthly\t0\trent\tthe last day, until 30-11-2026, ended\n"
              "Friday : Weekly\t0\told\tuntil 11/12/2026, ended\n"
              "Monday : Weekly\t0\tmoved\n"
              "08-03-xx : Yearly\t0\tAnna\tborn 1986\n"
              "08-03-xx : Yearly\t0\twedding\tsince 2001\n"
              "05-xx-xx : Monthly\t0\tgas\tfrom 05-06-2027\n");
}

}  // namespace
