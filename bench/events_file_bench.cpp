// Times loading and saving Events.dat with 100, 1,000 and 10,000 events; the cost per event
// should stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "events/events_file.h"

using namespace vorundix;

namespace {

// With `repeats`, every other event repeats by a rule and every fourth counts its years: their
// sections, and the fingerprints that pair them with their rows, are read and written too.
void fillList(EventList& list, int count, bool repeats)
{
    std::vector<EventRow> rows;
    for (int i = 0; i < count; ++i) {
        EventRow& row =
            rows.emplace_back(EventRow{"05-12-2026", std::to_string(i % 365),
                                       "Event number " + std::to_string(i), i % 2 ? "Y" : "N"});
        if (repeats && i % 2 == 0) {
            row.dateText = "Friday : Weekly";
            row.repeatRule = "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20261218";
        } else if (repeats && i % 4 == 1) {
            row.dateText = "08-03-xx : Yearly";
            row.since = "1986 birthday";
        }
    }
    list.reset(std::move(rows));
}

// Times `operation` on an events file that holds state.range(0) events.
template <class Operation>
void timeOnFile(benchmark::State& state, Operation operation)
{
    QTemporaryDir dir;
    EventList list;
    Settings settings{3600000, "AttentionM.wav", 4};
    fillList(list, int(state.range(0)), state.range(1) != 0);
    EventsFile file(dir.filePath("Events.dat"), list, settings);
    file.save();
    for (auto _ : state)
        operation(file);
    state.SetComplexityN(state.range(0));
}

void BM_SaveEvents(benchmark::State& state)
{
    timeOnFile(state, [](EventsFile& file) { file.save(); });
}

void BM_LoadEvents(benchmark::State& state)
{
    timeOnFile(state, [](EventsFile& file) { file.load(); });
}

}  // namespace

BENCHMARK(BM_SaveEvents)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"events", "repeats"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEvents)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"events", "repeats"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
