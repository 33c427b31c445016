// Times syncing the list with a calendar on a Radicale of the benchmark's own, on 127.0.0.1, at
// 100, 1,000 and 10,000 events: the first sync into an empty calendar, a sync with nothing
// changed, and a second computer's first sync that receives them all. Each reports the requests
// it sent; only the server's answers are waited for, so the time is wall-clock time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "events/event_list.h"
#include "events/events_file.h"
#include "sync/caldav/caldav_client.h"
#include "exchange/icalendar_export.h"
#include "sync/calendar_sync.h"
#include "sync/sync_session.h"
#include "tests/support/answer_of.h"
#include "tests/support/caldav_server.h"

using namespace vorundix;
using vorundix::test::CalDavServer;

namespace {

// A bound on one sync, above the hours the first of 10,000 events takes Radicale.
constexpr int kSyncWithinMs = 4 * 60 * 60'000;
const QDate kToday(2026, 12, 14);
const QDateTime kStamp(kToday, QTime(9, 0), Qt::UTC);
constexpr std::array<const char*, 7> kWeekdays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                               "Friday", "Saturday", "Sunday"};

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The i-th event of a list as people keep one: three in ten once, two weekly, two monthly (one
// of them by a rule of its own), three yearly (two counting the years since a birthday).
EventRow benchRow(int i)
{
    const std::string day = twoDigits(1 + i % 28);
    const std::string month = twoDigits(1 + i % 12);
    EventRow row{"", std::to_string(i % 15), "Event number " + std::to_string(i), "N"};
    switch (i % 10) {
    case 0:
    case 1:
    case 2: row.dateText = day + "-" + month + "-2027"; break;
    case 3:
    case 4:
        row.dateText = kWeekdays[size_t(i % 7)] + std::string(" : Weekly");
        row.noticeDays = std::to_string(i % 7);  // a calendar holds no more for a weekly event
        break;
    case 5: row.dateText = day + "-xx-xx : Monthly"; break;
    case 6:
        row.dateText = "08-xx-xx : Monthly";
        row.repeatRule = "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261208";
        break;
    case 7: row.dateText = day + "-" + month + "-xx : Yearly"; break;
    default:
        row.dateText = day + "-" + month + "-xx : Yearly";
        row.since = std::to_string(1940 + i % 80) + " birthday";
    }
    return row;
}

template <class T, class Call>
std::optional<T> waitFor(Call call, int withinMs)
{
    return vorundix::test::answerWithin<T>(call, withinMs);
}

// One computer: its own folder, list, file, state and connection, as the program has them.
class Computer {
public:
    Computer(const CalDavAccount& account, QUrl calendar, int events)
        : m_calendar(std::move(calendar)),
          m_client(account),
          m_engine(m_client),
          m_session(m_list, m_file, m_folder.filePath(kSyncStateFileName), m_engine)
    {
        std::vector<EventRow> rows;
        for (int i = 0; i < events; ++i)
            rows.push_back(benchRow(i));
        m_list.reset(std::move(rows));
        m_file.save();
    }

    std::optional<SyncReport> sync()
    {
        return waitFor<SyncReport>(
            [&](auto done) { m_session.run(m_calendar, kToday, '-', kStamp, done); },
            kSyncWithinMs);
    }
    const QUrl& calendar() const { return m_calendar; }
    // The list as one calendar file, each event under the identity the list gives it.
    QByteArray calendarFile()
    {
        if (giveIdentities(m_list))
            m_file.save();
        return exportCalendar(m_list.eventRows(), kToday, kStamp).text;
    }

private:
    QTemporaryDir m_folder;
    EventList m_list;
    Settings m_settings = Settings::defaults();
    EventsFile m_file{m_folder.filePath(EventsFile::kFileName), m_list, m_settings};
    QUrl m_calendar;
    CalDavClient m_client;
    CalendarSync m_engine;
    SyncSession m_session;
};

struct Expected {
    int sent = 0;
    int received = 0;
};

// Why `report` is not that of a sync that ended having sent and received as expected, with
// nothing in conflict and nothing left on the server; empty when it is.
QString syncFailure(const std::optional<SyncReport>& report, Expected expected)
{
    if (!report)
        return QStringLiteral("the sync did not end");
    if (!report->ok())
        return QStringLiteral("the sync did not end: ") + report->error;
    if (report->sent != expected.sent || report->received != expected.received ||
        report->conflicts != 0 || !report->leftThere.isEmpty()) {
        return QStringLiteral("the sync did other than expected: ") + syncCountsText(*report);
    }
    return {};
}

// What the benchmarks share: Radicale, started by the first that needs it, and for each size a
// computer whose events fill a calendar. main owns it, so it goes before the application does.
class Bench {
public:
    // Empty once Radicale answers; otherwise why it does not.
    QString start()
    {
        if (!m_client) {
            if (!m_server.installed())
                return QStringLiteral("Radicale is not installed");
            if (const QString why = m_server.start(); !why.isEmpty())
                return why;
            m_client = std::make_unique<CalDavClient>(account());
        }
        return {};
    }
    CalDavAccount account() const
    {
        return {m_server.url(), CalDavServer::kUser, CalDavServer::kPassword};
    }
    std::optional<QUrl> newCalendar()
    {
        const QString name = QStringLiteral("bench-%1").arg(++m_calendarsMade);
        const auto made = waitFor<DavResult<DavCalendar>>(
            [&](auto done) { m_client->makeCalendar(name, done); }, kSyncWithinMs);
        if (!made || !made->ok())
            return std::nullopt;
        return made->value.url;
    }
    // A computer whose `events` events its calendar holds too, synced once more since it met
    // them, so that it knows the calendar's tag. The calendar is filled in one request, as one
    // calendar file (which Radicale takes): sent one by one, 10,000 take Radicale hours.
    Computer* filled(int events, QString& why)
    {
        if (const auto at = m_filled.find(events); at != m_filled.end())
            return at->second.get();
        // Tried once: a failure costs minutes at 10,000 events.
        if (const auto at = m_fillFailed.find(events); at != m_fillFailed.end()) {
            why = at->second;
            return nullptr;
        }
        Computer* computer = fill(events, why);
        if (!computer)
            m_fillFailed[events] = why;
        return computer;
    }

private:
    Computer* fill(int events, QString& why)
    {
        const QString path = QStringLiteral("/%1/filled-%2/")
                                 .arg(QLatin1String(CalDavServer::kUser))
                                 .arg(++m_calendarsMade);
        const QUrl calendar = m_server.url().resolved(QUrl(path));
        auto computer = std::make_unique<Computer>(account(), calendar, events);
        if (why = putWholeCalendar(calendar, computer->calendarFile()); !why.isEmpty())
            return nullptr;
        // Both sides alike: the first sync adopts them all and sends nothing.
        for (int sync = 0; sync < 2; ++sync) {
            if (why = syncFailure(computer->sync(), {}); !why.isEmpty())
                return nullptr;
        }
        return (m_filled[events] = std::move(computer)).get();
    }

    // Empty once `ics` is stored as the calendar at `url`; otherwise why not. Sent here rather
    // than by the client, whose requests give up after 30 seconds: 10,000 events take longer.
    QString putWholeCalendar(const QUrl& url, const QByteArray& ics)
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/calendar; charset=utf-8");
        const QByteArray login = QByteArray(CalDavServer::kUser) + ':' + CalDavServer::kPassword;
        request.setRawHeader("Authorization", "Basic " + login.toBase64());
        request.setTransferTimeout(kSyncWithinMs);
        std::unique_ptr<QNetworkReply> reply(m_network.put(request, ics));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status < 300)
            return {};
        return QStringLiteral("the calendar was not filled: %1").arg(reply->errorString());
    }

    CalDavServer m_server;
    std::unique_ptr<CalDavClient> m_client;
    QNetworkAccessManager m_network;
    int m_calendarsMade = 0;
    std::map<int, std::unique_ptr<Computer>> m_filled;
    std::map<int, QString> m_fillFailed;
};

