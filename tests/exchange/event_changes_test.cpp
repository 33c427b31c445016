// Importing events into the list: what counts as already there, how many rows come in at once,
// and that an event is found without a search through the list.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <limits>

#include "events/events_file.h"
#include "exchange/event_changes.h"
#include "platform/regional_settings.h"

using namespace vorundix;

namespace {

constexpr char kSeparator = '-';
const QDate kToday(2026, 12, 14);
// Events the list holds before the large import; its calendar brings twice as many.
constexpr int kLargeList = 16000;
// Finding every event of the calendar in the list costs a few times listing the list here (less
// with sanitizers, which slow the listing more); searching the list for each event costs
// hundreds of times.
constexpr double kListings = 40;
constexpr int kTimings = 5;  // the best of them

// The i-th of many different events, of every kind a calendar brings.
EventEntry entry(int i)
{
    EventEntry e;
    e.kind = RecurrenceKind(i % 4);
    e.day = std::to_string(1 + i % 28);
    e.monthName = kMonthNames[size_t(i / 28 % 12)];
    e.weekday = kDayNames[size_t(i % 7)];
    e.year = std::to_string(kFirstYear + i / 336 % (kLastYear - kFirstYear + 1));
    e.notice = std::to_string(i % (kMaxWeeklyNotice + 1));
    e.description = "Event number " + std::to_string(i);
    return e;
}

// The same event with another notice: still the same event.
EventEntry renoticed(int i)
{
    EventEntry e = entry(i);
    e.notice = e.notice == "0" ? "1" : "0";
    return e;
}

// The same text on another kind of date: another event.
EventEntry moved(int i)
{
    EventEntry e = entry(i);
    e.kind = RecurrenceKind((i + 1) % 4);
    return e;
}

EventRow rowOf(const EventEntry& e)
{
    return EventList::newEvent(buildDateText(e, kSeparator), e.notice, e.description);
}

// A saved list of events and a calendar to import into it.
struct ImportTarget {
    explicit ImportTarget(std::vector<EventRow> rows)
    {
        list.reset(std::move(rows));
        file.save();
    }
    CommandOutcome import(const ProgressReport& progress = {})
    {
        return importEvents(list, file, calendar, kSeparator, progress, kToday);
    }

    QTemporaryDir dir;
    EventList list;
    Settings settings = Settings::defaults();
    EventsFile file{dir.filePath(EventsFile::kFileName), list, settings};
    CalendarImport calendar;
};

std::vector<EventRow> firstRows(int n)
{
    std::vector<EventRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(rowOf(entry(i)));
    return rows;
}

// A list of n events, and a calendar of 2n: the second half of them, as many new ones, those
// again with another notice, and the second half's texts on other dates.
struct LargeImport : ImportTarget {
    explicit LargeImport(int n) : ImportTarget(firstRows(n))
    {
        using Make = EventEntry (*)(int);
        const std::pair<int, Make> blocks[] = {
            {n / 2, entry}, {n, entry}, {n, renoticed}, {n / 2, moved}};
        for (const auto& [first, make] : blocks)
            for (int i = first; i < first + n / 2; ++i)
                calendar.events.push_back(make(i));
    }
};

// The processor time `work` takes on this thread, which other work on a busy machine does not
// add to.
template <typename Work>
double secondsFor(Work work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    const double start = now();
    work();
    return now() - start;
}

// A large calendar into a list that holds part of it: an event is there when its date text and
// description are, whatever its notice, and a calendar's own repeat is there once its first is
// in. The new events come in their order in one append and one save, with progress told now
// and then.
TEST(ImportEventsTest, ALargeCalendarComesInAtOnceWithProgressOnTheWay)
{
    LargeImport large(kLargeList);
    QSignalSpy appended(&large.list, &EventList::rowsAppended);
    QSignalSpy appendedOne(&large.list, &EventList::rowAppended);
    size_t reports = 0;
    const CommandOutcome outcome = large.import([&] { ++reports; });

    EXPECT_EQ(outcome.exitCode, kExitOk);
    const std::string count = std::to_string(kLargeList);
    EXPECT_EQ(outcome.output, count + " added, " + count + " already there, 0 skipped\n");
    EXPECT_EQ(appended.count(), 1);
    EXPECT_EQ(appendedOne.count(), 0);
    EXPECT_GT(reports, 1u);
    EXPECT_LT(reports, large.calendar.events.size() / 100);
    const int half = kLargeList / 2;
    ASSERT_EQ(large.list.scanCount(), 2 * kLargeList);
    for (int i = 0; i < half; ++i) {
        ASSERT_EQ(large.list.row(kLargeList + i), rowOf(entry(kLargeList + i))) << i;
        ASSERT_EQ(large.list.row(kLargeList + half + i), rowOf(moved(half + i))) << i;
    }

    EventList stored;
    Settings settings;
    EventsFile(large.file.path(), stored, settings).load();
    EXPECT_EQ(stored.eventRows(), large.list.eventRows());
}

// The calendar imported once more, when all of it is there: nothing comes in and nothing is
// saved, so only finding the events is timed, against listing the list it searches.
TEST(ImportEventsTest, FindingEveryEventCostsAFewListingsNotOneSearchEach)
{
    LargeImport large(kLargeList);
    large.import();
    double listing = std::numeric_limits<double>::max(), finding = listing;
    std::string listed;
    CommandOutcome outcome;
    for (int t = 0; t < kTimings; ++t) {
        listing = std::min(listing,
                           secondsFor([&] { listed = listText(large.list, QDate(2026, 12, 14)); }));
        finding = std::min(finding, secondsFor([&] { outcome = large.import(); }));
    }
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 2 * kLargeList);
    EXPECT_EQ(outcome.output,
              "0 added, " + std::to_string(2 * kLargeList) + " already there, 0 skipped\n");
    EXPECT_LT(finding, kListings * listing)
        << "listing " << listing * 1000 << " ms, finding " << finding * 1000 << " ms";
}

