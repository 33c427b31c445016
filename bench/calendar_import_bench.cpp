// Times reading an iCalendar file and importing its events with the save: a 20 MB calendar of
// 65,811 events into a list of 0 and of 10,000 events, also with the list shown as the Events
// Manager shows it; and calendars of 100, 1,000 and 10,000 events, read alone and imported into
// a list as large, whose cost per event should stay flat.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "events/event_list_model.h"
#include "events/events_file.h"
#include "exchange/event_changes.h"
#include "exchange/icalendar_import.h"

using namespace vorundix;

namespace {

constexpr int kLargeCalendarEvents = 65811;  // the calendar that once froze the windows
constexpr int kLargeListEvents = 10000;
constexpr char kSeparator = '-';
const QDate kFirstDay(2012, 1, 1);
constexpr int kDays = 18000;  // single dates up to 2061, the last year a row can hold

// The i-th event as a calendar program writes it, about 300 bytes: mostly single dates, and
// weekly, monthly and yearly rules; every fifth with an alarm two days before.
std::string vevent(int i)
{
    const QDate start = kFirstDay.addDays(i % kDays);
    const std::string date = start.toString(QStringLiteral("yyyyMMdd")).toStdString();
    const std::string day = std::to_string(1 + i % 28);
    std::string text = "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
                       "-5f2c9e1a-7b3d-4e8f-a1c6-0d9e8b7a6c5f@calendar.example.org\r\n"
                       "DTSTAMP:20260301T090000Z\r\nLAST-MODIFIED:20250101T120000Z\r\n"
                       "DTSTART;VALUE=DATE:" +
                       date + "\r\nSUMMARY:Event number " + std::to_string(i) +
                       "\r\nDESCRIPTION:Brought over from the old calendar.\r\n"
                       "TRANSP:TRANSPARENT\r\n";
    switch (i % 10) {
    case 0: text += "RRULE:FREQ=WEEKLY\r\n"; break;
    case 1: text += "RRULE:FREQ=MONTHLY;BYMONTHDAY=" + day + "\r\n"; break;
    case 2:
        text += "RRULE:FREQ=YEARLY;BYMONTH=" + std::to_string(1 + i % 12) + ";BYMONTHDAY=" + day +
                "\r\n";
        break;
    default: break;
    }
    if (i % 5 == 0)
        text +=
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P2D\r\nDESCRIPTION:Reminder\r\n"
            "END:VALARM\r\n";
    return text + "END:VEVENT\r\n";
}

QByteArray calendarText(int events)
{
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Calendar//EN\r\n";
    for (int i = 0; i < events; ++i)
        text += vevent(i);
    text += "END:VCALENDAR\r\n";
    return QByteArray::fromStdString(text);
}

// An events file in a folder of its own whose list holds `count` events none of the calendars
// brings.
struct Target {
    explicit Target(int count)
    {
        std::vector<EventRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(EventList::newEvent("25-12-xx : Yearly", std::to_string(i % 365),
                                               "Already there " + std::to_string(i)));
        list.reset(std::move(rows));
        file.save();
    }

    QTemporaryDir dir;
    EventList list;
    Settings settings = Settings::defaults();
    EventsFile file{dir.filePath(EventsFile::kFileName), list, settings};
};

enum class Shown { No, InTheGrid };

// Reads `text` and imports it into a fresh target of `existing` events, each time; with the
// list in the Events Manager's grid, until the grid is painted again.
void timeImport(benchmark::State& state, const QByteArray& text, int existing,
                Shown shown = Shown::No)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Target>(existing);
        EventListModel model(target->list);
        std::optional<QTableView> grid;
        if (shown == Shown::InTheGrid) {
            grid.emplace().setModel(&model);
            grid->resize(900, 500);
            grid->show();
            QApplication::processEvents();
        }
        state.ResumeTiming();
        const CommandOutcome outcome = importEvents(target->list, target->file, readCalendar(text),
                                                    kSeparator, {}, QDate(2026, 12, 14));
        benchmark::DoNotOptimize(outcome);
        if (grid) {
            grid->repaint();
            QApplication::processEvents();
        }
        state.PauseTiming();
        grid.reset();
        target.reset();
        state.ResumeTiming();
    }
    state.counters["calendar_MB"] = double(text.size()) / 1e6;
}

const QByteArray& largeCalendar()
{
    static const QByteArray text = calendarText(kLargeCalendarEvents);
    return text;
}

// Reading alone, a calendar of state.range(0) events.
void BM_ReadCalendar(benchmark::State& state)
{
    const QByteArray text = calendarText(int(state.range(0)));
    CalendarImport calendar;
    for (auto _ : state) {
        calendar = readCalendar(text);
        benchmark::DoNotOptimize(calendar);
    }
    state.counters["calendar_MB"] = double(text.size()) / 1e6;
    state.counters["events"] = double(calendar.events.size());
    state.counters["skipped"] = double(calendar.skipped.size());
    state.SetComplexityN(state.range(0));
}

// The large calendar into a list of state.range(0) events.
void BM_ImportLargeCalendar(benchmark::State& state)
{
    timeImport(state, largeCalendar(), int(state.range(0)));
}

void BM_ImportLargeCalendarIntoTheShownList(benchmark::State& state)
{
    timeImport(state, largeCalendar(), int(state.range(0)), Shown::InTheGrid);
}

// A calendar of state.range(0) events into a list that holds as many.
void BM_ImportCalendar(benchmark::State& state)
{
    const int events = int(state.range(0));
    timeImport(state, calendarText(events), events);
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_ReadCalendar)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(kLargeCalendarEvents)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLargeCalendar)->Arg(0)->Arg(kLargeListEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportLargeCalendarIntoTheShownList)
    ->Arg(kLargeListEvents)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCalendar)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
