// Two computers' lists kept in step through a real calendar server of the test's own.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>
#include <set>

#include "events/event_list.h"
#include "events/events_file.h"
#include "sync/caldav/caldav_client.h"
#include "sync/calendar_sync.h"
#include "sync/sync_session.h"
#include "sync/sync_state.h"
#include "tests/support/answer_of.h"
#include "tests/support/caldav_server.h"

using namespace vorundix;
using vorundix::test::CalDavServer;
using vorundix::test::DavServerKind;

namespace {

// Upper bound in milliseconds for each awaited answer from a sync or the server; the
// thousand-event test passes its own larger bound.
constexpr int kAnswerWithinMs = 30'000;
// A fixed "today" given to every sync, so results that depend on the date do not change with the
// day the test runs.
const QDate kToday(2026, 12, 14);
// A fixed stamp for every sync, at 09:00 UTC on kToday.
const QDateTime kStamp(kToday, QTime(9, 0), Qt::UTC);

// Four sample rows of different repeat kinds, shared by the tests; their descriptions are what
// find(), edit() and remove() look them up by.
const EventRow kDentist{"24-12-2026", "2", "Dentist", "N"};
const EventRow kBins{"Tuesday : Weekly", "0", "Bins out", "N"};
// This row carries its own iCalendar repeat rule beside its date text.
const EventRow kClub{"08-xx-xx : Monthly", "1", "Club", "N",
                     "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261208"};
const EventRow kAnna{"08-03-xx : Yearly", "7", "Anna", "N", "", "1986 birthday"};

// Runs an asynchronous call and waits for its answer; on a timeout it records a failure and
// returns a default-constructed T, so the test goes on and reports its later mismatches too.
template <class T, class Call>
T waitFor(Call call, int withinMs = kAnswerWithinMs)
{
    const std::optional<T> answer = test::answerWithin<T>(call, withinMs);
    EXPECT_TRUE(answer) << "no answer";
    return answer.value_or(T{});
}

// One computer: its own folder, list, file, state and connection.
class Computer {
public:
    // Members are built in declaration order (folder, list, settings, file, calendar, client,
    // engine, session), so the engine can take the client and the session the list, file and
    // engine by reference; the state file sits in this computer's own temporary folder, so two
    // computers never share sync state.
    Computer(const CalDavAccount& account, QUrl calendar)
        : m_calendar(std::move(calendar)),
          m_client(account),
          m_engine(m_client),
          m_session(m_list, m_file, m_folder.filePath(kSyncStateFileName), m_engine)
    {
        // Loads the events file from the fresh folder before any row is added.
        m_file.load();
    }

    // Saves at once, so the next sync sees the row on disk.
    void add(const EventRow& row)
    {
        addUnsaved(row);
        saveList();
    }
    // addUnsaved and saveList let a caller append many rows and write the file once, as the
    // thousand-event test does.
    void addUnsaved(const EventRow& row) { m_list.appendEvent(row); }
    void saveList() { m_file.save(); }
    // The row holding `description`, changed by `change` and saved.
    template <class Change>
    void edit(const std::string& description, Change change)
    {
        // ASSERT_GE in a void function returns from edit only, not from the test, when no row
        // holds the description.
        const int row = find(description);
        ASSERT_GE(row, 0) << description;
        // The row is copied, changed and written back with replaceRow, then the file is saved.
        EventRow event = m_list.row(row);
        change(event);
        m_list.replaceRow(row, event);
        m_file.save();
    }
    void remove(const std::string& description)
    {
        // The row is cleared in place; contents() skips blank rows, so a cleared row is not
        // counted.
        m_list.clearRow(find(description));
        m_file.save();
    }

    // Starts one session run on this computer's calendar with the fixed date and stamp and waits
    // up to withinMs for its report; run returning false fails the test.
    SyncReport sync(int withinMs = kAnswerWithinMs)
    {
        return waitFor<SyncReport>(
            [&](auto done) { EXPECT_TRUE(m_session.run(m_calendar, kToday, '-', kStamp, done)); },
            withinMs);
    }