Bench* g_bench = nullptr;

// Times one sync as the iteration's time and counts its requests; false, with the benchmark
// skipped, when it did not end or did other than expected.
bool timedSync(benchmark::State& state, Computer& computer, Expected expected, double& requests)
{
    QElapsedTimer clock;
    clock.start();
    const std::optional<SyncReport> report = computer.sync();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    if (const QString why = syncFailure(report, expected); !why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return false;
    }
    requests += report->requests;
    return true;
}

void countRequests(benchmark::State& state, double requests)
{
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}

// Whether Radicale answers; the benchmark skipped when it does not.
bool serverReady(benchmark::State& state)
{
    const QString why = g_bench->start();
    if (!why.isEmpty())
        state.SkipWithError(why.toStdString().c_str());
    return why.isEmpty();
}

void FirstSyncIntoAnEmptyCalendar(benchmark::State& state)
{
    const int events = int(state.range(0));
    if (!serverReady(state))
        return;
    double requests = 0;
    for (auto _ : state) {
        const std::optional<QUrl> calendar = g_bench->newCalendar();
        if (!calendar) {
            state.SkipWithError("no calendar could be made");
            break;
        }
        Computer computer(g_bench->account(), *calendar, events);
        if (!timedSync(state, computer, {events, 0}, requests))
            break;
    }
    countRequests(state, requests);
}

void SyncWithNothingChanged(benchmark::State& state)
{
    if (!serverReady(state))
        return;
    QString why;
    Computer* computer = g_bench->filled(int(state.range(0)), why);
    if (!computer) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    double requests = 0;
    for (auto _ : state) {
        if (!timedSync(state, *computer, {}, requests))
            break;
    }
    countRequests(state, requests);
}

void SecondComputersFirstSync(benchmark::State& state)
{
    const int events = int(state.range(0));
    if (!serverReady(state))
        return;
    QString why;
    const Computer* filled = g_bench->filled(events, why);
    if (!filled) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    double requests = 0;
    for (auto _ : state) {
        Computer second(g_bench->account(), filled->calendar(), 0);
        if (!timedSync(state, second, {0, events}, requests))
            break;
    }
    countRequests(state, requests);
}

}  // namespace

// A sync of thousands of events takes seconds: each run times one, and a few runs give the
// median. The first sync of 10,000 runs once: Radicale checks each new event against every one
// the calendar holds, so it takes hours there; leave it out with
// --benchmark_filter=-FirstSyncIntoAnEmptyCalendar/events:10000
BENCHMARK(FirstSyncIntoAnEmptyCalendar)
    ->ArgName("events")
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FirstSyncIntoAnEmptyCalendar)
    ->ArgName("events")
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SyncWithNothingChanged)
    ->ArgName("events")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SecondComputersFirstSync)
    ->ArgName("events")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Bench bench;
    g_bench = &bench;
    benchmark::RunSpecifiedBenchmarks();
    g_bench = nullptr;
    benchmark::Shutdown();
    return 0;
}
