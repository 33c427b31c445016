/*
 * Drives the Options window the way a user would: it is opened from the alert window's menu, or
 * from the events manager, with settings written into the events file beforehand. Each test picks
 * items in the radio groups and then saves, escapes or closes. It checks what reaches the stored
 * file and the live settings, what the fake platform played or reported, and which windows are
 * visible. `withOptions` queues its checks with a zero-delay timer before triggering the menu
 * action, so they run while the window is up, and closes the window if the checks left it open.
 */
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "options/login_start.h"
#include "options/options_dialog.h"
#include "tests/support/app_fixture.h"
#include "widgets/file_name_box.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// The button ids in rgSounds, in the order the checkedId and selectItem calls use them.
enum SoundItem { NoSound, AttentionM, AttentionF, Solfami, Custom };
// Used both as the stored check interval and as the time passed, so a check falls due within the
// test.
constexpr uint32_t kTestInterval = 600000;

class OptionsWindowTest : public AppFixture {
protected:
    OptionsDialog& options() { return *(&program->windows().options()); }
    // Opens the Options window from the alert window's menu and runs `inside` while it is up.
    void withOptions(const std::function<void(OptionsDialog&)>& inside)
    {
        // Queued before the trigger so that it runs once the window is up; the window is given as
        // context, so the call is dropped if the window is destroyed.
        QTimer::singleShot(0, &options(), [this, inside] {
            EXPECT_TRUE(options().isVisible());
            inside(options());
            if (options().isVisible())
                options().close();
        });
        // The action lives on the alert window's popup menu, so this is the route a user takes.
        child<QMenu>(alert(), "PopupMenu1")->findChild<QAction*>("Preferences1")->trigger();
    }
    void startWithSettings(uint32_t interval, const std::string& sound, uint32_t duration)
    {
        // The events file holds no events, only these settings.
        writeEvents(eventsFileWith({}, interval, sound, duration));
        start();
    }
};

TEST_F(OptionsWindowTest, OpensWithTheStoredSettingsSelected)
{
    // Given the item indexes checked here, half an hour selects interval item 1 and a duration of
    // 3 selects item 2, one less than the value.
    startWithSettings(1800000, "/home/me/My Sounds/gong.wav", 3);
    withOptions([this](OptionsDialog& o) {
        EXPECT_EQ(child<QButtonGroup>(o, "rgSounds")->checkedId(), Custom);
        EXPECT_EQ(child<FileNameBox>(o, "edSoundName")->text(), "/home/me/My Sounds/gong.wav");
        EXPECT_EQ(child<QButtonGroup>(o, "rgCheckInterval")->checkedId(), 1);
        EXPECT_EQ(child<QButtonGroup>(o, "rgDuration")->checkedId(), 2);
        // The alert window and the events manager stay hidden for as long as Options is up.
        EXPECT_FALSE(alert().isVisible());
        EXPECT_FALSE(form().isVisible());
        EXPECT_EQ(child<QTabWidget>(o, "PageControl1")->currentIndex(), 0);
        // The tab text is compared exactly, padding spaces included.
        EXPECT_EQ(child<QTabWidget>(o, "PageControl1")->tabText(1), "        Sounds        ");
    });
    EXPECT_TRUE(alert().isVisible());  // closing shows it again
    EXPECT_FALSE(form().isVisible());
}

// The catch-up switch: on by default and then not written, so the file stays as it was;
// turned off it is stored in a section of its own, and shown so when Options opens again.
TEST_F(OptionsWindowTest, MissedRemindersSwitchIsStoredOnlyOnceTurnedOff)
{
    startWithSettings(3600000, "AttentionM.wav", 4);
    withOptions([](OptionsDialog& o) {
        EXPECT_TRUE(child<QCheckBox>(o, "cbShowMissed")->isChecked());
        child<QPushButton>(o, "btnSave")->click();
    });
    // With the switch left on, saving writes no Missed section.
    EXPECT_FALSE(stored().hasSection("Missed"));
    withOptions([](OptionsDialog& o) {
        child<QCheckBox>(o, "cbShowMissed")->setChecked(false);
        child<QPushButton>(o, "btnSave")->click();
    });
    EXPECT_EQ(stored().readString("Missed", "Show", ""), "0");
    EXPECT_FALSE(ctx->settings.showMissed);
    // Stopping and starting again reads the settings back from the file, so the next check sees
    // what was stored.
    stop();
    start();
    withOptions([](OptionsDialog& o) {
        EXPECT_FALSE(child<QCheckBox>(o, "cbShowMissed")->isChecked());
        child<QCheckBox>(o, "cbShowMissed")->setChecked(true);
        child<QPushButton>(o, "btnSave")->click();
    });
    EXPECT_EQ(stored().readString("Missed", "Show", ""), "1");
}