    // One sync, the row holding `description` changed by `change` and saved as the sync's first
    // write to the server goes out: an edit made while a sync runs.
    template <class Change>
    SyncReport syncEditingMeanwhile(const std::string& description, Change change)
    {
        // The observer is called at each engine step; std::exchange lets only the first call edit,
        // so exactly one edit happens, while the sync is still running.
        bool edited = false;
        m_engine.setStepObserver([&](int) {
            if (!std::exchange(edited, true))
                edit(description, change);
        });
        const SyncReport report = sync();
        // Clears the observer so later syncs of this computer run undisturbed.
        m_engine.setStepObserver({});
        EXPECT_TRUE(edited) << "no request went out";
        return report;
    }

    // What the list holds, as both sides compare it; read back from the file.
    std::multiset<std::string> contents()
    {
        // A fresh list and file on the same path, so the result shows what was saved, not what is
        // only held in memory.
        EventList list;
        Settings settings;
        EventsFile file(m_file.path(), list, settings);
        file.load();
        // A multiset, so an event held twice is counted twice.
        std::multiset<std::string> all;
        for (const EventRow& row : list.eventRows()) {
            if (!row.isBlank())
                all.insert(syncContent(row));
        }
        return all;
    }
    // Index of the first matching row, searching from the start; callers treat a negative result
    // as not found.
    int find(const std::string& description) const
    {
        return m_list.findRow(-1,
                              [&](const EventRow& row) { return row.description == description; });
    }
    const EventList& list() const { return m_list; }
    EventList& editableList() { return m_list; }
    CalendarSync& engine() { return m_engine; }
    // The same path the session was given for its state.
    QString statePath() const { return m_folder.filePath(kSyncStateFileName); }

private:
    QTemporaryDir m_folder;
    EventList m_list;
    Settings m_settings;
    // Initialised in-class after m_folder, m_list and m_settings, which it uses; moving those
    // declarations below it would hand it unbuilt members.
    EventsFile m_file{m_folder.filePath(EventsFile::kFileName), m_list, m_settings};
    QUrl m_calendar;
    CalDavClient m_client;
    CalendarSync m_engine;
    SyncSession m_session;
};

// Expected contents in the same form as Computer::contents, for direct comparison.
std::multiset<std::string> contentsOf(std::initializer_list<EventRow> rows)
{
    std::multiset<std::string> all;
    for (const EventRow& row : rows)
        all.insert(syncContent(row));
    return all;
}

// A copy of a sample row under another description, to make distinct events from the same kinds.
EventRow described(EventRow row, const std::string& description)
{
    row.description = description;
    return row;
}

// Runs each test once per server kind; every test gets a freshly started server and a new
// calendar.
class CalendarSyncTest : public ::testing::TestWithParam<DavServerKind> {
protected:
    void SetUp() override
    {
        // A server kind not installed on this machine skips the test instead of failing it.
        if (!m_server.installed())
            GTEST_SKIP() << GetParam().name.toStdString() << " is not installed";
        // An empty string means the server started; otherwise it holds the reason.
        const QString why = m_server.start();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        // The fixture's own client makes the calendar and lets tests read and write the server
        // behind the computers' backs.
        m_client = std::make_unique<CalDavClient>(account());
        const auto made = waitFor<DavResult<DavCalendar>>(
            [&](auto done) { m_client->makeCalendar(QStringLiteral("Vorundix"), done); });
        ASSERT_TRUE(made.ok()) << made.error.toStdString();
        // Every computer made by computer() syncs with this calendar.
        m_calendar = made.value.url;
    }

