// When the list is synced, with a module of the test's own in place of the network.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <memory>

#include "events/event_list.h"
#include "events/events_file.h"
#include "sync/sync_account.h"
#include "sync/sync_scheduler.h"

using namespace vorundix;
using namespace std::chrono_literals;

namespace {

// Fixed clock handed to the scheduler through Place, so the recorded time of a sync and the time
// quoted in the trouble text can be compared exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 0));
// The scheduler works through Qt's event loop, so tests poll with qWaitFor for up to this many
// milliseconds instead of expecting a request at once.
constexpr int kWaitMs = 5000;

// Holds each sync until the test answers it.
class HeldModule : public SyncModule {
public:
    // Each sync request, in the order the scheduler made them; tests read their rows and calendar.
    std::vector<SyncRequest> requests;
    // Callbacks of syncs not yet answered, oldest first.
    std::vector<Reported> waiting;
    QStringList forgotten;  // the accounts whose password went

    void setAccount(const QUrl&, const QString&) override {}
    // Every account check succeeds at once with an empty result.
    void checkAccount(const QUrl&, const QString&, const QString&, Checked done) override
    {
        done(AccountCheck{});
    }
    void forgetPassword(const QUrl& server, const QString& user, Forgotten done) override
    {
        // Recorded as "server user" so the forgetting test can see which account's password was
        // dropped; done gets an empty value at once, which that test's callback reads as no error.
        forgotten.push_back(server.toString() + ' ' + user);
        done({});
    }
    void sync(const SyncRequest& request, Reported done) override
    {
        // Nothing is answered here: the sync stays open until the test calls answer, which is what
        // lets a test act in the middle of a sync.
        requests.push_back(request);
        waiting.push_back(std::move(done));
    }
    void answer(SyncReport report)
    {
        // The report carries the state of the newest request while the oldest callback is called;
        // the tests keep at most one sync open, so both belong to the same sync.
        report.state = requests.back().state;
        Reported done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(report);
    }
};

// Each test builds its scheduler lazily through scheduler(), so it can first decide whether an
// account file exists.
class SyncSchedulerTest : public ::testing::Test {
protected:
    // One row before any sync, which the first request is expected to carry.
    void SetUp() override { m_list.appendEvent("24-12-2026", "2", "Dentist"); }

    void setUpAccount()
    {
        // Without this file the scheduler refuses every sync with kNoSyncAccount and never loads a
        // module.
        writeSyncAccount(m_folder.path(), {QUrl("https://dav.example/"), "anna",
                                           QUrl("https://dav.example/anna/Vorundix/"), "Vorundix"});
    }
    SyncScheduler& scheduler()
    {
        if (!m_scheduler) {
            // The loader counts how many times a module is made and keeps a plain pointer to it,
            // while the unique_ptr it returns goes to the scheduler.
            SyncScheduler::Place place{m_folder.path(), m_folder.filePath("Events.sync.json"),
                                       [] { return kNow; }, [] { return '-'; },
                                       [this]() -> std::unique_ptr<SyncModule> {
                                           ++m_loads;
                                           auto module = std::make_unique<HeldModule>();
                                           m_module = module.get();
                                           return module;
                                       }};
            m_scheduler = std::make_unique<SyncScheduler>(m_list, m_file, place,
                                                          SyncScheduler::Timing{1h, 10ms});
        }
        return *m_scheduler;
    }
    LastSync lastSync() { return scheduler().lastSync(scheduler().account()); }
    // Waits for the module to be asked for sync number `count`.
    bool asked(size_t count)
    {
        // m_module stays null until the scheduler has loaded a module, so the check guards it
        // before counting requests.
        return QTest::qWaitFor([&] { return m_module && m_module->requests.size() >= count; },
                               kWaitMs);
    }

