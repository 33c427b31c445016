#include "app/application_windows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "app/calendar_files.h"
#include "app/command_channel.h"
#include "app/events_file_watch.h"
#include "app/stop_and_exit.h"
#include "app/reminder_notifications.h"
#include "app/tray_icon.h"
#include "platform/desktop_notifications.h"
#include "extras/about_window.h"
#include "extras/calendar_window.h"
#include "extras/help_bridge.h"
#include "extras/help_commands.h"
#include "manager/event_edit_dialog.h"
#include "manager/events_manager_window.h"
#include "options/options_window.h"
#include "platform/install_paths.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "reminders/reminder_scheduler.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"
#include "platform/after_next_paint.h"
#include "yearview/planner_window.h"

namespace vorundix {

namespace {

// Should the alert window not paint at start-up, the start completes after this anyway.
constexpr std::chrono::milliseconds kLatestCompletion{1000};

// The help beside the executable, else where it was installed, else its bare name.
QString helpFilePath(const QString& executableDirectory)
{
    const QString name = QString::fromLatin1(kHelpFileName);
    for (const QString& dir : dataDirectories(executableDirectory, QStringLiteral("help"))) {
        const QString path = QDir(dir).filePath(name);
        if (!dir.isEmpty() && QFileInfo::exists(path))
            return path;
    }
    return name;
}

// An open dialog may hold a row of the list: a reload of the list waits until it closes.
bool modalWindowOpen() { return QApplication::activeModalWidget() != nullptr; }

}  // namespace

// The start of a run, in its order: the help bridge; the day and tick the reminders count
// from; the Events Manager (the hidden main window, its controls still to come); the events
// file; the help file; the alert window, which shows the day's reminders with the sound. Once
// that has painted: its window icon (drawn at four sizes for the window system), the
// still-pending window, the tray icon, the Events Manager's controls and the other windows,
// hidden.
ApplicationWindows::ApplicationWindows(AppContext& ctx) : m_ctx(ctx)
{
    ctx.windows = this;
    m_helpBridge = std::make_unique<HelpBridge>(ctx);
    m_scheduler = std::make_unique<ReminderScheduler>(ctx.platform, ctx.events, ctx.settings,
                                                      ctx.eventsFile);
    m_form1 = std::make_unique<EventsManagerWindow>(ctx);
    loadEvents();
    m_alert = std::make_unique<AlertWindow>(ctx, *m_scheduler);
    m_desktopNotifications = std::make_unique<DesktopNotifications>(QDBusConnection::sessionBus());
    m_notifications = std::make_unique<ReminderNotifications>(
        ctx, *m_desktopNotifications, *m_scheduler,
        [this]() -> PendingWindow& { return pendingEvent(); }, *m_alert);
    connectScheduler();
    startReminders();
    afterNextPaint(*m_alert, [this] { completeStart(); }, kLatestCompletion);
    m_fileWatch = std::make_unique<EventsFileWatch>(ctx, modalWindowOpen);
}

void ApplicationWindows::completeStart()
{
    QApplication::setWindowIcon(applicationIcon());  // every window's, drawn once per size
    pendingEvent();
    tray();
    m_form1->buildContent();
    createHiddenWindows();
    m_startCompleted = true;
    m_notifications->remindersShown(m_alert->reminderItems());
}

EventsManagerWindow& ApplicationWindows::form1() const
{
    m_form1->buildContent();
    return *m_form1;
}

PendingWindow& ApplicationWindows::pendingEvent() const
{
    if (!m_pendingEvent)
        m_pendingEvent = std::make_unique<PendingWindow>(m_ctx, *m_scheduler);
    return *m_pendingEvent;
}

template <class Window>
Window& ApplicationWindows::withContent(const std::unique_ptr<Window>& window) const
{
    createHiddenWindows();
    window->buildContent();
    return *window;
}

CalendarWindow& ApplicationWindows::calendar() const { return withContent(m_calendar); }

AboutWindow& ApplicationWindows::about() const { return withContent(m_about); }

TrayIcon& ApplicationWindows::tray() const
{
    if (!m_tray)
        m_tray = std::make_unique<TrayIcon>(m_ctx, *m_scheduler);
    return *m_tray;
}

void ApplicationWindows::createHiddenWindows() const
{
    if (m_about)
        return;
    m_eventEdit = std::make_unique<EventEditDialog>(m_ctx, m_form1.get());
    m_calendar = std::make_unique<CalendarWindow>(m_ctx);
    m_planner = std::make_unique<YearOverviewWindow>(m_ctx);
    m_config = std::make_unique<OptionsDialog>(m_ctx);
    m_about = std::make_unique<AboutWindow>(m_ctx);
}

// Windows go in reverse order of creation, the tray icon with the Events Manager last.
ApplicationWindows::~ApplicationWindows()
{
    m_commands.reset();
    m_fileWatch.reset();
    m_notifications.reset();
    m_desktopNotifications.reset();
    m_about.reset();
    m_config.reset();
    m_planner.reset();
    m_calendar.reset();
    m_eventEdit.reset();
    m_alert.reset();
    m_pendingEvent.reset();
    m_tray.reset();
    m_form1.reset();
    m_scheduler.reset();
    m_helpBridge.reset();
    m_ctx.windows = nullptr;
}

// A file that fails to load is reported; start-up goes on, with the tray icon, so that the
// program can be reached and ended.
void ApplicationWindows::loadEvents()
{
    guarded(m_ctx.platform, [this] { m_ctx.eventsFile.load(); });
    m_ctx.helpFile = helpFilePath(m_ctx.platform.executableDirectory());
}

void ApplicationWindows::startReminders()
{
    m_scheduler->start();
    if (m_pendingEvent)  // one not yet made is empty
        m_pendingEvent->clear();
    showReminders(m_ctx.platform.today());
}

// At start-up the notification follows once the window has painted.
void ApplicationWindows::showReminders(QDate day)
{
    m_alert->showReminders(day, m_scheduler->workOutReminders());
    if (m_startCompleted)
        m_notifications->remindersShown(m_alert->reminderItems());
}

void ApplicationWindows::connectScheduler()
{
    ReminderScheduler* s = m_scheduler.get();
    s->setReloadBlocked(modalWindowOpen);
    QObject::connect(s, &ReminderScheduler::clockTicked, s,
                     [this] { emit m_ctx.clock.tick(clockTexts(m_ctx)); });
    // Queued: a window that has just come into view finishes showing before the labels change.
    QObject::connect(&m_ctx.clock, &ClockLabels::started, s,
                     [this] { m_scheduler->setClockWanted(m_ctx.clock.wanted()); },
                     Qt::QueuedConnection);
    QObject::connect(&m_ctx.clock, &ClockLabels::stopped, s,
                     [this] { m_scheduler->setClockWanted(false); });
    QObject::connect(s, &ReminderScheduler::newDay, s, [this](QDate day) { showReminders(day); });
    QObject::connect(s, &ReminderScheduler::pendingDue, s,
                     [this](const QStringList& lines) { pendingEvent().showPending(lines); });
    QObject::connect(s, &ReminderScheduler::displayPeriodOver, s,
                     [this] { pendingEvent().closeWindow(); });
}

QWidget* ApplicationWindows::widget(WindowKind kind, bool create) const
{
    if (create)
        createHiddenWindows();
    switch (kind) {
    case WindowKind::Alert:
        return m_alert.get();
    case WindowKind::EventsManager:
        return m_form1.get();
    case WindowKind::PendingEvent:
        return create ? &pendingEvent() : m_pendingEvent.get();
    case WindowKind::Options:
        return m_config.get();
    case WindowKind::YearOverview:
        return m_planner.get();
    case WindowKind::Calendar:
        return m_calendar.get();
    case WindowKind::About:
        return m_about.get();
    case WindowKind::Help:
        return nullptr;
    }
    return nullptr;
}

void ApplicationWindows::showWindow(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Alert:
        m_alert->showWindow();
        return;
    case WindowKind::Options:
        config().showModal();
        return;
    case WindowKind::About:
        about().exec();
        return;
    case WindowKind::Help:
        showHelp(HelpTopic::Contents);
        return;
    default:
        break;
    }
    if (QWidget* w = widget(kind)) {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

void ApplicationWindows::hideWindow(WindowKind kind)
{
    if (kind == WindowKind::PendingEvent)
        pendingEvent().closeWindow();  // its closing steps run even when it is hidden
    else if (QWidget* w = widget(kind, false))  // one not yet made is hidden already
        w->hide();
}

bool ApplicationWindows::isWindowVisible(WindowKind kind) const
{
    const QWidget* w = widget(kind, false);
    return w && w->isVisible();
}

void ApplicationWindows::showHelp(HelpTopic topic, int context)
{
    m_helpBridge->handleRequest(helpCommand(topic), context);
}

void ApplicationWindows::editDescription(int row) { eventEdit().editDescription(row); }

void ApplicationWindows::stopAndExit() { confirmStopAndExit(m_ctx); }

void ApplicationWindows::exportCalendar() { exportCalendarFile(m_ctx); }

void ApplicationWindows::importCalendar() { importCalendarFile(m_ctx); }

void ApplicationWindows::acceptCommands(const QString& lockFolder)
{
    m_commands = std::make_unique<CommandServer>(
        lockFolder, [this](const QStringList& arguments, const QByteArray& file) {
            // A change from outside that the watch has not read yet must not be saved over.
            bool current = false;
            guarded(m_ctx.platform, [&] { current = m_fileWatch->catchUp(); });
            if (!current)
                return CommandOutcome{kExitRefused, {},
                                      "vorundix: Events.dat was changed by another program and "
                                      "Vorundix has not read it yet (a dialog is open, or the "
                                      "file is damaged); try again\n"};
            return applyHandedCommand(m_ctx, arguments, file);
        });
    m_commands->listen();  // without it the commands take the events file when the lock is free
}

}  // namespace vorundix
