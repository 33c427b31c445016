/*
 * Checks buildReminders, which reads each event row of an EventList against today's date, adds
 * heading and description items to a view for events within their notice days, and sets a row's
 * pending flag when its event falls today. RecordingSink takes the view's place, and its items and
 * layouts are compared with what each case expects. A parameter table covers one-off, monthly,
 * yearly and weekly rows with their headings and styles; further tests cover list order, blank and
 * trailing rows, rows that cannot be read and stop the run with an AppError, weekday numbering and
 * the single layout after the last event.
 */
#include <gtest/gtest.h>

#include "platform/app_error.h"
#include "reminders/build_reminders.h"
#include "tests/support/recording_sink.h"

using namespace vorundix;
using vorundix::test::RecordingSink;

namespace {

using Items = std::vector<ReminderItem>;

// The four items of one shown event after the view's first blank.
Items shown(const std::string& heading, int style, const std::string& description)
{
    // One shown event adds four items: its styled heading on a new line, a blank on a new line,
    // the description on the same line and an empty line break.
    return {{ItemPlacement::NewLine, heading, style},
            {ItemPlacement::NewLine, " ", kPlain},
            {ItemPlacement::SameLine, description, kPlain},
            {ItemPlacement::BreakLine, "", kPlain}};
}

// flagAfter is the pendingFlag the row must have after the run; in these cases it becomes "Y" only
// for events due today.
struct ReminderCase {
    const char* name;
    QDate today;
    EventRow row;
    std::string heading;  // empty: nothing shown
    int style;
    std::string flagAfter;
};

class BuildRemindersTest : public ::testing::TestWithParam<ReminderCase> {};

TEST_P(BuildRemindersTest, ShowsWhatFallsWithinItsNotice)
{
    const ReminderCase& c = GetParam();
    EventList list;
    list.reset({c.row});
    RecordingSink view;
    // The left-over item must be gone afterwards, so the view is cleared before the first blank is
    // added.
    view.items = {{ItemPlacement::NewLine, "left over", 1}};
    buildReminders(list, c.today, false, view);

    Items expected = {{ItemPlacement::NewLine, " ", kPlain}};
    if (!c.heading.empty()) {
        const Items event = shown(c.heading, c.style, c.row.description);
        expected.insert(expected.end(), event.begin(), event.end());
    }
    EXPECT_EQ(view.items, expected);
    // The view is laid out once when an event was shown and not at all when none was.
    EXPECT_EQ(view.layouts, c.heading.empty() ? 0 : 1);
    EXPECT_EQ(list.row(0).pendingFlag, c.flagAfter);
}

// Rows are date text, notice days, description and pending flag. One-off and yearly rows are shown
// when the days ahead are at most the notice: 15 March is 5 days after the 10th, so notice 5 shows
// it and 4 does not. A passed monthly day moves to next month, 6 Dec to 5 Jan being 30 days; a
// passed yearly date moves to next year, 364 days from 26 Dec.
const QDate k10March2026(2026, 3, 10);  // a Tuesday
// Weekly rows are shown only when the days ahead are fewer than the notice: from Sunday, Wednesday
// is 3 days ahead, so notice 3 hides it and 4 shows "In 3 days:". A weekday earlier in the week
// than today is not shown, even Sunday seen from Saturday.
const QDate kSunday(2026, 3, 8);
const QDate kSaturday(2026, 3, 14);

// The table keeps a case to a line or two.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, BuildRemindersTest,
    ::testing::Values(
        ReminderCase{"OnceToday", k10March2026, {"10-03-2026", "0", "d", "N"}, "Today:", kToday,
                     "Y"},
        ReminderCase{"OnceYesterday", k10March2026, {"09-03-2026", "364", "d", "N"}, "", 0, "N"},
        ReminderCase{"OnceTomorrowNoNotice", k10March2026, {"11-03-2026", "0", "d", "N"}, "", 0,
                     "N"},
        ReminderCase{"OnceTomorrow", k10March2026, {"11-03-2026", "1", "d", "N"}, "Tomorrow:",
                     kTomorrow, "N"},
        ReminderCase{"OnceIn5Days", k10March2026, {"15-03-2026", "5", "d", "N"},
                     " In 5 days, on 15-03-2026:", kDaysAhead, "N"},
        ReminderCase{"OnceIn5DaysNotice4", k10March2026, {"15-03-2026", "4", "d", "N"}, "", 0, "N"},
        ReminderCase{"OnceSlashes", k10March2026, {"12/03/2026", "", "d", "N"}, "", 0, "N"},
        ReminderCase{"OnceEmptyNoticeIsZero", k10March2026, {"10/03/2026", "", "d", ""}, "Today:",
                     kToday, "Y"},
        ReminderCase{"MonthlyPassedRollsToNextMonth", QDate(2026, 12, 6),
                     {"05-xx-xx : Monthly", "30", "d", "N"},
                     " In 30 days, on 05-xx-xx : Monthly:", kDaysAhead, "N"},
        ReminderCase{"MonthlyPassedNotice29", QDate(2026, 12, 6),
                     {"05-xx-xx : Monthly", "29", "d", "N"}, "", 0, "N"},
        ReminderCase{"MonthlyToday", QDate(2026, 12, 6), {"06-xx-xx : Monthly", "0", "d", "N"},
                     "Today:", kToday, "Y"},
        ReminderCase{"MonthlyLaterThisMonth", QDate(2026, 12, 6),
                     {"20-xx-xx : Monthly", "14", "d", "N"},
                     " In 14 days, on 20-xx-xx : Monthly:", kDaysAhead, "N"},
        ReminderCase{"MonthlyAcrossTheYear", QDate(2026, 12, 31),
                     {"05-xx-xx : Monthly", "5", "d", "N"},
                     " In 5 days, on 05-xx-xx : Monthly:", kDaysAhead, "N"},
        ReminderCase{"MonthlyIntoFebruary", QDate(2027, 1, 30),
                     {"01-xx-xx : Monthly", "2", "d", "N"},
                     " In 2 days, on 01-xx-xx : Monthly:", kDaysAhead, "N"},
        ReminderCase{"YearlyPassedIsNextYear", QDate(2026, 12, 26),
                     {"25-12-xx : Yearly", "364", "d", "N"},
                     " In 364 days, on 25-12-xx : Yearly:", kDaysAhead, "N"},
        ReminderCase{"YearlyPassedNotice363", QDate(2026, 12, 26),
                     {"25-12-xx : Yearly", "363", "d", "N"}, "", 0, "N"},
        ReminderCase{"YearlyTomorrow", QDate(2026, 12, 26), {"27-12-xx : Yearly", "1", "d", "N"},
                     "Tomorrow:", kTomorrow, "N"},
        ReminderCase{"YearlyIn3Days", QDate(2026, 12, 22), {"25-12-xx : Yearly", "3", "d", "N"},
                     " In 3 days, on 25-12-xx : Yearly:", kDaysAhead, "N"},
        ReminderCase{"YearlyEarlierMonthIsNextYear", QDate(2026, 12, 22),
                     {"01-01-xx : Yearly", "10", "d", "N"},
                     " In 10 days, on 01-01-xx : Yearly:", kDaysAhead, "N"},
        ReminderCase{"WeeklyTomorrowFromSunday", kSunday, {"Monday : Weekly", "1", "d", "N"},
                     "Tomorrow:", kTomorrow, "N"},
        ReminderCase{"WeeklyAtNoticeIsNotShown", kSunday, {"Wednesday : Weekly", "3", "d", "N"},
                     "", 0, "N"},
        ReminderCase{"WeeklyWithinNotice", kSunday, {"Wednesday : Weekly", "4", "d", "N"},
                     "In 3 days:", kDaysAhead, "N"},
        ReminderCase{"WeeklyDoesNotWrapTheWeek", kSaturday, {"Sunday : Weekly", "6", "d", "N"},
                     "", 0, "N"},
        ReminderCase{"WeeklyToday", kSaturday, {"Saturday : Weekly", "0", "d", "N"}, "Today:",
                     kToday, "Y"},
        ReminderCase{"WeeklyTodayStaysPending", k10March2026, {"Tuesday : Weekly", "0", "d", "Y"},
                     "Today:", kToday, "Y"}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST(BuildRemindersRulesTest, WeeklyOnItsDayIsPendingWhateverTheNotice)
{
    // Even after the first showing, when "Today:" no longer marks anything.
    EventList list;
    // With the third argument true, a row flagged "N" keeps "N", while an empty flag or any other
    // text, "y" included, becomes "Y" on the event's weekday.
    list.reset({{"Tuesday : Weekly", "0", "empty flag", ""},
                {"Tuesday : Weekly", "0", "discarded", "N"},
                {"Tuesday : Weekly", "0", "other text", "y"}});
    RecordingSink view;
    buildReminders(list, k10March2026, true, view);
    EXPECT_EQ(list.row(0).pendingFlag, "Y");
    EXPECT_EQ(list.row(1).pendingFlag, "N");
    EXPECT_EQ(list.row(2).pendingFlag, "Y");
    // One first blank plus four items for each of the three rows, so 13 items.
    EXPECT_EQ(view.itemCount(), 1 + 3 * 4);
}

TEST(BuildRemindersRulesTest, RemindersComeInListOrderAndTheLastRowIsNeverRead)
{
    EventList list;
    list.reset({{"22-03-2026", "12", "far", "N"}, {"10-03-2026", "0", "today", "N"}});
    // The trailing row is given a date due today, yet its flag stays empty because the last row is
    // not read.
    list.setCell(EventColumn::DateText, 2, "10-03-2026");  // the trailing row
    list.setCell(EventColumn::NoticeDays, 2, "0");
    RecordingSink view;
    buildReminders(list, k10March2026, false, view);
    ASSERT_EQ(view.itemCount(), 9);
    // Items 1 and 5 are the two headings, in the list's order rather than by how soon each event
    // falls.
    EXPECT_EQ(view.items[1].text, " In 12 days, on 22-03-2026:");
    EXPECT_EQ(view.items[5].text, "Today:");
    EXPECT_EQ(list.row(2).pendingFlag, "");
}

TEST(BuildRemindersRulesTest, RowBlankedByARemovalIsPassedOver)
{
    EventList list;
    // An empty row adds nothing and does not stop the run: one blank plus four items for today's
    // event gives 5.
    list.reset({{}, {"10-03-2026", "0", "today", "N"}});
    RecordingSink view;
    buildReminders(list, k10March2026, false, view);
    EXPECT_EQ(view.itemCount(), 5);
}

TEST(BuildRemindersRulesTest, NothingDueLeavesOnlyTheFirstBlank)
{
    EventList list;
    list.reset({{"01-01-2020", "0", "old", "N"}});
    RecordingSink view;
    buildReminders(list, k10March2026, false, view);
    EXPECT_EQ(view.items, (Items{{ItemPlacement::NewLine, " ", kPlain}}));
    addNoRemindersItems(view);
    // Nine items come after the first blank; the last two are a blank and the centred message.
    ASSERT_EQ(view.itemCount(), 10);
    EXPECT_EQ(view.items[8], (ReminderItem{ItemPlacement::NewLine, " ", kPlain}));
    EXPECT_EQ(view.items[9],
              (ReminderItem{ItemPlacement::Centred, "No reminders for today.", kPlain}));
}

TEST(BuildRemindersRulesTest, UnreadableRowStopsTheComputationWhereItStands)
{
    // Each bad date throws with its message; "30-xx-xx : Monthly" fails because February 2026 has
    // no 30th.
    const std::pair<std::string, std::string> cases[] = {
        {"xx-03-2026", "'xx' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"31-04-2026", "Invalid argument to date encode"},
        {"00-03-2026", "Invalid argument to date encode"},
        {"30-xx-xx : Monthly", "Invalid argument to date encode"},  // in February
        {"-1-03-2026", "Range check error"},
        {"05-03--001", "Range check error"}};
    for (const auto& [date, message] : cases) {
        EventList list;
        list.reset({{"02-02-2026", "0", "before", "N"},
                    {date, "0", "bad", "N"},
                    {"02-02-2026", "0", "after", "N"}});
        RecordingSink view;
        try {
            buildReminders(list, QDate(2026, 2, 2), false, view);
            // Reaching this line means no exception was thrown, which counts as a failure.
            ADD_FAILURE() << date;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), message) << date;
        }
        // The run stops at the bad row: the row before it was shown, giving 5 items, and flagged
        // "Y", while the row after keeps "N".
        EXPECT_EQ(view.itemCount(), 5) << date;
        EXPECT_EQ(list.row(0).pendingFlag, "Y") << date;
        EXPECT_EQ(list.row(2).pendingFlag, "N") << date;
    }
}

TEST(BuildRemindersRulesTest, UnreadableNoticeStopsIt)
{
    EventList list;
    // A notice that is not a number throws before any event item is added, leaving only the first
    // blank.
    list.reset({{"10-03-2026", "soon", "d", "N"}});
    RecordingSink view;
    EXPECT_THROW(buildReminders(list, k10March2026, false, view), AppError);
    EXPECT_EQ(view.itemCount(), 1);
}

TEST(BuildRemindersRulesTest, WeekdayNumbersRunFromSunday)
{
    // Sunday is 1 and Saturday 7, so Tuesday 10 March is 3.
    EXPECT_EQ(weekdayNumber(kSunday), 1);
    EXPECT_EQ(weekdayNumber(k10March2026), 3);
    EXPECT_EQ(weekdayNumber(kSaturday), 7);
}

// However many events are due, the view is laid out once, after the last.
TEST(BuildRemindersLayoutTest, ManyDueEventsAreLaidOutOnce)
{
    EventList list;
    // 25 December is 290 days after 10 March 2026, within the 365-day notice, so every row is
    // shown: 1 + 2000 items.
    list.reset(std::vector<EventRow>(500, {"25-12-xx : Yearly", "365", "d", "N"}));
    RecordingSink view;
    buildReminders(list, QDate(2026, 3, 10), false, view);
    EXPECT_EQ(view.itemCount(), 1 + 500 * 4);
    EXPECT_EQ(view.layouts, 1);

    // The view is not reset, so layouts already stands at 1; this run lays out once before
    // throwing at the bad row, giving 2.
    list.reset({{"25-12-xx : Yearly", "365", "d", "N"}, {"bad", "x", "d", "N"}});
    EXPECT_THROW(buildReminders(list, QDate(2026, 3, 10), false, view), AppError);
    EXPECT_EQ(view.layouts, 2);  // what came before the bad row is still laid out
}

// The guide's example of a weekly notice, day by day: a Friday event with 3 days of notice,
// and a Sunday event on the Saturday before it.
TEST(WeeklyNoticeTest, ReadsAsTheGuideSaysIt)
{
    // The Sunday row never comes first on these days because its weekday is earlier in the week
    // than each of them, so items[1] is always the Friday heading or nothing.
    const std::pair<QDate, std::string> days[] = {
        {QDate(2026, 3, 10), ""},            // Tuesday, three days ahead: not shown
        {QDate(2026, 3, 11), "In 2 days:"},  // Wednesday
        {QDate(2026, 3, 12), "Tomorrow:"},   // Thursday
        {QDate(2026, 3, 13), "Today:"}};     // Friday
    for (const auto& [day, heading] : days) {
        EventList list;
        list.reset(
            {{"Friday : Weekly", "3", "swim", "N"}, {"Sunday : Weekly", "6", "church", "N"}});
        RecordingSink view;
        buildReminders(list, day, false, view);
        // items[1] is the first event's heading; with only the first blank there is no heading and
        // the empty string is compared.
        const std::string first = view.items.size() > 1 ? view.items[1].text : "";
        EXPECT_EQ(first, heading) << day.toString().toStdString();
    }
    EventList list;
    list.reset({{"Sunday : Weekly", "6", "church", "N"}});
    RecordingSink view;
    // On Saturday, Sunday is tomorrow but earlier in the week's numbering, so only the first blank
    // is added.
    buildReminders(list, QDate(2026, 3, 14), false, view);  // a Saturday
    EXPECT_EQ(view.items.size(), 1u);
}

}  // namespace