// "Start Vorundix when I log in" shows the state found and changes it on Save.
TEST_F(OptionsWindowTest, StartAtLoginShowsAndChangesTheAutostartEntry)
{
    QTemporaryDir config;
    // The user folder is never created; only the system folder holds an entry, so the checkbox
    // should start checked.
    const QString user = config.filePath("autostart"), system = config.filePath("xdg/autostart");
    QDir().mkpath(system);
    writeFile(QDir(system).filePath("org.vorundix.Vorundix.desktop"),
              "[Desktop Entry]\nType=Application\nExec=vorundix\n");
    // Points the fake platform at these folders instead of the real ones.
    platform.setAutostartDirectories(user, {system});
    startWithSettings(3600000, "AttentionM.wav", 4);
    withOptions([](OptionsDialog& o) {
        auto* pages = child<QTabWidget>(o, "PageControl1");
        EXPECT_EQ(pages->tabText(2), " Reminder Display ");
        EXPECT_TRUE(pages->widget(2)->isAncestorOf(child<QCheckBox>(o, "cbStartAtLogin")));
        EXPECT_TRUE(child<QCheckBox>(o, "cbStartAtLogin")->isChecked());
        child<QCheckBox>(o, "cbStartAtLogin")->setChecked(false);
        child<QPushButton>(o, "btnSave")->click();
    });
    // A fresh LoginStart on the same folders shows that the Save reached the disk.
    EXPECT_FALSE(LoginStart(user, {system}).isEnabled());
    withOptions(
        [](OptionsDialog& o) { EXPECT_FALSE(child<QCheckBox>(o, "cbStartAtLogin")->isChecked()); });
}

TEST_F(OptionsWindowTest, IntervalThatMatchesNoItemIsKeptOnSave)
{
    // This interval matches no item (checkIntervalItem gives -1), so no interval button is
    // checked, yet Save must keep the value.
    startWithSettings(5400000, "AttentionM.wav", 4);
    withOptions([](OptionsDialog& o) {
        EXPECT_EQ(child<QButtonGroup>(o, "rgCheckInterval")->checkedId(), -1);
        EXPECT_EQ(child<QButtonGroup>(o, "rgSounds")->checkedId(), AttentionM);
        child<QPushButton>(o, "btnSave")->click();
        EXPECT_FALSE(o.isVisible());
    });
    EXPECT_EQ(stored().readString("Interval", "CheckInterval", ""), "5400000");
    EXPECT_TRUE(alert().isVisible());
}

TEST_F(OptionsWindowTest, FirstRunOpensWithTheDefaultsChosenAndSavesThem)
{
    start();  // no events file
    withOptions([](OptionsDialog& o) {
        EXPECT_EQ(child<QButtonGroup>(o, "rgSounds")->checkedId(), AttentionM);
        EXPECT_EQ(child<QButtonGroup>(o, "rgCheckInterval")->checkedId(), 2);  // one hour
        // Item 3 stands for a duration of 4, the value checked as stored below.
        EXPECT_EQ(child<QButtonGroup>(o, "rgDuration")->checkedId(), 3);
        child<QPushButton>(o, "btnSave")->click();
    });
    EXPECT_EQ(stored().readString("Interval", "CheckInterval", ""), "3600000");
    EXPECT_EQ(stored().readString("Duration", "PendingDuration", ""), "4");
    EXPECT_EQ(stored().readString("Sound", "AttentionSound", "x"), "AttentionM.wav");
}

