// Reminders as desktop notifications, against a fake notification service on a private
// session bus that the test starts: what is sent, replaced and withdrawn, and what each action
// does to the row and the file.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// The server side: records what it is asked and answers with growing ids.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        uint replaces;
        QString summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    std::vector<Notice> notices;
    std::vector<uint> closed;
    QStringList capabilities{"body", "actions"};
    QStringList calls;  // every method asked for, in order

public slots:
    QStringList GetCapabilities()
    {
        calls << "GetCapabilities";
        return capabilities;
    }
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout)
    {
        calls << "Notify";
        notices.push_back({replaces, summary, body, actions, hints, timeout});
        return replaces != 0 ? replaces : uint(notices.size());
    }
    void CloseNotification(uint id)
    {
        calls << "CloseNotification";
        closed.push_back(id);
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        calls << "GetServerInformation";
        vendor = "test";
        version = "1";
        specVersion = "1.2";
        return "fake";
    }

signals:
    void ActionInvoked(uint id, const QString& key);
};

// A private session bus for the whole binary, set before anything asks for the bus.
class PrivateBus : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            return;
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon.waitForStarted() && daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(daemon.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    void TearDown() override
    {
        daemon.kill();
        daemon.waitForFinished();
    }
    QProcess daemon;
    QString address;
};
PrivateBus* bus = nullptr;
[[maybe_unused]] const auto* registered = ::testing::AddGlobalTestEnvironment(bus = new PrivateBus);

class NotificationsTest : public AppFixture {
protected:
    void SetUp() override
    {
        if (bus->address.isEmpty())
            GTEST_SKIP() << "no dbus-daemon: notifications not tested";
        static int servers = 0;
        serverName = QStringLiteral("fake-notification-server-%1").arg(++servers);
        server = QDBusConnection::connectToBus(bus->address, serverName);
        ASSERT_TRUE(server.registerObject("/org/freedesktop/Notifications", &fake,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));
    }
    void TearDown() override
    {
        stop();
        server.unregisterService("org.freedesktop.Notifications");
        server.unregisterObject("/org/freedesktop/Notifications");
        server = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(serverName);
    }
    void startWithToday()
    {
        writeEvents(eventsFileWith({{"10-03-2026", "0", "dentist", "N"}}, 600000));
        start();
    }
    bool sent(size_t count)
    {
        return waitUntil([&] { return fake.notices.size() >= count; }, 5000);
    }
    // A call to the service over the program's own connection, answered by the service or, with
    // none, by the bus: what the program sent before has arrived by then, and the program has
    // had the answers to it.
    bool roundTrip()
    {
        QDBusPendingCallWatcher watcher(
            QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
                "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                "org.freedesktop.Notifications", "GetServerInformation")));
        bool back = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&back] { back = true; });
        return waitUntil([&back] { return back; }, 5000);
    }
    // The id the server gave a notification.
    uint idOf(size_t notice) const
    {
        return fake.notices[notice].replaces ? fake.notices[notice].replaces : uint(notice + 1);
    }
    // Clicks an action of the last notification; the window it answers closes.
    bool invoke(const QString& key) { return invokeOn(fake.notices.size() - 1, key); }
    bool invokeOn(size_t notice, const QString& key)
    {
        emit fake.ActionInvoked(idOf(notice), key);
        return waitUntil([this] { return !pending().isVisible(); }, 5000);
    }

    FakeNotificationServer fake;
    QString serverName;
    QDBusConnection server{QString()};
};

TEST_F(NotificationsTest, StartUpAndPendingEventsAreNotifiedWithTheWindowsAnswers)
{
    startWithToday();
    ASSERT_TRUE(sent(1));
    EXPECT_EQ(fake.notices[0].summary, "Vorundix");
    EXPECT_EQ(fake.notices[0].body, "1 reminder\nToday: dentist");
    EXPECT_EQ(fake.notices[0].timeout, -1);

    pass(600000);
    ASSERT_TRUE(pending().isVisible());
    ASSERT_TRUE(sent(2));
    const auto& notice = fake.notices[1];
    EXPECT_EQ(notice.summary, "Still Pending");
    EXPECT_EQ(notice.body, "Action scheduled for:  10-03-2026\nEvent description: \ndentist");
    EXPECT_EQ(notice.replaces, 0u);  // beside the start-up one, not in its place
    EXPECT_EQ(notice.actions,
              (QStringList{"default", "Show", "discard", "Discard Reminder", "later",
                           "Remind me Later", "snooze5", "In 5 minutes", "snooze15",
                           "In 15 minutes", "snooze30", "In 30 minutes", "snooze60", "In 1 hour"}));
    // it stays, with its actions, for as long as its window
    EXPECT_EQ(notice.timeout, 0);
    EXPECT_EQ(notice.hints.value("resident"), QVariant(true));
    pass(30000);  // refilled with the same event: no new notification
    // twice: one asked for now would wait for the answer to the one on its way
    ASSERT_TRUE(roundTrip() && roundTrip());
    EXPECT_EQ(fake.notices.size(), 2u);

    EXPECT_TRUE(invoke("discard"));
    EXPECT_EQ(ctx->events.row(0).pendingFlag, "N");
    EXPECT_EQ(stored().readString("Pending", "1", ""), "N");
    EXPECT_TRUE(waitUntil([&] { return !fake.closed.empty(); }, 5000));  // withdrawn
    EXPECT_EQ(fake.closed, std::vector<uint>{idOf(1)});
}

