// Times building the alert window's reminders for 100, 1,000 and 10,000 due events, into the
// real reminder view, and catching up the missed ones after years away; the cost per event
// should stay flat as the list grows, and the catch-up's as the years grow.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>

#include "reminders/build_reminders.h"
#include "reminders/missed_reminders.h"
#include "reminders/reminder_view.h"

using namespace vorundix;

namespace {

// Yearly events whose notice covers the year: every one of them is due.
void fillDueEvents(EventList& list, int count)
{
    std::vector<EventRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({"25-12-xx : Yearly", "365", "Event number " + std::to_string(i), "N"});
    list.reset(std::move(rows));
}

void BuildRemindersIntoTheView(benchmark::State& state)
{
    EventList list;
    fillDueEvents(list, int(state.range(0)));
    ReminderView view;
    view.resize(520, 300);
    view.show();
    for (auto _ : state) {
        buildReminders(list, QDate(2026, 3, 10), false, view);
        view.repaint();  // what the user waits for: the view painted with its reminders
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The computation alone, into a plain list; with range(1), every event repeats every 2 weeks.
void BuildRemindersIntoAList(benchmark::State& state)
{
    EventList list;
    fillDueEvents(list, int(state.range(0)));
    if (state.range(1) != 0) {
        std::vector<EventRow> rows = list.eventRows();
        for (EventRow& row : rows) {
            row.dateText = "Friday : Weekly";
            row.noticeDays = "6";
            row.repeatRule = "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20260313";
        }
        list.reset(std::move(rows));
    }
    ReminderList items;
    for (auto _ : state)
        buildReminders(list, QDate(2026, 3, 10), false, items);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every kind that is caught up, and weekly events, which are not; the program last ran
// range(1) years before today.
void MissedRemindersAfterYearsAway(benchmark::State& state)
{
    const char* const dates[] = {"09-xx-xx : Monthly", "29-02-xx : Yearly", "15-06-2020",
                                 "Monday : Weekly"};
    std::vector<EventRow> rows;
    for (int i = 0; i < int(state.range(0)); ++i)
        rows.push_back({dates[i % 4], "0", "Event number " + std::to_string(i), "N"});
    EventList list;
    list.reset(std::move(rows));
    const QDate today(2026, 3, 10);
    const QDate lastDay = today.addYears(-int(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(missedOccurrences(list, lastDay, today));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(MissedRemindersAfterYearsAway)
    ->Args({100, 10})
    ->Args({1000, 10})
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->Args({10000, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BuildRemindersIntoAList)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"events", "rules"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BuildRemindersIntoTheView)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