TEST_F(OptionsWindowTest, SavesEachSoundChoice)
{
    const std::pair<SoundItem, std::string> cases[] = {{NoSound, ""},
                                                       {AttentionM, "AttentionM.wav"},
                                                       {AttentionF, "AttentionF.wav"},
                                                       {Solfami, "Solfami.wav"},
                                                       {Custom, "chime.wav"}};
    startWithSettings(3600000, "AttentionM.wav", 4);
    for (const auto& [item, saved] : cases) {
        // The init-capture copies the current item into the lambda, which runs later from the
        // timer.
        withOptions([item = item](OptionsDialog& o) {
            selectItem(child<QButtonGroup>(o, "rgSounds"), item);
            child<FileNameBox>(o, "edSoundName")
                ->setText("chime.wav --loud");  // a text that names no file
            child<QPushButton>(o, "btnSave")->click();
        });
        EXPECT_EQ(ctx->settings.attentionSound, saved);
        EXPECT_EQ(stored().readString("Sound", "AttentionSound", "?"), saved);
    }
}

TEST_F(OptionsWindowTest, MissingBuiltInSoundIsReportedAndTheRestStillSaved)
{
    // The missing built-in sound is reported with one beep and an information message, and is
    // stored as no sound, while the interval and duration chosen alongside it are still saved.
    platform.setSoundFileExists("AttentionF.wav", false);
    startWithSettings(3600000, "AttentionM.wav", 4);
    withOptions([](OptionsDialog& o) {
        selectItem(child<QButtonGroup>(o, "rgSounds"), AttentionF);
        selectItem(child<QButtonGroup>(o, "rgCheckInterval"), 0);
        selectItem(child<QButtonGroup>(o, "rgDuration"), 1);
        child<QPushButton>(o, "btnSave")->click();
    });
    EXPECT_EQ(platform.beeps(), 1);
    ASSERT_EQ(platform.messageTexts(),
              QStringList{"Vorundix can not find the selected sound file"});
    EXPECT_EQ(platform.messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(stored().readString("Sound", "AttentionSound", "?"), "");
    EXPECT_EQ(stored().readString("Interval", "CheckInterval", ""), "600000");
    EXPECT_EQ(stored().readString("Duration", "PendingDuration", ""), "2");
    withOptions([](OptionsDialog& o) {
        // The sound stored as empty shows up as the no-sound item when Options opens again.
        EXPECT_EQ(child<QButtonGroup>(o, "rgSounds")->checkedId(), NoSound);
    });
}

TEST_F(OptionsWindowTest, TestSoundPlaysTheSelection)
{
    startWithSettings(3600000, "AttentionM.wav", 4);
    withOptions([this](OptionsDialog& o) {
        selectItem(child<QButtonGroup>(o, "rgSounds"), NoSound);
        child<QPushButton>(o, "btnTestSound")->click();
        // Neither no sound nor an empty selection plays anything.
        selectItem(child<QButtonGroup>(o, "rgSounds"), -1);
        child<QPushButton>(o, "btnTestSound")->click();
        EXPECT_TRUE(platform.played().size() == 1u);  // only the start-up sound so far
        selectItem(child<QButtonGroup>(o, "rgSounds"), Solfami);
        child<QPushButton>(o, "btnTestSound")->click();
        selectItem(child<QButtonGroup>(o, "rgSounds"), Custom);
        // The quoted path is kept whole despite its space and the extra word is dropped; it is
        // played even though the path does not exist, and no message is shown.
        child<FileNameBox>(o, "edSoundName")->setText("\"/no such/dir/bell.wav\" extra");
        child<QPushButton>(o, "btnTestSound")->click();
    });
    EXPECT_EQ(platform.played(),
              (std::vector<std::string>{"AttentionM.wav", "Solfami.wav", "/no such/dir/bell.wav"}));
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(OptionsWindowTest, FailedTestClearsTheSoundUntilTheFileIsNextWritten)
{
    // A failed test clears the sound in the live settings but not in the file, which keeps its old
    // sound until the next write.
    platform.setSoundFileExists("Solfami.wav", false);
    startWithSettings(kTestInterval, "AttentionF.wav", 4);
    withOptions([](OptionsDialog& o) {
        selectItem(child<QButtonGroup>(o, "rgSounds"), Solfami);
        child<QPushButton>(o, "btnTestSound")->click();
        // closed from the title bar: nothing else changes
    });
    EXPECT_EQ(platform.messageTexts(),
              QStringList{"Vorundix can not find the selected sound file"});
    EXPECT_EQ(ctx->settings.attentionSound, "");
    EXPECT_EQ(stored().readString("Sound", "AttentionSound", ""), "AttentionF.wav");

    // One event row makes the next check bring up the still-pending window.
    ctx->events.reset({{"01-01-2026", "0", "x", "Y"}});
    pass(kTestInterval);
    ASSERT_TRUE(pending().isVisible());
    // The cleared sound is what that window plays.
    EXPECT_EQ(platform.played().back(), "");  // the still-pending window plays nothing
}

TEST_F(OptionsWindowTest, TitleBarCloseKeepsTheOldSettings)
{
    startWithSettings(3600000, "AttentionM.wav", 4);
    const QByteArray before = storedBytes();
    withOptions([](OptionsDialog& o) {
        // Items picked without saving change neither the live settings nor the file.
        selectItem(child<QButtonGroup>(o, "rgCheckInterval"), 5);
        selectItem(child<QButtonGroup>(o, "rgDuration"), 0);
        selectItem(child<QButtonGroup>(o, "rgSounds"), NoSound);
    });
    EXPECT_EQ(ctx->settings.checkInterval, 3600000u);
    EXPECT_EQ(ctx->settings.attentionSound, "AttentionM.wav");
    EXPECT_EQ(storedBytes(), before);
    // the selections stay for the next opening, but settings that match an item win
    withOptions([](OptionsDialog& o) {
        // Where the settings match an item, that item is selected again on the next opening,
        // replacing what was picked.
        EXPECT_EQ(child<QButtonGroup>(o, "rgCheckInterval")->checkedId(), 2);
        EXPECT_EQ(child<QButtonGroup>(o, "rgDuration")->checkedId(), 3);
    });
}

TEST_F(OptionsWindowTest, EscClosesWithoutSavingLikeTheCloseBox)
{
    startWithSettings(3600000, "AttentionM.wav", 4);
    const QByteArray before = storedBytes();
    withOptions([this](OptionsDialog& o) {
        selectItem(child<QButtonGroup>(o, "rgCheckInterval"), 5);
        // Escape works like the close box: the window hides, the alert window returns and nothing
        // is saved.
        QTest::keyClick(&o, Qt::Key_Escape);
        EXPECT_FALSE(o.isVisible());
        EXPECT_TRUE(alert().isVisible());
    });
    EXPECT_EQ(ctx->settings.checkInterval, 3600000u);
    EXPECT_EQ(storedBytes(), before);
}

TEST_F(OptionsWindowTest, NewSettingsReachTheStillPendingWindowWithoutARestart)
{
    startWithSettings(3600000, "AttentionM.wav", 4);
    ctx->events.reset({{"01-01-2026", "0", "x", "Y"}});
    withOptions([](OptionsDialog& o) {
        selectItem(child<QButtonGroup>(o, "rgCheckInterval"), 0);  // 10 minutes
        selectItem(child<QButtonGroup>(o, "rgDuration"), 1);       // 15 minutes
        selectItem(child<QButtonGroup>(o, "rgSounds"), Solfami);
        // Saved while an event is due, so the next check shows whether the new interval, duration
        // and sound are in use without a restart.
        child<QPushButton>(o, "btnSave")->click();
    });
    pass(600000);
    ASSERT_TRUE(pending().isVisible());
    EXPECT_EQ(platform.played().back(), "Solfami.wav");
    EXPECT_EQ(pendingShownFor(), 590000u);
}

TEST_F(OptionsWindowTest, OpensFromTheEventsManagerToo)
{
    start();
    form().show();
    // No timer is set up by withOptions here, because the action is triggered from the events
    // manager, not from the alert menu.
    QTimer::singleShot(0, &options(), [this] {
        EXPECT_FALSE(form().isVisible());
        options().close();
    });
    form().findChild<QAction*>("Preferences1")->trigger();
    // After Options closes, the alert window is shown and the events manager stays hidden.
    EXPECT_TRUE(alert().isVisible());
    EXPECT_FALSE(form().isVisible());
}

}  // namespace