// At midnight the new day's summary comes as a notification of its own: the still-pending
// window on screen keeps its notification and its answers.
TEST_F(NotificationsTest, TheNewDaysSummaryLeavesThePendingNotificationInPlace)
{
    writeEvents(eventsFileWith(
        {{"10-03-2026", "0", "dentist", "N"}, {"11-03-2026", "0", "plumber", "N"}}, 600000));
    start();
    ASSERT_TRUE(sent(1));
    pass(600000);
    ASSERT_TRUE(sent(2));
    ASSERT_EQ(fake.notices[1].summary, "Still Pending");
    platform.setNow(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1)));
    pass(30000);
    ASSERT_TRUE(sent(3));
    EXPECT_EQ(fake.notices[2].summary, "Vorundix");
    EXPECT_NE(idOf(2), idOf(1));
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(fake.closed.empty());
    ASSERT_TRUE(pending().isVisible());
    EXPECT_TRUE(invokeOn(1, "discard"));  // its answers still reach the window
    EXPECT_EQ(stored().readString("Pending", "1", ""), "N");
}

// A server that reads markup gets the description as typed; one that does not, unchanged.
TEST_F(NotificationsTest, DescriptionsArriveAsTypedWhereTheServerReadsMarkup)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"body", "body-markup"}, "1 reminder\nToday: R&amp;D &lt;review&gt; &lt;b&gt;x&lt;/b&gt;"},
        {{"body"}, "1 reminder\nToday: R&D <review> <b>x</b>"},
    };
    for (const auto& [capabilities, body] : cases) {
        SCOPED_TRACE(capabilities.join(' ').toStdString());
        fake.capabilities = capabilities;
        fake.notices.clear();
        writeEvents(eventsFileWith({{"10-03-2026", "0", "R&D <review> <b>x</b>", "N"}}));
        start();
        ASSERT_TRUE(sent(1));
        EXPECT_EQ(fake.notices[0].body, body);
        stop();
        ASSERT_TRUE(roundTrip());
    }
}

// A click on the start-up notification brings the alert window up.
TEST_F(NotificationsTest, AClickOnTheNotificationShowsItsWindow)
{
    startWithToday();
    ASSERT_TRUE(sent(1));
    EXPECT_EQ(fake.notices[0].actions, (QStringList{"default", "Show"}));
    alert().hide();
    EXPECT_TRUE(invoke("default"));
    EXPECT_TRUE(waitUntil([this] { return alert().isVisible(); }));
}

// A desktop session restarted: the new server is asked what it can do, and nothing it shows
// is said to replace a notification of the old one.
TEST_F(NotificationsTest, ANewServerIsAskedAgainAndReplacesNothingOfTheOld)
{
    startWithToday();
    ASSERT_TRUE(sent(1));
    server.unregisterService("org.freedesktop.Notifications");
    FakeNotificationServer other;
    other.capabilities = {"body"};
    QDBusConnection second = QDBusConnection::connectToBus(bus->address, serverName + "-new");
    ASSERT_TRUE(
        second.registerObject("/org/freedesktop/Notifications", &other,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(second.registerService("org.freedesktop.Notifications"));
    ASSERT_TRUE(roundTrip());  // the change of owner has reached the program
    pass(600000);
    ASSERT_TRUE(waitUntil([&other] { return !other.notices.empty(); }, 5000));
    EXPECT_TRUE(other.calls.contains("GetCapabilities"));
    EXPECT_EQ(other.notices[0].replaces, 0u);
    EXPECT_TRUE(other.notices[0].actions.isEmpty());
    stop();
    second.unregisterService("org.freedesktop.Notifications");
    second.unregisterObject("/org/freedesktop/Notifications");
    QDBusConnection::disconnectFromBus(serverName + "-new");
}

TEST_F(NotificationsTest, LaterAndSnoozeDoWhatTheirButtonsDo)
{
    startWithToday();
    for (const char* key : {"later", "snooze15"}) {
        const size_t before = fake.notices.size();  // the new notice, not the one answered before
        pass(600000 + 30000);
        ASSERT_TRUE(pending().isVisible()) << key;
        const auto newNotice = [&] {
            return fake.notices.size() > before && fake.notices.back().summary == "Still Pending";
        };
        ASSERT_TRUE(waitUntil(newNotice, 5000)) << fake.notices.size();
        EXPECT_TRUE(invoke(key)) << key;
        EXPECT_EQ(stored().readString("Pending", "1", ""), "Y") << key;
    }
    pass(600000);  // snoozed for 15 minutes: not back at the next interval, as the menu's choice
    EXPECT_FALSE(pending().isVisible());
    pass(300000);
    EXPECT_TRUE(pending().isVisible());
}

TEST_F(NotificationsTest, NoActionsWithoutTheCapabilityAndNoneWhenSwitchedOff)
{
    fake.capabilities = {"body"};
    startWithToday();
    ASSERT_TRUE(sent(1));
    pass(600000);
    ASSERT_TRUE(sent(2));
    EXPECT_TRUE(fake.notices.back().actions.isEmpty());
    stop();
    ASSERT_TRUE(roundTrip());  // all the last run sent is in
    fake.notices.clear();
    fake.calls.clear();
    writeEvents(eventsFileWith({{"10-03-2026", "0", "dentist", "N"}}, 600000) +
                "[Notifications]\nShow=0\n");
    start();
    pass(600000);
    EXPECT_TRUE(pending().isVisible());
    // A notification starts with a call sent at once: any would have come before the test's own.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(fake.calls, QStringList{"GetServerInformation"});
    EXPECT_TRUE(fake.notices.empty());
}

TEST_F(NotificationsTest, NoServiceNoError)
{
    server.unregisterService("org.freedesktop.Notifications");
    startWithToday();
    pass(600000);
    EXPECT_TRUE(pending().isVisible());
    ASSERT_TRUE(roundTrip());  // the bus has said no to the program's calls before the test's
    EXPECT_TRUE(platform.messageTexts().isEmpty());
}

}  // namespace

#include "notifications_test.moc"
