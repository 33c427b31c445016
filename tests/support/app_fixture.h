#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>

#include <functional>
#include <QTemporaryDir>

#include <memory>

#include "ui/app_context.h"
#include "app/program.h"
#include "app/window_set.h"
#include "app/tray_icon.h"
#include "events/ini_file.h"
#include "manager/events_manager_window.h"
#include "platform/fake_platform.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "reminders/reminder_scheduler.h"
#include "tests/support/find_child.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_files.h"

namespace vorundix::test {

inline bool waitUntil(const std::function<bool()>& done, int ms = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The whole program's windows, started on a fixed day with the scripted platform and a
// program directory of its own.
class AppFixture : public ::testing::Test {
protected:
    AppFixture()
    {
        programDir = dir.path();
        platform.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));  // a Tuesday
    }
    ~AppFixture() override { stop(); }

    QString eventsPath() const { return QDir(programDir).filePath("Events.dat"); }
    void writeEvents(const QByteArray& content) const { writeFile(eventsPath(), content); }
    QByteArray storedBytes() const { return readFile(eventsPath()); }
    IniFile stored() const { return IniFile::load(eventsPath()); }

    void start()
    {
        makeWindows();
        // started as the user sees it: the first screen painted, and what comes after it
        waitUntil([this] { return program->startCompleted(); });
    }
    // The windows as a start makes them, with no turn of the event loop yet.
    void makeWindows()
    {
        platform.setProgramDirectory(programDir);
        ctx = std::make_unique<AppContext>(platform, programDir);
        ctx->quit = [this] { ++quitRequests; };
        program = std::make_unique<Program>(*ctx);
    }
    void stop()
    {
        program.reset();
        ctx.reset();
    }

    // Lets `ms` pass on the clock and the tick counter, firing what falls due on the way
    // in steps of at most one second, as the running program would.
    void pass(uint32_t ms)
    {
        while (ms > 0) {
            const uint32_t step = std::min<uint32_t>(ms, 1000);
            platform.advance(step);
            ms -= step;
        }
        QApplication::processEvents();
    }
    // How long the still-pending window on screen stays up by itself, in whole seconds.
    uint32_t pendingShownFor()
    {
        uint32_t shown = 0;
        while (pending().isVisible() && shown < 24 * 3600 * 1000) {
            pass(1000);
            shown += 1000;
        }
        return shown;
    }
    // The day whose reminders the alert window shows: the day its calendar selects.
    QDate reminderDay() { return child<QCalendarWidget>(alert(), "Calendar1")->selectedDate(); }

    EventsManagerWindow& form() { return program->windows().eventsManager(); }
    AlertWindow& alert() { return program->windows().alert(); }
    PendingWindow& pending() { return program->windows().pending(); }
    ReminderScheduler& scheduler() { return program->scheduler(); }
    TrayIcon& tray() { return program->windows().tray(); }

    QTemporaryDir dir;
    QString programDir;
    FakePlatform platform;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<Program> program;
    int quitRequests = 0;
};

// Lets the event loop run until `done` holds or `ms` milliseconds have passed.
// A current-format file holding the given rows and settings.
QByteArray eventsFileWith(const std::vector<EventRow>& rows, uint32_t interval = 3600000,
                          const std::string& sound = "AttentionM.wav", uint32_t duration = 4);

}  // namespace vorundix::test