    // The password is a parameter so a test can build an account with a wrong one.
    CalDavAccount account(const QString& password = CalDavServer::kPassword) const
    {
        return {m_server.url(), CalDavServer::kUser, password};
    }
    std::unique_ptr<Computer> computer(const QString& password = CalDavServer::kPassword)
    {
        return std::make_unique<Computer>(account(password), m_calendar);
    }
    // Lists the calendar's resources with the fixture's client; a failed listing is reported and
    // its value returned as it is.
    QList<DavResource> onServer()
    {
        const auto listed = waitFor<DavResult<QList<DavResource>>>(
            [&](auto done) { m_client->listEvents(m_calendar, done); });
        EXPECT_TRUE(listed.ok()) << listed.error.toStdString();
        return listed.value;
    }
    // Uploads raw iCalendar text; with `over` it targets that listed resource by its href and the
    // etag it was listed with, otherwise it sends neither.
    DavResult<DavStored> putRaw(const QString& uid, const QByteArray& ics,
                                const DavResource* over = nullptr)
    {
        DavUpload upload{uid, over ? over->href : QUrl(), over ? over->etag : QString(), ics};
        return waitFor<DavResult<DavStored>>(
            [&](auto done) { m_client->put(m_calendar, upload, done); });
    }

    // Built from the test's parameter when the fixture is constructed.
    CalDavServer m_server{GetParam()};
    std::unique_ptr<CalDavClient> m_client;
    QUrl m_calendar;
};

// Compares through syncCountsText, so a mismatch reads as the report text would.
void expectCounts(const SyncReport& report, int sent, int received, int conflicts, int left)
{
    EXPECT_TRUE(report.ok()) << report.error.toStdString();
    SyncReport expected;
    expected.sent = sent;
    expected.received = received;
    expected.conflicts = conflicts;
    // leftThere is given `left` entries, so its size matches the expected count.
    expected.leftThere = QStringList(left, QStringLiteral("x"));
    EXPECT_EQ(syncCountsText(report).toStdString(), syncCountsText(expected).toStdString());
}

TEST_P(CalendarSyncTest, FirstSyncSendsEverythingAndOneWithNothingChangedIsOneRequest)
{
    auto anna = computer();
    for (const EventRow& row : {kDentist, kBins, kClub, kAnna})
        anna->add(row);
    // The first sync sends all four rows and the server then holds four events.
    expectCounts(anna->sync(), 4, 0, 0, 0);
    EXPECT_EQ(onServer().size(), 4);
    // The first sync after a write learns the calendar's new tag.
    expectCounts(anna->sync(), 0, 0, 0, 0);
    // With the tag known, a sync with nothing changed needs a single request.
    const SyncReport quiet = anna->sync();
    expectCounts(quiet, 0, 0, 0, 0);
    EXPECT_EQ(quiet.requests, 1);
}

// A row an editor broke makes no event; it stays here, is named, and stops nothing else. It
// costs a quiet sync nothing more than the calendar's tag, and goes out once it is mended.
TEST_P(CalendarSyncTest, RowWhoseDateCannotBeReadStaysHereAndIsNamed)
{
    // The expected name of the broken row: 31 February is a date that cannot be read.
    const QStringList broken{QStringLiteral("Broken: its date cannot be read")};
    auto anna = computer();
    anna->add({"31-02-xx : Yearly", "0", "Broken", "N"});
    anna->add(kDentist);
    const SyncReport report = anna->sync();
    expectCounts(report, 1, 0, 0, 0);
    EXPECT_EQ(report.keptHere, broken);
    EXPECT_EQ(onServer().size(), 1);
    // Both rows are still in the file: the broken one is kept, not dropped.
    EXPECT_EQ(anna->contents().size(), 2u);

    anna->sync();  // learns the tag after its write
    const SyncReport quiet = anna->sync();
    expectCounts(quiet, 0, 0, 0, 0);
    EXPECT_EQ(quiet.requests, 1);
    EXPECT_EQ(quiet.keptHere, broken);

    // Mended to 28 February, a date that can be read, so the next sync sends it.
    anna->edit("Broken", [](EventRow& row) { row.dateText = "28-02-xx : Yearly"; });
    const SyncReport mended = anna->sync();
    expectCounts(mended, 1, 0, 0, 0);
    EXPECT_TRUE(mended.keptHere.isEmpty());
    EXPECT_EQ(onServer().size(), 2);

    // Removed while the calendar stands still: nothing to tell, nothing to send.
    anna->add({"31-02-xx : Yearly", "0", "Broken again", "N"});
    // Two syncs, so the tag moved by the mended send is learned before the removal is tried.
    anna->sync();
    anna->sync();
    anna->remove("Broken again");
    const SyncReport gone = anna->sync();
    expectCounts(gone, 0, 0, 0, 0);
    EXPECT_TRUE(gone.keptHere.isEmpty());
    EXPECT_EQ(onServer().size(), 2);
}

TEST_P(CalendarSyncTest, WhatOneComputerAddsEditsAndRemovesReachesTheOther)
{
    auto anna = computer();
    auto ben = computer();
    for (const EventRow& row : {kDentist, kBins, kClub, kAnna})
        anna->add(row);
    anna->sync();
    // Ben's first sync receives all four events anna sent.
    expectCounts(ben->sync(), 0, 4, 0, 0);
    EXPECT_EQ(ben->contents(), contentsOf({kDentist, kBins, kClub, kAnna}));

    ben->edit("Club", [](EventRow& row) { row.noticeDays = "3"; });
    ben->remove("Bins out");
    ben->add(described(kDentist, "Optician"));
    // Three sent: the changed notice days, the removal and the new row.
    expectCounts(ben->sync(), 3, 0, 0, 0);
    expectCounts(anna->sync(), 0, 3, 0, 0);
    EXPECT_EQ(anna->contents(), ben->contents());
    // Four rows: four, less the removed one, plus the added one.
    EXPECT_EQ(anna->contents().size(), 4u);
}

// The same list on a second computer before either synced: each event is kept once, and what
// only one of them has reaches the other.
TEST_P(CalendarSyncTest, SameListSetUpOnTwoComputersIsKeptOnce)
{
    auto anna = computer();
    auto ben = computer();
    for (const EventRow& row : {kDentist, kBins, kAnna}) {
        anna->add(row);
        ben->add(row);
    }
    ben->add(kClub);
    // Anna sends three; ben finds the same three there and sends only Club, then anna receives
    // Club, so nothing is doubled.
    expectCounts(anna->sync(), 3, 0, 0, 0);
    expectCounts(ben->sync(), 1, 0, 0, 0);
    expectCounts(anna->sync(), 0, 1, 0, 0);
    EXPECT_EQ(onServer().size(), 4);
    EXPECT_EQ(anna->contents(), contentsOf({kDentist, kBins, kClub, kAnna}));
    EXPECT_EQ(ben->contents(), anna->contents());

    // Paired rows carry the server's identities: an edit on one reaches the other.
    ben->edit("Anna", [](EventRow& row) { row.noticeDays = "3"; });
    expectCounts(ben->sync(), 1, 0, 0, 0);
    expectCounts(anna->sync(), 0, 1, 0, 0);
    EXPECT_EQ(anna->contents(), ben->contents());
    EXPECT_EQ(onServer().size(), 4);
}

TEST_P(CalendarSyncTest, ChangedOnBothSidesTheServersWinsAndThisComputersIsKept)
{
    auto anna = computer();
    auto ben = computer();
    anna->add(kDentist);
    anna->sync();
    ben->sync();
    anna->edit("Dentist", [](EventRow& row) { row.noticeDays = "5"; });
    ben->edit("Dentist", [](EventRow& row) { row.description = "Dentist at 9"; });
    // Anna syncs first, so her version becomes the server's.
    expectCounts(anna->sync(), 1, 0, 0, 0);
    expectCounts(ben->sync(), 0, 0, 1, 0);  // its own version goes as a new event, counted once
    // Anna's last sync fetches ben's own copy, so both sides end with the same two rows.
    anna->sync();
    EventRow annas = kDentist;
    annas.noticeDays = "5";
    const auto both =
        contentsOf({annas, described(kDentist, "Dentist at 9" + std::string(kOwnCopySuffix))});
    EXPECT_EQ(ben->contents(), both);
    EXPECT_EQ(anna->contents(), both);
}

// A change wins over a removal, whichever computer syncs first.
TEST_P(CalendarSyncTest, ChangeWinsOverRemovalInEitherOrder)
{
    // Both orders run against the same server calendar; the descriptions "Bins A" and "Bins B"
    // keep the two rounds' events apart.
    for (const bool removerFirst : {true, false}) {
        SCOPED_TRACE(removerFirst ? "remover first" : "editor first");
        auto anna = computer();
        auto ben = computer();
        const EventRow event = described(kBins, removerFirst ? "Bins A" : "Bins B");
        anna->add(event);
        anna->sync();
        ben->sync();
        anna->remove(event.description);
        ben->edit(event.description, [](EventRow& row) { row.noticeDays = "4"; });
        if (removerFirst) {
            anna->sync();
            ben->sync();
        } else {
            ben->sync();
            anna->sync();
        }
        // A last sync of anna picks up whatever the other computer's sync sent.
        anna->sync();
        EventRow kept = event;
        kept.noticeDays = "4";
        // A count of exactly one on each side: the change is neither lost nor doubled.
        EXPECT_EQ(anna->contents().count(syncContent(kept)), 1u);
        EXPECT_EQ(ben->contents().count(syncContent(kept)), 1u);
    }
}

TEST_P(CalendarSyncTest, PendingMarkStaysOnItsComputer)
{
    auto anna = computer();
    auto ben = computer();
    anna->add(kDentist);
    anna->sync();
    ben->sync();
    // The pending mark alone is not sent: the sync reports nothing sent or received.
    ben->edit("Dentist", [](EventRow& row) { row.pendingFlag = kPending; });
    expectCounts(ben->sync(), 0, 0, 0, 0);
    anna->edit("Dentist", [](EventRow& row) { row.noticeDays = "9"; });
    anna->sync();
    // Anna's notice change reaches ben, whose pending mark stays while only anna's flag stays
    // clear.
    expectCounts(ben->sync(), 0, 1, 0, 0);
    const EventRow& bens = ben->list().row(ben->find("Dentist"));
    EXPECT_EQ(bens.noticeDays, "9");
    EXPECT_TRUE(bens.isPending());
    EXPECT_FALSE(anna->list().row(anna->find("Dentist")).isPending());
}

// Builds one iCalendar item of the given component with a date start and a repeat rule;
// QString::arg fills %1 to %4 by number, so the rule lands in the RRULE line and the summary in
// the SUMMARY line although %4 comes first in the text.
QByteArray otherClientsItem(const char* component, const char* uid, const char* summary,
                            const char* rule)
{
    return QStringLiteral(
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another client//EN\r\n"
               "BEGIN:%1\r\nUID:%2\r\nDTSTAMP:20261201T000000Z\r\n"
               "DTSTART;VALUE=DATE:20261208\r\nRRULE:%4\r\nSUMMARY:%3\r\n"
               "END:%1\r\nEND:VCALENDAR\r\n")
        .arg(QLatin1String(component), QLatin1String(uid), QLatin1String(summary),
             QLatin1String(rule))
        .toUtf8();
}

// Another client (python3-caldav) saves each item to the calendar; false when it could not.
bool savedByAnotherClient(const QUrl& calendar, const QList<QByteArray>& items)
{
    // Each item goes to its own numbered .ics file in a temporary folder; the paths follow the
    // calendar, user and password as arguments.
    QTemporaryDir folder;
    QStringList arguments{QStringLiteral(VORUNDIX_OTHER_CALDAV_CLIENT), calendar.toString(),
                          CalDavServer::kUser, CalDavServer::kPassword};
    for (qsizetype i = 0; i < items.size(); ++i) {
        QFile file(folder.filePath(QString::number(i) + QStringLiteral(".ics")));
        // A file that cannot be opened or fully written returns false before the client is run.
        if (!file.open(QIODevice::WriteOnly) || file.write(items[i]) != items[i].size())
            return false;
        arguments << file.fileName();
    }
    QProcess client;
    // Both output streams are merged, so readAll shows all the client printed in the failure
    // message.
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral(VORUNDIX_SYSTEM_PYTHON), arguments);
    // Counts as done only if the client finishes within the bound and exits with code 0.
    const bool done = client.waitForFinished(kAnswerWithinMs) && client.exitCode() == 0;
    EXPECT_TRUE(done) << client.readAll().toStdString();
    return done;
}

