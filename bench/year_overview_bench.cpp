// Times showing the Year Overview with 100, 1,000 and 10,000 stored events: reading them from
// Events.dat, placing them on the year, and painting the grid once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "events/ini_file.h"
#include "platform/fake_platform.h"
#include "ui/app_context.h"
#include "yearview/year_overview_window.h"
#include "yearview/year_grid.h"

using namespace vorundix;

namespace {

void writeEventsFile(const QString& path, int count)
{
    IniFile ini;
    ini.writeString("Version", "Version", "v3");
    ini.writeString("Check", "Check", std::to_string(count));
    const char* kinds[] = {"-xx-xx : Monthly", "-05-xx : Yearly", "-07-2026", "Friday : Weekly"};
    for (int i = 1; i <= count; ++i) {
        const std::string key = std::to_string(i);
        const int kind = i % 4;
        const std::string day = std::to_string(10 + i % 18);
        ini.writeString("Dates", key, kind == 3 ? kinds[3] : day + kinds[kind]);
        ini.writeString("Events", key, "Event number " + key);
    }
    ini.save(path);
}

void ShowYearOverview(benchmark::State& state)
{
    QTemporaryDir dir;
    FakePlatform platform;
    platform.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    AppContext ctx(platform, dir.path());
    writeEventsFile(ctx.eventsFile.path(), int(state.range(0)));
    YearOverviewWindow planner(ctx);
    for (auto _ : state) {
        planner.show();  // clears the coming days, marks the year
        benchmark::DoNotOptimize(planner.findChild<YearGrid*>("PIM")->grab());  // painted once
        state.PauseTiming();
        planner.hide();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ShowYearOverview)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
