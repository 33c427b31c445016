/*
 * Tests the synchronisation page of the Options dialog by driving its widgets with QTest key
 * presses and clicks, then reading back labels, buttons, fields and the calendar list.
 * FakeRequests stands in for the program side: it records each request and keeps the page's
 * callbacks (checked, synced, stopped), which a test calls later to give an answer that arrives
 * after the click. A test sets FakeRequests::view first, because the page reads the account from
 * account(). FakePlatform answers the page's question boxes from a queue and records every message
 * the page shows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <utility>
#include <vector>

#include "options/options_dialog.h"
#include "platform/app_error.h"
#include "platform/fake_platform.h"
#include "tests/support/find_child.h"
#include "tests/support/qt_printers.h"
#include "ui/sync_control.h"
#include "ui/app_context.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// Index of the sync tab in PageControl1. IsTheLastPage expects 4 tabs, so this is the fourth and
// last one.
constexpr int kSyncTab = 3;

// The program's side of the page: records what the page asks and answers when the test says.
class FakeRequests : public WindowRequests, public SyncControl {
public:
    // Records each window the page asks for. EscClosesTheWindowEvenDuringACheck expects exactly
    // one Alert request here.
    void showWindow(WindowKind kind) override { shown.push_back(kind); }
    // The window, help and calendar requests below do nothing, and isWindowVisible reports every
    // window as hidden.
    void hideWindow(WindowKind) override {}
    bool isWindowVisible(WindowKind) const override { return false; }
    void showHelp(HelpTopic, int) override {}
    void editDescription(int) override {}
    void stopAndExit() override {}
    void exportCalendar() override {}
    void importCalendar() override {}

    // Returns view as it is at the moment of the call. A test changes view before open() or before
    // calling a stored callback, so the page picks up the new account state.
    SyncAccountView account() const override { return view; }
    // Records the three texts the page passes, so a test can check their trimming. It also stores
    // the callback, bound to the receiver, to be answered later. A second check replaces the
    // earlier stored callback.
    void checkAccount(const QString& server, const QString& user, const QString& password,
                      QObject* receiver, SyncChecked done) override
    {
        checks.push_back({server, user, password});
        checked = boundTo(receiver, std::move(done));
    }
    // When refuseChoice is set this throws before recording, so chosen stays empty and the page
    // must report the error itself.
    void chooseCalendar(int index) override
    {
        if (refuseChoice)
            throw AppError("Unable to write to sync.ini");
        chosen.push_back(index);
    }
    // Only stores the callback. bool(synced) tells a test that a sync is waiting, and
    // std::exchange(synced, {}) both answers it and empties it, so it cannot be answered twice.
    void syncNow(QObject* receiver, SyncDone done) override
    {
        synced = boundTo(receiver, std::move(done));
    }
    // The receiver is ignored. Each call appends a follower, so the size of followers shows how
    // often the page subscribed.
    void followSyncs(QObject*, std::function<void()> ended) override
    {
        followers.push_back(std::move(ended));
    }
    // When refuseStop is set this throws before storing, so stopped stays empty and the page keeps
    // the account.
    void stopSyncing(QObject* receiver, SyncDone done) override
    {
        if (refuseStop)
            throw AppError("Unable to write to sync.ini");
        stopped = boundTo(receiver, std::move(done));
    }

    SyncAccountView view;
    // When set, chooseCalendar throws an AppError as a failed settings write would.
    bool refuseChoice = false;
    // When set, stopSyncing throws the same way.
    bool refuseStop = false;
    std::vector<WindowKind> shown;
    // Each entry holds the server, user and password texts of one check, in that order.
    std::vector<QStringList> checks;  // server, user, password
    std::vector<int> chosen;
    SyncChecked checked;                           // the check waiting for its answer
    SyncDone synced;                               // the sync waiting for its end
    SyncDone stopped;                              // the stop waiting for the password to go
    std::vector<std::function<void()>> followers;  // told of every sync's end
    // Stands for the end of any sync, including one the page did not start. It calls every
    // follower in the order they subscribed.
    void syncEnded()
    {
        for (const auto& ended : followers)
            ended();
    }
};

// Builds an account that is set up, with the given calendar list. chosen must be -1 or a valid
// index: with {"Personal", "Work"} and 1, calendarName is "Work".
SyncAccountView accountWith(QStringList calendars, int chosen)
{
    SyncAccountView account;
    account.setUp = true;
    account.server = "https://dav.example.org/";
    account.user = "anna";
    // calendars is read here before it is moved into the account on the next line. Swapping these
    // two lines would index an emptied list.
    account.calendarName = chosen >= 0 ? calendars[chosen] : "Vorundix";
    account.calendars = std::move(calendars);
    account.chosen = chosen;
    return account;
}

class SyncPageTest : public ::testing::Test {
protected:
    // Runs after all members are built, so the dialog already exists when ctx.windows is pointed
    // at requests.
    SyncPageTest() { ctx.windows = &requests; }

    // Opens Options on the account's page, as the window system would show it.
    void open()
    {
        // Shows the dialog, selects the sync tab and waits for the window to become active,
        // because the key presses in the tests need focus. A failed ASSERT here leaves only this
        // helper, not the calling test.
        dialog.show();
        child<QTabWidget>(dialog, "PageControl1")->setCurrentIndex(kSyncTab);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    void type(const char* field, const QString& text)
    {
        // Clears the field first, so the typed text replaces what was there. keyClicks sends real
        // key events, as a user's typing would.
        auto* edit = child<QLineEdit>(dialog, field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void typeAccount(const QString& server, const QString& user, const QString& password)
    {
        type("edtSyncServer", server);
        type("edtSyncUser", user);
        type("edtSyncPassword", password);
    }
    QString text(const char* label) { return child<QLabel>(dialog, label)->text(); }
    QStringList calendarItems()
    {
        // Collects every item text of the calendar box, in order.
        QStringList items;
        auto* box = child<QComboBox>(dialog, "cbSyncCalendar");
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    QLineEdit* password() { return child<QLineEdit>(dialog, "edtSyncPassword"); }
    QPushButton* checkButton() { return child<QPushButton>(dialog, "btnSyncCheck"); }
    QPushButton* syncNowButton() { return child<QPushButton>(dialog, "btnSyncNow"); }
    QPushButton* stopButton() { return child<QPushButton>(dialog, "btnSyncStop"); }
    QComboBox* calendars() { return child<QComboBox>(dialog, "cbSyncCalendar"); }

    // Declaration order matters. dir and platform must exist before ctx, which takes dir.path(),
    // and requests must exist before the dialog that holds it.
    QTemporaryDir dir;
    FakePlatform platform;
    AppContext ctx{platform, dir.path()};
    FakeRequests requests;
    OptionsDialog dialog{ctx, requests};
};

TEST_F(SyncPageTest, IsTheLastPage)
{
    open();
    auto* pages = child<QTabWidget>(dialog, "PageControl1");
    // The tab count is kSyncTab + 1 = 4, so the sync page is last. The password field must lie on
    // that page.
    EXPECT_EQ(pages->count(), kSyncTab + 1);
    EXPECT_EQ(pages->tabText(kSyncTab), "Synchronise");
    EXPECT_TRUE(pages->widget(kSyncTab)->isAncestorOf(password()));
}

// The check is answered later: meanwhile the window goes on and the button waits for it.
TEST_F(SyncPageTest, CheckAndSavePassesTheTextsAndShowsTheCalendarChosen)
{
    // made says the server created the calendar, and passwordNote says where the password was
    // kept. shown is the expected result label.
    struct Case {
        QStringList calendars;
        int chosen;
        bool made;
        QString passwordNote;
        QString shown;
    };
    // In the first case made=true appends ", new on the server" to the label. In the second case
    // the note goes on a second line.
    const Case cases[] = {
        {{"Personal", "Vorundix"}, 1, true, "", "Calendar: Vorundix, new on the server"},
        {{"Work"},
         0,
         false,
         "The password is kept in a file of your own",
         "Calendar: Work\nThe password is kept in a file of your own"},
    };
    open();
    EXPECT_FALSE(syncNowButton()->isEnabled());  // nothing to sync with yet
    for (const Case& c : cases) {
        // The server and user are typed with spaces around them and the check receives them
        // trimmed. The password keeps its inner space.
        typeAccount(" https://dav.example.org/cal/ ", "anna ", "s3cret pass");
        checkButton()->click();
        // &c - cases + 1 is 1 on the first pass and 2 on the second, so each click makes exactly
        // one check.
        ASSERT_EQ(requests.checks.size(), size_t(&c - cases + 1));
        EXPECT_EQ(requests.checks.back(),
                  (QStringList{"https://dav.example.org/cal/", "anna", "s3cret pass"}));
        EXPECT_FALSE(checkButton()->isEnabled());
        EXPECT_EQ(text("lblSyncResult"), "Checking…");
        EXPECT_TRUE(dialog.isVisible());

        // view is set before the answer, so the page reads the checked account when it refreshes.
        requests.view = accountWith(c.calendars, c.chosen);
        // The answer's fields are ok, error text, calendars, chosen index, made and password note,
        // in the order these tests give them.
        requests.checked({true, {}, c.calendars, c.chosen, c.made, c.passwordNote});
        EXPECT_EQ(text("lblSyncResult"), c.shown);
        EXPECT_TRUE(checkButton()->isEnabled());
        EXPECT_EQ(calendarItems(), c.calendars);
        EXPECT_EQ(calendars()->currentIndex(), c.chosen);
        // After a successful check the typed password is cleared and a placeholder takes its
        // place.
        EXPECT_TRUE(password()->text().isEmpty());
        EXPECT_FALSE(password()->placeholderText().isEmpty());
        EXPECT_TRUE(syncNowButton()->isEnabled());
        // view.lastSync is never set in this test, so the last sync reads "Never".
        EXPECT_EQ(text("lblLastSync"), "Never");
    }
    // Filling the calendar list after the answer must not count as the user choosing a calendar.
    EXPECT_TRUE(requests.chosen.empty());
}

TEST_F(SyncPageTest, FailedCheckShowsTheErrorAndChangesNothingElse)
{
    requests.view = accountWith({"Personal", "Work"}, 1);
    open();
    typeAccount("https://other.example.org/", "bob", "wrong");
    checkButton()->click();
    ASSERT_EQ(requests.checks.size(), 1u);
    // A failed answer carries only its error text. No calendars come with it and the chosen index
    // is -1.
    requests.checked({false, "The server refused the login (401)", {}, -1, false, {}});
    EXPECT_EQ(text("lblSyncResult"), "The server refused the login (401)");
    EXPECT_TRUE(checkButton()->isEnabled());
    // The list and the selection still come from the preset view, not from the failed answer.
    EXPECT_EQ(calendarItems(), (QStringList{"Personal", "Work"}));
    EXPECT_EQ(calendars()->currentIndex(), 1);
    EXPECT_EQ(child<QLineEdit>(dialog, "edtSyncServer")->text(), "https://other.example.org/");
    EXPECT_EQ(child<QLineEdit>(dialog, "edtSyncUser")->text(), "bob");
    // The typed texts stay in their fields after the failure.
    EXPECT_EQ(password()->text(), "wrong");  // to be corrected, not typed again
    EXPECT_TRUE(requests.chosen.empty());
}

TEST_F(SyncPageTest, CheckWithAFieldLeftEmptyAsksForItWithoutChecking)
{
    // In the second case the user name is a single space. It counts as empty once trimmed.
    const QStringList cases[] = {{"", "anna", "pw"},
                                 {"https://dav.example.org/", " ", "pw"},
                                 {"https://dav.example.org/", "anna", ""}};
    open();
    for (const QStringList& c : cases) {
        typeAccount(c[0], c[1], c[2]);
        checkButton()->click();
        EXPECT_EQ(text("lblSyncResult"),
                  "Fill in the server address, the user name and the password.");
        EXPECT_TRUE(checkButton()->isEnabled());
    }
    // The page sends no request while any field is blank.
    EXPECT_TRUE(requests.checks.empty());
}

// Chosen from the keyboard, as activated only by the user; filling the list chooses nothing.
TEST_F(SyncPageTest, ChoosingACalendarPassesItsIndex)
{
    requests.view = accountWith({"Personal", "Vorundix", "Work"}, 1);
    open();
    calendars()->setFocus();
    // Down moves from index 1 to 2, so index 2 ("Work") is passed and shown.
    QTest::keyClick(calendars(), Qt::Key_Down);
    EXPECT_EQ(requests.chosen, std::vector<int>{2});
    EXPECT_EQ(text("lblSyncResult"), "Calendar: Work");
    // Home goes to the first item, index 0.
    QTest::keyClick(calendars(), Qt::Key_Home);
    EXPECT_EQ(requests.chosen, (std::vector<int>{2, 0}));
    EXPECT_EQ(calendars()->currentIndex(), 0);
}

TEST_F(SyncPageTest, CalendarThatCannotBeKeptIsReportedAndTheEarlierStaysChosen)
{
    requests.view = accountWith({"Personal", "Vorundix"}, 1);
    requests.refuseChoice = true;
    open();
    calendars()->setFocus();
    // Up would choose index 0. Because the choice throws, the message is shown, the box returns to
    // index 1 and the result label stays empty.
    QTest::keyClick(calendars(), Qt::Key_Up);
    EXPECT_EQ(platform.messageTexts(), QStringList{"Unable to write to sync.ini"});
    EXPECT_EQ(calendars()->currentIndex(), 1);
    EXPECT_TRUE(text("lblSyncResult").isEmpty());
}

// An account not checked in this run shows its own calendar alone.
TEST_F(SyncPageTest, OpensWithTheAccountAndAnEmptyPasswordField)
{
    // An account with no calendar list and no chosen index. The box then holds only calendarName,
    // which is also its tooltip.
    requests.view = accountWith({}, -1);
    requests.view.calendarName = "Family";
    open();
    EXPECT_EQ(child<QLineEdit>(dialog, "edtSyncServer")->text(), "https://dav.example.org/");
    EXPECT_EQ(child<QLineEdit>(dialog, "edtSyncUser")->text(), "anna");
    EXPECT_EQ(calendarItems(), QStringList{"Family"});
    EXPECT_EQ(calendars()->itemData(0, Qt::ToolTipRole).toString(), "Family");
    type("edtSyncPassword", "typed, not checked");
    // Esc closes the dialog. The password typed before it must not survive the reopening.
    QTest::keyClick(password(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    open();
    EXPECT_TRUE(password()->text().isEmpty());
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    // The placeholder says where the password is kept.
    EXPECT_TRUE(password()->placeholderText().contains("kept"));
}

// Esc closes the window while a check is on its way; the check's answer finds it closed.
TEST_F(SyncPageTest, EscClosesTheWindowEvenDuringACheck)
{
    open();
    typeAccount("https://dav.example.org/", "anna", "pw");
    // The check stays unanswered while Esc closes the dialog.
    checkButton()->click();
    QTest::keyClick(password(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(requests.shown, std::vector<WindowKind>{WindowKind::Alert});
    requests.view = accountWith({"Vorundix"}, 0);
    // The answer arrives while the dialog is closed. After reopening, the list shows the answered
    // calendar and the check button is enabled again.
    requests.checked({true, {}, {"Vorundix"}, 0, false, {}});
    open();
    EXPECT_EQ(calendarItems(), QStringList{"Vorundix"});
    EXPECT_TRUE(checkButton()->isEnabled());
}

TEST_F(SyncPageTest, SyncNowShowsTheResultAndTheLastSync)
{
    struct Case {
        bool ok;
        QString result;
        QString trouble;
        QString lastSync;
    };
    // On success the last sync shows the time, a dash and the result. On failure the trouble text
    // replaces it.
    const Case cases[] = {
        {true, "2 sent, 1 received, 0 in conflict", "",
         "10-03-2026 09:30:00 — 2 sent, 1 received, 0 in conflict"},
        {false, "0 sent, 0 received, 0 in conflict; the server could not be reached",
         "Not in step since 2026-03-10 09:30: the server could not be reached",
         "Not in step since 2026-03-10 09:30: the server could not be reached"},
    };
    requests.view = accountWith({}, -1);
    open();
    EXPECT_EQ(text("lblLastSync"), "Never");
    for (const Case& c : cases) {
        syncNowButton()->click();
        // The click leaves a sync waiting, and the button stays disabled until it ends.
        ASSERT_TRUE(requests.synced);
        EXPECT_FALSE(syncNowButton()->isEnabled());
        requests.view.lastSync = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
        requests.view.lastResult = c.result;
        requests.view.trouble = c.trouble;
        // Empties synced and calls the taken callback with the result text and the success flag.
        std::exchange(requests.synced, {})(c.result, c.ok);
        EXPECT_EQ(text("lblSyncResult"), c.result);
        EXPECT_EQ(text("lblLastSync"), c.lastSync);
        EXPECT_TRUE(syncNowButton()->isEnabled());
    }
}

// A sync the page did not ask for (after a check, say) shows in the last sync as it ends, but
// does not replace the page's own one under way.
TEST_F(SyncPageTest, LastSyncFollowsEverySync)
{
    requests.view = accountWith({}, -1);
    open();
    dialog.close();
    // Opening twice must not subscribe twice, or each sync's end would refresh the page more than
    // once.
    open();  // followed once, however often opened
    ASSERT_EQ(requests.followers.size(), 1u);
    requests.view.lastSync = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    requests.view.lastResult = "2 sent, 0 received, 0 in conflict, 0 left on the server";
    // The end of a sync the page did not start still refreshes the last sync from view.
    requests.syncEnded();
    EXPECT_EQ(text("lblLastSync"),
              "10-03-2026 09:30:00 — 2 sent, 0 received, 0 in conflict, 0 left on the server");

    syncNowButton()->click();
    // While the page's own sync is waiting, another sync's end leaves "Syncing…" and keeps the
    // button disabled.
    requests.syncEnded();  // another sync's end meanwhile
    EXPECT_EQ(text("lblLastSync"), "Syncing…");
    EXPECT_FALSE(syncNowButton()->isEnabled());
}

// A long result shows its first lines and counts the rest; the whole is the tooltip. The last
// sync shows its counts.
TEST_F(SyncPageTest, LongResultIsShortenedWithTheWholeInTheTooltip)
{
    // Five lines: a summary and four items. The label keeps the first three lines and counts the
    // remaining 5 - 3 = 2.
    const QString result =
        "0 sent, 0 received, 0 in conflict, 4 left on the server\n"
        "Left on the server: A: it is a to-do, not an event\n"
        "Left on the server: B: it is a to-do, not an event\n"
        "Left on the server: C: it is a to-do, not an event\n"
        "Left on the server: D: it is a to-do, not an event";
    requests.view = accountWith({}, -1);
    open();
    syncNowButton()->click();
    requests.view.lastSync = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    requests.view.lastResult = result;
    std::exchange(requests.synced, {})(result, true);
    EXPECT_EQ(text("lblSyncResult"),
              "0 sent, 0 received, 0 in conflict, 4 left on the server\n"
              "Left on the server: A: it is a to-do, not an event\n"
              "Left on the server: B: it is a to-do, not an event\n"
              "… and 2 more (point here to see them all)");
    // The tooltip and the accessible description both hold the full result.
    EXPECT_EQ(child<QLabel>(dialog, "lblSyncResult")->toolTip(), result);
    EXPECT_EQ(child<QLabel>(dialog, "lblSyncResult")->accessibleDescription(), result);
    // The last sync shows only the first line of the result, with the full text in its tooltip.
    EXPECT_EQ(text("lblLastSync"),
              "10-03-2026 09:30:00 — 0 sent, 0 received, 0 in conflict, 4 left on the server");
    EXPECT_EQ(child<QLabel>(dialog, "lblLastSync")->toolTip(), result);

    syncNowButton()->click();
    requests.view.lastResult = "0 sent, 0 received, 0 in conflict, 0 left on the server";
    // A one-line result needs no tooltip, so both tooltips are cleared.
    std::exchange(requests.synced, {})(requests.view.lastResult, true);
    EXPECT_TRUE(child<QLabel>(dialog, "lblSyncResult")->toolTip().isEmpty());
    EXPECT_TRUE(child<QLabel>(dialog, "lblLastSync")->toolTip().isEmpty());
}

// An account file that cannot be removed is reported, and the account stays to be stopped.
TEST_F(SyncPageTest, AccountThatCannotBeRemovedIsReportedAndStays)
{
    requests.view = accountWith({}, -1);
    requests.refuseStop = true;
    open();
    // Yes passes the confirmation, so the throw comes from stopSyncing itself.
    platform.queueAnswer(Answer::Yes);
    stopButton()->click();
    EXPECT_EQ(platform.messageTexts().back(), "Unable to write to sync.ini");
    // The account stays: Stop is still enabled and the server field is kept.
    EXPECT_TRUE(stopButton()->isEnabled());
    EXPECT_EQ(child<QLineEdit>(dialog, "edtSyncServer")->text(), "https://dav.example.org/");
}

// A sync under way is not stopped under the page's feet: Stop waits for its end.
TEST_F(SyncPageTest, StopWaitsForTheSyncUnderWay)
{
    requests.view = accountWith({}, -1);
    open();
    syncNowButton()->click();
    // Stop stays disabled while the page's sync is waiting, and is enabled again once that sync's
    // callback runs.
    EXPECT_FALSE(stopButton()->isEnabled());
    std::exchange(requests.synced, {})("0 sent, 0 received, 0 in conflict, 0 left on the server",
                                       true);
    EXPECT_TRUE(stopButton()->isEnabled());
}

// Asked first, No keeping all; once stopped the page shows no account, or why the password
// stayed where it was kept.
TEST_F(SyncPageTest, StopSyncingAsksThenShowsNoAccount)
{
    struct Case {
        bool ok;
        QString result;
        QString shown;
    };
    const Case cases[] = {
        {true, "", "Syncing has stopped; no event was removed."},
        {false, "Syncing has stopped, but the password could not be removed: locked",
         "Syncing has stopped, but the password could not be removed: locked"},
    };
    for (const Case& c : cases) {
        // Each pass sets the account and reopens the dialog, because the previous pass closed it.
        requests.view = accountWith({"Personal", "Work"}, 1);
        open();
        ASSERT_TRUE(stopButton()->isEnabled());
        // No keeps everything: exactly one question is shown, it names the chosen calendar "Work",
        // and no stop is requested.
        platform.queueAnswer(Answer::No);
        stopButton()->click();
        ASSERT_EQ(platform.messageTexts().size(), 1);
        EXPECT_TRUE(platform.messageTexts().front().startsWith(
            "Stop keeping the list in step with the calendar \"Work\"?"));
        EXPECT_FALSE(requests.stopped);

        platform.queueAnswer(Answer::Yes);
        stopButton()->click();
        ASSERT_TRUE(requests.stopped);
        // view is emptied before the answer, so the page reads that no account is left.
        requests.view = {};
        std::exchange(requests.stopped, {})(c.result, c.ok);
        EXPECT_EQ(text("lblSyncResult"), c.shown);
        EXPECT_TRUE(child<QLineEdit>(dialog, "edtSyncServer")->text().isEmpty());
        EXPECT_TRUE(calendarItems().isEmpty());
        EXPECT_FALSE(stopButton()->isEnabled());
        EXPECT_FALSE(syncNowButton()->isEnabled());
        EXPECT_EQ(text("lblLastSync"), "Never");
        // Clears the messages so the one-message check holds on the next pass.
        platform.clearMessages();
        dialog.close();  // opened again with the next account
    }
}

// Each control has a name a screen reader says and a key that reaches it.
TEST_F(SyncPageTest, EveryControlIsNamedAndReachedFromTheKeyboard)
{
    // Alt plus each letter must move focus to the named control.
    const std::pair<const char*, Qt::Key> mnemonics[] = {
        {"edtSyncServer", Qt::Key_V},
        {"edtSyncUser", Qt::Key_U},
        {"edtSyncPassword", Qt::Key_P},
        {"cbSyncCalendar", Qt::Key_L},
    };
    requests.view = accountWith({"Personal", "Vorundix"}, 1);
    open();
    for (const auto& [name, key] : mnemonics) {
        QTest::keyClick(&dialog, key, Qt::AltModifier);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
        EXPECT_FALSE(QApplication::focusWidget()->accessibleName().isEmpty());
    }
    // Tab from the server field must visit the controls in this order, and each one must have an
    // accessible name.
    const char* tabOrder[] = {"edtSyncServer",  "edtSyncUser", "edtSyncPassword", "btnSyncCheck",
                              "cbSyncCalendar", "btnSyncNow",  "btnSyncStop"};
    child<QLineEdit>(dialog, "edtSyncServer")->setFocus();
    for (const char* name : tabOrder) {
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
        EXPECT_FALSE(QApplication::focusWidget()->accessibleName().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* label : {"lblSyncResult", "lblLastSync"})
        EXPECT_FALSE(child<QLabel>(dialog, label)->accessibleName().isEmpty());
    // Alt+N presses Sync now. The click follows the pressed look, so the test waits for the
    // request.
    QTest::keyClick(&dialog, Qt::Key_N, Qt::AltModifier);  // clicked once it has shown pressed
    EXPECT_TRUE(QTest::qWaitFor([this] { return bool(requests.synced); }));
    std::exchange(requests.synced, {})({}, true);
    // Alt+T asks first. No answer is queued, so the fake box returns Closed and no stop is
    // requested.
    QTest::keyClick(&dialog, Qt::Key_T, Qt::AltModifier);  // asks first
    EXPECT_TRUE(QTest::qWaitFor([this] { return platform.messageTexts().size() == 1; }));
    EXPECT_FALSE(requests.stopped);
}

}  // namespace