TEST_P(CalendarSyncTest, WhatTheListCannotHoldStaysOnTheServerAndIsNamed)
{
    // Three items: a monthly event on the second Tuesday, a weekly event with a count of five, and
    // a weekly to-do; only the first fits the list.
    ASSERT_TRUE(savedByAnotherClient(
        m_calendar, {otherClientsItem("VEVENT", "club", "Club", "FREQ=MONTHLY;BYDAY=2TU"),
                     otherClientsItem("VEVENT", "standup", "Standup", "FREQ=WEEKLY;COUNT=5"),
                     otherClientsItem("VTODO", "chores", "Chores", "FREQ=WEEKLY")}));
    auto anna = computer();
    const SyncReport first = anna->sync();
    // One received and two left on the server.
    expectCounts(first, 0, 1, 0, 2);
    QStringList left = first.leftThere;
    // Sorted, so the comparison does not depend on the order the names come in.
    left.sort();
    EXPECT_EQ(left, (QStringList{"Chores: it is a to-do, not an event",
                                 "Standup: it repeats a set number of times"}));
    ASSERT_GE(anna->find("Club"), 0);
    // The BYDAY part of the other client's rule is carried into the row's repeat rule.
    EXPECT_EQ(anna->list().row(anna->find("Club")).repeatRule.find("BYDAY=2TU") !=
                  std::string::npos,
              true);
    // Removing the one it holds removes it there too; what it cannot hold stays.
    anna->remove("Club");
    // The removal is counted as one sent; the two left on the server are still named.
    expectCounts(anna->sync(), 1, 0, 0, 2);
    anna->sync();  // learns the tag the removal moved
    const SyncReport quiet = anna->sync();
    EXPECT_EQ(quiet.requests, 1);
    EXPECT_EQ(quiet.leftThere.size(), 2) << "still there, and still named";
    const QList<DavResource> stays = onServer();
    ASSERT_EQ(stays.size(), 2);
    // The two left are the other client's items; Club is gone from the server.
    EXPECT_FALSE(stays[0].data.contains("Club") || stays[1].data.contains("Club"));
}