    // Members are built in declaration order: the folder and the list must exist before m_file,
    // which takes the folder's path and the list; m_scheduler, declared after them, is destroyed
    // before them.
    QTemporaryDir m_folder;
    EventList m_list;
    Settings m_settings;
    EventsFile m_file{m_folder.filePath(EventsFile::kFileName), m_list, m_settings};
    std::unique_ptr<SyncScheduler> m_scheduler;
    HeldModule* m_module = nullptr;
    int m_loads = 0;
};

TEST_F(SyncSchedulerTest, WithoutAnAccountNothingIsLoadedOrSynced)
{
    scheduler().start();
    m_list.appendEvent("Friday : Weekly", "0", "Bins");
    // A change with no account loads no module.
    EXPECT_EQ(m_loads, 0);
    SyncReport told;
    scheduler().syncNow([&](const SyncReport& report) { told = report; });
    EXPECT_EQ(told.outcome, SyncReport::Outcome::Refused);
    EXPECT_EQ(told.error.toStdString(), kNoSyncAccount);
    EXPECT_EQ(m_loads, 0);
}

TEST_F(SyncSchedulerTest, StartSyncsAndAChangeIsSentAfterAShortWhile)
{
    setUpAccount();
    scheduler().start();
    ASSERT_TRUE(asked(1));
    // The start-up sync carries the single row from SetUp; once it is answered, the appended row
    // alone must bring a second request, now with two rows, through the same module loaded once.
    EXPECT_EQ(m_module->requests[0].rows.size(), 1u);
    m_module->answer({});
    m_list.appendEvent("Friday : Weekly", "0", "Bins");
    ASSERT_TRUE(asked(2));
    EXPECT_EQ(m_module->requests[1].rows.size(), 2u);
    EXPECT_EQ(m_loads, 1);
}

// Asked for during a sync, or changed during it: one more sync follows it, never one beside it.
TEST_F(SyncSchedulerTest, NeverTwoAtOnceAndWhatCameMeanwhileFollows)
{
    setUpAccount();
    bool firstTold = false, secondTold = false;
    scheduler().syncNow([&](const SyncReport&) { firstTold = true; });
    ASSERT_TRUE(asked(1));
    scheduler().syncNow([&](const SyncReport&) { secondTold = true; });
    m_list.appendEvent("Friday : Weekly", "0", "Bins");
    // While the first sync is open, neither the second syncNow nor the appended row starts a
    // request of its own.
    EXPECT_EQ(m_module->requests.size(), 1u);
    m_module->answer({});
    EXPECT_TRUE(firstTold);
    // The second caller must wait for the follow-up sync, which includes the appended row.
    EXPECT_FALSE(secondTold) << "told by a sync that began before it was asked";
    ASSERT_TRUE(asked(2));
    EXPECT_EQ(m_module->requests[1].rows.size(), 2u);
    m_module->answer({});
    EXPECT_TRUE(secondTold);
}

TEST_F(SyncSchedulerTest, UnreachableServerIsToldWithSinceWhenAndRecorded)
{
    setUpAccount();
    QSignalSpy trouble(&scheduler(), &SyncScheduler::troubleChanged);
    scheduler().syncNow();
    ASSERT_TRUE(asked(1));
    SyncReport unreachable;
    unreachable.outcome = SyncReport::Outcome::Unreachable;
    unreachable.error = "Connection refused";
    m_module->answer(unreachable);
    // The trouble text names the fixed clock's time and the module's error, and the failed sync is
    // still recorded as the last one.
    EXPECT_EQ(scheduler().trouble().toStdString(),
              "Not in step since 2026-12-14 09:00: Connection refused");
    EXPECT_EQ(lastSync().when, kNow);
    EXPECT_TRUE(lastSync().result.contains("Connection refused"));
    scheduler().syncNow();
    ASSERT_TRUE(asked(2));
    m_module->answer({});
    EXPECT_TRUE(scheduler().trouble().isEmpty());
    // The signal fires twice: when trouble appears and when the next good sync clears it.
    EXPECT_EQ(trouble.count(), 2);
}

// Given up during a sync: the password goes, that sync's end is no trouble and no record, and
// no sync follows, whether asked for or after a change.
TEST_F(SyncSchedulerTest, ForgottenAccountStopsTheSyncs)
{
    setUpAccount();
    scheduler().start();
    ASSERT_TRUE(asked(1));
    bool told = false;
    scheduler().forgetAccount([&](const QString& error) {
        told = true;
        EXPECT_TRUE(error.isEmpty());
    });
    // forgetAccount has finished by here because HeldModule answers forgetPassword at once, so the
    // account file is gone while the first sync is still open.
    EXPECT_TRUE(told);
    EXPECT_EQ(m_module->forgotten, QStringList{"https://dav.example/ anna"});
    EXPECT_FALSE(QFile::exists(m_folder.filePath(kSyncAccountFileName)));

    SyncReport unreachable;
    unreachable.outcome = SyncReport::Outcome::Unreachable;
    unreachable.error = "Connection refused";
    // The sync begun before forgetting now ends unreachable, yet leaves no trouble and writes no
    // account back.
    m_module->answer(unreachable);
    EXPECT_TRUE(scheduler().trouble().isEmpty());
    EXPECT_FALSE(readSyncAccount(m_folder.path()).isSetUp());
    EXPECT_FALSE(QFile::exists(m_folder.filePath(kSyncAccountFileName)));

    m_list.appendEvent("Friday : Weekly", "0", "Bins");
    SyncReport asked;
    scheduler().syncNow([&](const SyncReport& report) { asked = report; });
    EXPECT_EQ(asked.error.toStdString(), kNoSyncAccount);
    // Still one request: neither the change nor syncNow reaches the module once the account is
    // gone.
    EXPECT_EQ(m_module->requests.size(), 1u);
}

// Another calendar chosen during a sync: that sync's result is no record of the new one's.
TEST_F(SyncSchedulerTest, ResultIsRecordedOnlyForTheCalendarSynced)
{
    setUpAccount();
    scheduler().syncNow();
    ASSERT_TRUE(asked(1));
    const QUrl other("https://dav.example/anna/home/");
    // Chosen while the first sync is open, so that sync's refused result must not be recorded as
    // this calendar's last sync.
    scheduler().chooseCalendar({other, "Home"});
    SyncReport refused;
    refused.outcome = SyncReport::Outcome::Refused;
    refused.error = "the server refused the user name or password";
    m_module->answer(refused);
    EXPECT_FALSE(lastSync().when.isValid());
    EXPECT_TRUE(lastSync().result.isEmpty());

    // The change of calendar is followed by a sync of its own, against the new calendar.
    ASSERT_TRUE(asked(2));
    EXPECT_EQ(m_module->requests[1].calendar, other);
    m_module->answer({});
    EXPECT_EQ(lastSync().when, kNow);
    // A report with every count at zero still gives the full result line.
    EXPECT_EQ(lastSync().result.toStdString(),
              "0 sent, 0 received, 0 in conflict, 0 left on the server");
}

// The account is the user's to change: a sync records its result beside its state and leaves
// the account's file as it was, so that an account set up meanwhile is never written over.
TEST_F(SyncSchedulerTest, ASyncLeavesTheAccountFileAsItWas)
{
    setUpAccount();
    QFile account(m_folder.filePath(kSyncAccountFileName));
    ASSERT_TRUE(account.open(QIODevice::ReadOnly));
    // Read before the sync so the account file's bytes can be compared after it.
    const QByteArray before = account.readAll();
    account.close();
    scheduler().syncNow();
    ASSERT_TRUE(asked(1));
    m_module->answer({});
    ASSERT_TRUE(account.open(QIODevice::ReadOnly));
    EXPECT_EQ(account.readAll(), before);
    EXPECT_EQ(lastSync().when, kNow);
    // forgotten with the account: a calendar set up again starts without one
    scheduler().forgetAccount([](const QString&) {});
    setUpAccount();
    EXPECT_FALSE(lastSync().when.isValid());
}

}  // namespace
