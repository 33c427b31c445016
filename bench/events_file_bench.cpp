// Times loading and saving Events.dat with 100, 1,000 and 10,000 events; the cost per event
// should stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "events/events_file.h"

using namespace vorundix;

namespace {

void fillList(EventList& list, int count)
{
    std::vector<EventRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({"05-12-2026", std::to_string(i % 365), "Event number " + std::to_string(i),
                        i % 2 ? "Y" : "N"});
    list.reset(std::move(rows));
}

// Times `operation` on an events file that holds state.range(0) events.
template <class Operation>
void timeOnFile(benchmark::State& state, Operation operation)
{
    QTemporaryDir dir;
    EventList list;
    Settings settings{3600000, "AttentionM.wav", 4};
    fillList(list, int(state.range(0)));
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
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEvents)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