TEST_P(CalendarSyncTest, WrongPasswordIsRefusedAndChangesNothing)
{
    // Every request of this computer uses the wrong password.
    auto anna = computer(QStringLiteral("wrong"));
    anna->add(kDentist);
    const SyncReport refused = anna->sync();
    EXPECT_EQ(refused.outcome, SyncReport::Outcome::Refused);
    EXPECT_FALSE(refused.error.isEmpty());
    // The error text must never contain the password.
    EXPECT_FALSE(refused.error.contains(QStringLiteral("wrong")));
    EXPECT_TRUE(onServer().isEmpty());
    // The state file reads back as a default SyncState: a refused sync records nothing.
    EXPECT_EQ(readSyncState(anna->statePath()), SyncState{});
}

// Someone changes an event between the plan and its request: the 412 is met again at once.
TEST_P(CalendarSyncTest, OvertakenSendIsMergedAtTheNextStep)
{
    auto anna = computer();
    anna->add(kDentist);
    anna->sync();
    anna->edit("Dentist", [](EventRow& row) { row.noticeDays = "6"; });
    bool changed = false;
    // At the engine's first step the fixture rewrites the event on the server with the etag it was
    // listed with, overtaking anna's planned send; later steps return at once.
    anna->engine().setStepObserver([&](int) {
        if (std::exchange(changed, true))
            return;
        const QList<DavResource> now = onServer();
        ASSERT_EQ(now.size(), 1);
        QByteArray other = now.front().data;
        other.replace("SUMMARY:Dentist", "SUMMARY:Dentist moved");
        ASSERT_TRUE(putRaw({}, other, &now.front()).ok());
    });
    const SyncReport report = anna->sync();
    // One conflict and nothing counted as sent or received: the server's changed event stays and
    // anna's version comes back as her own copy.
    expectCounts(report, 0, 0, 1, 0);
    EventRow mine = kDentist;
    mine.noticeDays = "6";
    EXPECT_EQ(anna->contents(),
              contentsOf({described(kDentist, "Dentist moved"),
                          described(mine, "Dentist" + std::string(kOwnCopySuffix))}));
}