// An added event whose notice was cut says so on a line of its own, before the skipped ones;
// one that was already there is not added and has no line.
TEST(ImportEventsTest, AnAddedEventWhoseNoticeWasCutSaysSo)
{
    ImportTarget target({rowOf(entry(0))});
    EventEntry far = entry(2), weekly = entry(1), plain = entry(3);  // monthly, weekly, yearly
    far.notice = std::to_string(kMaxNotice);
    weekly.notice = std::to_string(kMaxWeeklyNotice);
    target.calendar.events = {entry(0), far, plain, weekly};
    target.calendar.askedNotice = {{0, 500}, {1, 400}, {3, 9}};
    target.calendar.skipped = {{"Bins", "it repeats every 2 weeks"}};

    const CommandOutcome outcome = target.import();
    EXPECT_EQ(outcome.exitCode, kExitOk);
    EXPECT_EQ(outcome.output,
              "3 added, 1 already there, 1 skipped\n"
              "  Event number 2: added (notice cut from 400 to 364 days)\n"
              "  Event number 1: added (notice cut from 9 to 6 days)\n"
              "  Bins: it repeats every 2 weeks\n");
    EXPECT_EQ(target.list.scanCount(), 4);
}

// A rule is the same event by its rule, whatever day its date text was made on; a plain row on
// the same day is another event.
TEST(ImportEventsTest, AnEventWithARuleIsFoundByItsRule)
{
    EventEntry secondTuesday{RecurrenceKind::Monthly, "8", "", "", "", "0", "Club"};
    secondTuesday.repeatRule = "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261208";
    EventEntry plain15{RecurrenceKind::Monthly, "15", "", "", "", "0", "Rent"};
    EventEntry every2On15 = plain15;
    every2On15.repeatRule = "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15;DTSTART=20261215";

    ImportTarget target({});
    target.calendar.events = {secondTuesday, plain15};
    ASSERT_EQ(target.import().output, "2 added, 0 already there, 0 skipped\n");
    // a month on, the 2nd Tuesday's date text would be another day
    target.calendar.events = {secondTuesday, every2On15};
    EXPECT_EQ(
        importEvents(target.list, target.file, target.calendar, kSeparator, {}, kToday.addMonths(1))
            .output,
        "1 added, 1 already there, 0 skipped\n");
    EXPECT_EQ(target.list.scanCount(), 3);
}

}  // namespace
