/*
 * Checks that a row's repeat rule and first year, stored in the Repeat and Since sections under
 * the row's number, come back with their rows through EventsFile and EventList. It also checks
 * that a rule or year left beside a row it does not fit is dropped on load. EventsFile ties a
 * path, an EventList and Settings together: load fills the list from the file and save writes it
 * back. Further tests cover ruleFitsDateText, the yearly count from describedOn and countBy,
 * SinceYear::parse, and the date column text of the list model.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "events/event_list.h"
#include "events/event_list_model.h"
#include "events/events_file.h"
#include "events/ini_file.h"
#include "events/repeat_text.h"
#include "events/row_repeat.h"
#include "tests/support/older_copy.h"
#include "tests/support/test_files.h"

using namespace vorundix;

namespace {

// One row of each rule, and a counted yearly row of each kind, as a save writes them.
const QByteArray kEveryRule =
    "[Version]\nVersion=v3\n[Check]\nCheck=7\n"
    "[Dates]\n1=Friday : Weekly\n2=03/xx/xx : Monthly\n3=08/xx/xx : Monthly\n"
    "4=28/xx/xx : Monthly\n5=28/xx/xx : Monthly\n6=08/03/xx : Yearly\n7=14/12/xx : Yearly\n"
    "[Notice]\n1=2\n2=5\n3=1\n4=0\n5=3\n6=7\n7=0\n"
    "[Events]\n1=Bins\n2=Water bill\n3=Meeting\n4=Pay day\n5=Rent\n6=Anna's birthday\n"
    "7=Wedding\n"
    "[Pending]\n1=N\n2=N\n3=N\n4=N\n5=N\n6=N\n7=N\n"
    "[Repeat]\n1=FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218\n"
    "2=FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=3;DTSTART=20270103\n"
    "3=FREQ=MONTHLY;BYDAY=2TU;UNTIL=20270630;DTSTART=20261208\n"
    "4=FREQ=MONTHLY;BYDAY=-1FR;DTSTART=20261225\n"
    "5=FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20261231\n"
    "[Since]\n6=1986 birthday\n7=2001\n";

// Reads path into a fresh list and fresh settings, so each call sees only what the file holds.
std::vector<EventRow> loaded(const QString& path)
{
    EventList list;
    Settings settings;
    EventsFile(path, list, settings).load();
    return list.eventRows();
}

class RepeatRowsTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("Events.dat"); }
    QTemporaryDir dir;
};

TEST_F(RepeatRowsTest, ACopyThatKnowsNoRulesReadsRowsOfTheFourKinds)
{
    // The comma operator writes kEveryRule first and then yields the path to load. Erasing both
    // sections leaves the file as a copy that knows no rules would have it.
    IniFile ini = IniFile::load((test::writeFile(path(), kEveryRule), path()));
    ini.eraseSection(section::kRepeat);
    ini.eraseSection(section::kSince);
    ini.save(path());
    const std::vector<EventRow> rows = loaded(path());
    ASSERT_EQ(rows.size(), 7u);
    for (const EventRow& row : rows) {
        EXPECT_TRUE(row.repeatRule.empty() && row.since.empty()) << row.description;
        EXPECT_FALSE(rowRule(row)) << row.description;
    }
    EXPECT_EQ(rows[0].dateText, "Friday : Weekly");
    EXPECT_EQ(rows[2].dateText, "08/xx/xx : Monthly");
}

TEST_F(RepeatRowsTest, ReadWholeTheRulesComeBackAndASaveKeepsThem)
{
    test::writeFile(path(), kEveryRule);
    const std::vector<EventRow> rows = loaded(path());
    ASSERT_EQ(rows.size(), 7u);
    // For the first five rows: the weekly rule with INTERVAL=2 reads every 2 weeks. BYDAY=2TU with
    // UNTIL=20270630 reads the 2nd Tuesday plus its end date, written with '/'. BYDAY=-1FR reads
    // the last Friday, and BYMONTHDAY=-1 reads the last day.
    const std::vector<std::string> words = {"every 2 weeks", "every 3 months",
                                            "the 2nd Tuesday, until 30/06/2027", "the last Friday",
                                            "the last day"};
    for (size_t i = 0; i < words.size(); ++i) {
        const std::optional<RepeatRule> rule = rowRule(rows[i]);
        ASSERT_TRUE(rule) << rows[i].description;
        EXPECT_EQ(repeatWords(*rule, '/'), words[i]);
    }
    EXPECT_EQ(rows[5].since, "1986 birthday");
    EXPECT_EQ(rows[6].since, "2001");

    EventList list;
    Settings settings;
    EventsFile file(path(), list, settings);
    file.load();
    list.clearRow(0);  // the rules and years move up with their rows
    file.save();
    // With row 0 cleared, every later row moves up one. The Water bill's rule now sits under 1,
    // and Anna at 5 has no rule. Her year moves from 6 to 5 and the Wedding's from 7 to 6, leaving
    // 7 empty.
    const IniFile ini = IniFile::load(path());
    EXPECT_EQ(ini.readString(section::kRepeat, "1", ""),
              "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=3;DTSTART=20270103");
    EXPECT_EQ(ini.readString(section::kRepeat, "5", ""), "");
    EXPECT_EQ(ini.readString(section::kSince, "5", ""), "1986 birthday");
    EXPECT_EQ(ini.readString(section::kSince, "6", ""), "2001");
    EXPECT_EQ(ini.readString(section::kSince, "7", ""), "");
    // A cleared row is gone on reload rather than left blank: six rows come back, without the
    // first.
    std::vector<EventRow> expected(rows.begin() + 1, rows.end());
    EXPECT_EQ(loaded(path()), expected);
}

// An older copy renumbers the rows on a removal and leaves the rules' sections as they were.
TEST_F(RepeatRowsTest, ARuleLeftBesideARowItDoesNotFitIsDropped)
{
    // Every entry here fails its row: a Monday rule on a Friday row, a monthly rule on a weekly
    // row, and the 2nd Tuesday (days 8 to 14) on day 20. There is also text that is no rule, a
    // year on a monthly row, and 'year one', which is no year.
    test::writeFile(path(),
                    "[Version]\nVersion=v3\n[Check]\nCheck=4\n"
                    "[Dates]\n1=Friday : Weekly\n2=Monday : Weekly\n3=20/xx/xx : Monthly\n"
                    "4=25/12/xx : Yearly\n"
                    "[Notice]\n1=0\n2=0\n3=0\n4=0\n[Events]\n1=a\n2=b\n3=c\n4=d\n"
                    "[Repeat]\n1=FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;DTSTART=20261221\n"
                    "2=FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=10;DTSTART=20261210\n"
                    "3=FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261208\n4=not a rule\n"
                    "[Since]\n3=1990\n4=year one\n");
    const std::vector<EventRow> rows = loaded(path());
    ASSERT_EQ(rows.size(), 4u);
    for (const EventRow& row : rows)
        EXPECT_TRUE(row.repeatRule.empty() && row.since.empty()) << row.description;
}

TEST_F(RepeatRowsTest, RulesAndYearsFollowTheirRowsAfterAnOlderCopysRemoval)
{
    EventList list;
    Settings settings;
    EventsFile file(path(), list, settings);
    file.load();
    // The fields run: date text, notice days, description, pending flag, repeat rule, first year.
    // Only the Bins carry a rule; only Anna and Tom carry years.
    list.reset(
        {{"08/03/xx : Yearly", "0", "Anna's birthday", "N", "", "1986 birthday"},
         {"14/12/xx : Yearly", "0", "Wedding", "N"},
         {"Friday : Weekly", "0", "Bins", "N", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218"},
         {"Friday : Weekly", "0", "Gym", "N"},
         {"20/12/xx : Yearly", "0", "Tom", "N", "", "1990"}});
    file.save();

    test::removeAsAnOlderCopy(path(), 1);  // Anna: the Wedding takes number 1, where her year is
    std::vector<EventRow> rows = loaded(path());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].since, "");  // not "Wedding (turns 40)"
    // The Bins moved from number 3 to 2, and their rule moved with them.
    EXPECT_EQ(rows[1].repeatRule, "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218");
    EXPECT_EQ(rows[2].repeatRule, "");  // Gym, now under the Bins' old number, stays weekly
    EXPECT_EQ(rows[3].since, "1990");   // beyond the lowered count, found all the same

    test::removeAsAnOlderCopy(path(), 2);  // the Bins: their rule belongs to no row now
    rows = loaded(path());
    ASSERT_EQ(rows.size(), 3u);
    // Gym's Friday date text would fit the Bins' rule, yet no row receives it.
    for (const EventRow& row : rows)
        EXPECT_EQ(row.repeatRule, "") << row.description;
    EXPECT_EQ(rows[2].since, "1990");
}

// Rows alike but for their rules cannot be told apart once an older copy renumbered them: their
// rules are dropped, never moved to a sibling; while the list stays as saved, each keeps its own.
TEST_F(RepeatRowsTest, RulesOfRowsAlikeButForThemAreDroppedAfterARenumbering)
{
    EventList list;
    Settings settings;
    EventsFile file(path(), list, settings);
    file.load();
    // All three rules fit 'Friday : Weekly', and the rows differ in nothing else.
    const char* rules[] = {"FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218",
                           "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261225",
                           "FREQ=WEEKLY;INTERVAL=4;BYDAY=FR;DTSTART=20270101"};
    std::vector<EventRow> rows;
    for (const char* rule : rules)
        rows.push_back({"Friday : Weekly", "0", "Bins", "N", rule});
    list.reset(rows);
    file.save();
    EXPECT_EQ(loaded(path()), rows);

    test::removeAsAnOlderCopy(path(), 1);
    const std::vector<EventRow> left = loaded(path());
    ASSERT_EQ(left.size(), 2u);
    for (const EventRow& row : left)
        EXPECT_EQ(row.repeatRule, "");
}

TEST(RowRepeatTest, DateTextsThatFitEachRule)
{
    // Parses the rule and dereferences the result, so every rule text below must parse.
    const auto fits = [](const char* rule, const char* dateText) {
        return ruleFitsDateText(*RepeatRule::parse(rule), dateText);
    };
    EXPECT_TRUE(fits("FREQ=WEEKLY;BYDAY=SU;DTSTART=20261220", "Sunday : Weekly"));
    EXPECT_FALSE(fits("FREQ=WEEKLY;BYDAY=SU;DTSTART=20261220", "Saturday : Weekly"));
    // The dashed day form fits as well. A monthly rule never fits a yearly date text.
    EXPECT_TRUE(fits("FREQ=MONTHLY;BYMONTHDAY=3;DTSTART=20261203", "03-xx-xx : Monthly"));
    EXPECT_FALSE(fits("FREQ=MONTHLY;BYMONTHDAY=3;DTSTART=20261203", "03-12-xx : Yearly"));
    // The third Wednesday can only fall on days 15 to 21, so 15 and 21 fit while 14 and 22 do not.
    for (const char* day : {"15", "21"})
        EXPECT_TRUE(fits("FREQ=MONTHLY;BYDAY=3WE;DTSTART=20261216",
                         (std::string(day) + "/xx/xx : Monthly").c_str()));
    for (const char* day : {"14", "22"})
        EXPECT_FALSE(fits("FREQ=MONTHLY;BYDAY=3WE;DTSTART=20261216",
                          (std::string(day) + "/xx/xx : Monthly").c_str()));
    // The last Wednesday falls no earlier than day 22, as in a 28-day month. The last day of a
    // month is 28 at the earliest, so 27 fails.
    EXPECT_TRUE(fits("FREQ=MONTHLY;BYDAY=-1WE;DTSTART=20261230", "22/xx/xx : Monthly"));
    EXPECT_FALSE(fits("FREQ=MONTHLY;BYMONTHDAY=-1;DTSTART=20261231", "27/xx/xx : Monthly"));
}

TEST(RowRepeatTest, CountsFromTheFirstYear)
{
    // A year followed by ' birthday' counts as 'turns N', and a bare year as 'N years': 2026 −
    // 1986 = 40 and 2026 − 2001 = 25. 2002 gives the singular '1 year'.
    const EventRow birthday{"08/03/xx : Yearly", "0", "Anna's birthday", "N", "", "1986 birthday"};
    const EventRow wedding{"14/12/xx : Yearly", "0", "Wedding", "N", "", "2001"};
    EXPECT_EQ(describedOn(birthday, QDate(2026, 3, 8)), "Anna's birthday (turns 40)");
    EXPECT_EQ(describedOn(wedding, QDate(2026, 12, 14)), "Wedding (25 years)");
    EXPECT_EQ(describedOn(wedding, QDate(2002, 12, 14)), "Wedding (1 year)");
    EXPECT_EQ(describedOn(wedding, QDate(2001, 12, 14)), "Wedding");  // nothing to count yet
    // a reminder still pending counts its own occurrence, also after the year turned
    EXPECT_EQ(countBy(wedding, QDate(2027, 1, 1)), " (25 years)");
    // On 7 March 2027 the 2027 birthday has not yet come, so the count is for the 2026 one: turns
    // 40.
    EXPECT_EQ(countBy(birthday, QDate(2027, 3, 7)), " (turns 40)");
    // only a yearly row counts
    const EventRow monthly{"08/xx/xx : Monthly", "0", "x", "N", "", "1986"};
    EXPECT_EQ(describedOn(monthly, QDate(2026, 3, 8)), "x");
    // Refused: empty text, 0, five digits, a word other than birthday, a missing blank before it,
    // and a leading blank.
    for (const char* bad : {"", "0", "10000", "1986 born", "1986birthday", " 1986"})
        EXPECT_FALSE(SinceYear::parse(bad)) << bad;
}

TEST(RowRepeatTest, TheListTellsTheRuleBesideTheDateText)
{
    EventList list;
    list.reset({{"Friday : Weekly", "3", "Bins", "N",
                 "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;UNTIL=20270630;DTSTART=20261218"},
                {"08/03/xx : Yearly", "0", "Anna", "N", "", "1986 birthday"},
                {"14-12-xx : Yearly", "0", "Wedding", "N", "", "2001"},
                {"Monday : Weekly", "0", "Gym", "N"}});
    const EventListModel model(list);
    const auto date = [&model](int row, int role) {
        return model.data(model.index(row, int(EventColumn::DateText)), role).toString();
    };
    EXPECT_EQ(date(0, Qt::DisplayRole), "Friday : Weekly");
    // The tooltip adds the rule in words and its end date. A birthday year reads 'born' and a
    // plain year reads 'since'.
    EXPECT_EQ(date(0, Qt::ToolTipRole), "Friday : Weekly, every 2 weeks, until 30/06/2027");
    EXPECT_EQ(date(1, Qt::AccessibleTextRole), "08/03/xx : Yearly, born 1986");
    EXPECT_EQ(date(2, Qt::ToolTipRole), "14-12-xx : Yearly, since 2001");
    // A row with neither rule nor year has no tooltip, but its accessible text is still the date
    // text.
    EXPECT_EQ(date(3, Qt::ToolTipRole), "");
    EXPECT_EQ(date(3, Qt::AccessibleTextRole), "Monday : Weekly");
}

}  // namespace