// A row changed while a sync runs is left as changed here and sent by the next sync.
TEST_P(CalendarSyncTest, ChangeMadeDuringASyncIsSentByTheNext)
{
    auto anna = computer();
    auto ben = computer();
    anna->add(kDentist);
    anna->add(kBins);
    anna->sync();
    anna->edit("Bins out", [](EventRow& row) { row.noticeDays = "1"; });
    // That sync sends the Bins out change, while the Dentist row is changed partway through.
    anna->syncEditingMeanwhile("Dentist", [](EventRow& row) { row.noticeDays = "8"; });
    // The next sync sends the one Dentist change left over.
    expectCounts(anna->sync(), 1, 0, 0, 0);
    ben->sync();
    EXPECT_EQ(ben->contents(), anna->contents());
    // Ben receives the notice days set during the earlier sync.
    EXPECT_EQ(ben->list().row(ben->find("Dentist")).noticeDays, "8");
}

// A row paired with the server's event but changed during that very sync keeps its identity:
// the next sync sends it in place of the event, so each side holds it once.
TEST_P(CalendarSyncTest, PairedRowChangedDuringTheSyncIsSentInItsPlace)
{
    auto anna = computer();
    auto ben = computer();
    anna->add(kDentist);
    anna->sync();
    ben->add(kDentist);
    ben->add(kClub);
    // Ben's Dentist matches the event anna sent and is changed during the sync that pairs them.
    ben->syncEditingMeanwhile("Dentist", [](EventRow& row) { row.noticeDays = "8"; });
    ben->sync();
    anna->sync();
    EventRow changed = kDentist;
    changed.noticeDays = "8";
    EXPECT_EQ(ben->contents(), contentsOf({changed, kClub}));
    EXPECT_EQ(anna->contents(), ben->contents());
    // Two events on the server: the paired Dentist was not sent as a second event.
    EXPECT_EQ(onServer().size(), 2);
}

TEST_P(CalendarSyncTest, FirstSyncOfAThousandEventsReachesTheOtherComputerWhole)
{
    auto anna = computer();
    auto ben = computer();
    constexpr int kEvents = 1000;
    // The rows cycle through the four kinds with unique descriptions, so no two are taken as the
    // same event.
    const EventRow kinds[] = {kDentist, kBins, kClub, kAnna};
    for (int i = 0; i < kEvents; ++i)
        anna->addUnsaved(described(kinds[i % 4], "Event " + std::to_string(i)));
    // The file is written once, after all thousand rows are in the list.
    anna->saveList();
    // A server takes its time over a thousand writes (Radicale about 50 ms each).
    constexpr int kWithinMs = 600'000;
    expectCounts(anna->sync(kWithinMs), kEvents, 0, 0, 0);
    expectCounts(ben->sync(kWithinMs), 0, kEvents, 0, 0);
    EXPECT_EQ(ben->contents(), anna->contents());
    // The size check shows every event arrived, not only that both sides agree.
    EXPECT_EQ(ben->contents().size(), size_t(kEvents));
}

// What was done before the server went away is kept on both sides; the next sync does the rest.
TEST_P(CalendarSyncTest, ServerGoneInTheMiddleIsCompletedByTheNextSync)
{
    auto anna = computer();
    auto ben = computer();
    const std::vector<std::string> names = {"One", "Two", "Three", "Four", "Five", "Six"};
    for (const std::string& name : names)
        anna->add(described(kBins, name));
    anna->sync();
    ben->sync();
    for (const char* name : {"One", "Two"})
        anna->edit(name, [](EventRow& row) { row.noticeDays = "1"; });
    // Anna's edits to One and Two reach the server, so ben has two to receive.
    anna->sync();
    for (const char* name : {"Four", "Five", "Six"})
        ben->edit(name, [](EventRow& row) { row.noticeDays = "2"; });
    int steps = 0;
    // The server is stopped when the engine reports its second step, partway through ben's sync.
    ben->engine().setStepObserver([&](int) {
        if (++steps == 2)
            m_server.stop();
    });
    const SyncReport broken = ben->sync();
    EXPECT_EQ(broken.outcome, SyncReport::Outcome::Unreachable);
    EXPECT_FALSE(broken.error.isEmpty());
    // Fewer than three of ben's edits got out before the break.
    EXPECT_LT(broken.sent, 3);
    EXPECT_EQ(broken.received, 2) << "what came before the break is applied";
    ben->engine().setStepObserver({});
    ASSERT_TRUE(m_server.start().isEmpty());
    // Only the edits not yet sent go out, none again.
    expectCounts(ben->sync(), 3 - broken.sent, 0, 0, 0);
    expectCounts(anna->sync(), 0, 3, 0, 0);
    EXPECT_EQ(anna->contents(), ben->contents());
    // Still six events on the server: nothing doubled or lost.
    EXPECT_EQ(onServer().size(), names.size());
}

// A login, the rights or the load end a sync; a refusal of one event only names that event.
TEST(SyncRefusalTest, WhatEndsTheSyncAndWhatIsTriedAgain)
{
    using Outcome = SyncReport::Outcome;
    // Each status, -1 and 0 beside HTTP codes, with the outcome it maps to and whether the refusal
    // concerns only the event it came for; only 409, 413 and 415 do.
    const struct {
        int status;
        Outcome outcome;
        bool onlyThisEvent;
    } cases[] = {
        {-1, Outcome::Failed, false},       {0, Outcome::Unreachable, false},
        {401, Outcome::Refused, false},     {403, Outcome::Refused, false},
        {408, Outcome::Unreachable, false}, {409, Outcome::Refused, true},
        {413, Outcome::Refused, true},      {415, Outcome::Refused, true},
        {429, Outcome::Unreachable, false}, {500, Outcome::Unreachable, false},
        {503, Outcome::Unreachable, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(syncOutcomeOf(c.status), c.outcome) << c.status;
        EXPECT_EQ(refusesOnlyThis(c.status), c.onlyThisEvent) << c.status;
    }
}

// Every CalendarSyncTest runs once against each server kind, named after that kind.
INSTANTIATE_TEST_SUITE_P(Servers, CalendarSyncTest,
                         ::testing::Values(vorundix::test::radicale(), vorundix::test::xandikos()),
                         [](const auto& test) { return test.param.name.toStdString(); });

}  // namespace
