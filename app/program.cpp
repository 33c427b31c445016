#include "app/program.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

#include "app/calendar_files.h"
#include "app/change_report.h"
#include "app/command_channel.h"
#include "app/end_signals.h"
#include "app/events_file_watch.h"
#include "app/reminder_notifications.h"
#include "app/stop_and_exit.h"
#include "app/sync_account_control.h"
#include "sync/sync_command.h"
#include "app/tray_icon.h"
#include "app/window_set.h"
#include "events/date_text.h"
#include "sync/sync_account.h"
#include "sync/sync_scheduler.h"
#include "extras/help_bridge.h"
#include "manager/events_manager_window.h"
#include "platform/after_next_paint.h"
#include "platform/install_paths.h"
#include "platform/patience.h"
#include "platform/xdg_folders.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "reminders/reminder_scheduler.h"
#include "ui/app_context.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

// How often a `vorundix --sync` waiting for the running copy hears that the sync goes on.
constexpr int kSyncProgressEveryMs = 10'000;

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

SyncScheduler::Place syncPlace(AppContext& ctx)
{
    return {programConfigFolder(), syncStatePath(ctx.eventsFile.path()),
            [&ctx] { return ctx.platform.now(); },
            [&ctx] { return rowDateSeparator(ctx.platform.regionalSettings().dateSeparator); },
            [&ctx] {
                return loadSyncModule(ctx.platform.executableDirectory(), programConfigFolder());
            }};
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
Program::Program(AppContext& ctx) : m_ctx(ctx)
{
    m_helpBridge = std::make_unique<HelpBridge>(ctx);
    m_scheduler =
        std::make_unique<ReminderScheduler>(ctx.platform, ctx.events, ctx.settings, ctx.eventsFile);
    // Made early for the Options window's account page; it loads nothing until started.
    m_sync = std::make_unique<SyncScheduler>(ctx.events, ctx.eventsFile, syncPlace(ctx),
                                             SyncScheduler::Timing{});
    m_syncControl = std::make_unique<SyncAccountControl>(*m_sync);
    m_windows = std::make_unique<WindowSet>(ctx, *m_scheduler, *m_helpBridge, *m_syncControl);
    m_windows->makeEventsManager();
    loadEvents();
    m_windows->makeAlert();
    m_notifications = std::make_unique<ReminderNotifications>(
        ctx, QDBusConnection::sessionBus(), *m_scheduler,
        [this]() -> PendingWindow& { return m_windows->pending(); }, m_windows->alert());
    connectScheduler();
    startReminders();
    afterNextPaint(
        m_windows->alert(), [this] { completeStart(); }, kLatestCompletion);
    m_fileWatch = std::make_unique<EventsFileWatch>(ctx, modalWindowOpen);
    m_endSignals = std::make_unique<EndSignals>([this] { stopAndExit(m_ctx); });
    // The session manager asks for the list before a logout; the signal that ends the
    // program follows.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_scheduler.get(),
                     [this](QSessionManager&) {
                         guarded(m_ctx.platform, [this] { m_ctx.eventsFile.saveNow(); });
                     });
    ctx.eventsFile.setUnappliedHandler(
        [this](std::vector<UnappliedChange> changes) { reportUnapplied(std::move(changes)); });
}

// Told after the change that met them has finished, not in the middle of it.
void Program::reportUnapplied(std::vector<UnappliedChange> changes)
{
    QTimer::singleShot(0, m_scheduler.get(), [this, changes = std::move(changes)] {
        m_ctx.platform.message(MessageIcon::Warning, QStringLiteral("Warning"),
                               unappliedChangesMessage(changes), MessageButtons::Ok);
    });
}

void Program::completeStart()
{
    QApplication::setWindowIcon(applicationIcon());  // every window's, drawn once per size
    m_windows->makeTheRest();
    m_startCompleted = true;
    m_notifications->remindersShown(m_windows->alert().reminderItems());
    QObject::connect(
        m_sync.get(), &SyncScheduler::troubleChanged, m_sync.get(),
        [this](const QString& trouble) { m_windows->tray().showSyncTrouble(trouble); });
    m_sync->start();  // nothing, and nothing loaded, without an account
}

// The parts go in reverse order of the start, the windows before the way between them; the
// sync before the windows, as it reports to the tray icon.
Program::~Program()
{
    m_ctx.eventsFile.setUnappliedHandler({});
    m_commands.reset();
    m_endSignals.reset();
    m_sync.reset();
    m_fileWatch.reset();
    m_notifications.reset();
    m_windows.reset();
    m_syncControl.reset();
    m_scheduler.reset();
    m_helpBridge.reset();
}

// A file that fails to load is reported; start-up goes on, with the tray icon, so that the
// program can be reached and ended.
void Program::loadEvents()
{
    guarded(m_ctx.platform, [this] {
        const EventsFile::Reading reading =
            m_ctx.eventsFile.loadWhole(waitWithin(EventsFile::kWholeFilePatience));
        if (reading != EventsFile::Reading::NotWhole)
            return;
        // What there is, as a file made by hand is read; the next whole file replaces it.
        if (m_ctx.eventsFile.loadAsItIs())
            return;  // whole by now
        m_ctx.platform.message(MessageIcon::Warning, QStringLiteral("Warning"),
                               unreadableAtStartMessage(m_ctx.eventsFile), MessageButtons::Ok);
    });
    m_ctx.helpFile = helpFilePath(m_ctx.platform.executableDirectory());
}

void Program::startReminders()
{
    m_scheduler->start();
    if (PendingWindow* pending = m_windows->pendingIfMade())  // one not yet made is empty
        pending->clear();
    showReminders(m_ctx.platform.today());
}

// At start-up the notification follows once the window has painted.
void Program::showReminders(QDate day)
{
    AlertWindow& alert = m_windows->alert();
    alert.showReminders(day, m_scheduler->workOutReminders());
    if (m_startCompleted)
        m_notifications->remindersShown(alert.reminderItems());
}

void Program::connectScheduler()
{
    ReminderScheduler* s = m_scheduler.get();
    s->setReloadBlocked(modalWindowOpen);
    QObject::connect(s, &ReminderScheduler::clockTicked, s,
                     [this] { emit m_ctx.clock.tick(clockTexts(m_ctx)); });
    // Queued: a window that has just come into view finishes showing before the labels change.
    QObject::connect(
        &m_ctx.clock, &ClockLabels::started, s,
        [this] { m_scheduler->setClockWanted(m_ctx.clock.wanted()); }, Qt::QueuedConnection);
    QObject::connect(&m_ctx.clock, &ClockLabels::stopped, s,
                     [this] { m_scheduler->setClockWanted(false); });
    QObject::connect(s, &ReminderScheduler::newDay, s, [this](QDate day) { showReminders(day); });
    QObject::connect(s, &ReminderScheduler::pendingDue, s,
                     [this](const QStringList& lines) { m_windows->pending().showPending(lines); });
    QObject::connect(s, &ReminderScheduler::displayPeriodOver, s,
                     [this] { m_windows->pending().closeWindow(); });
}

void Program::acceptCommands(const QString& lockFolder)
{
    m_commands = std::make_unique<CommandServer>(
        lockFolder,
        [this](const QStringList& arguments, const QByteArray& file, const CommandReply& reply) {
            if (arguments == QStringList{QString::fromLatin1(kBringForwardRequest)})
                return reply.answer(bringForward());
            if (arguments == QStringList{QString::fromLatin1(kSyncRequest)})
                return syncForCommand(reply);
            // A change goes on top of the file as it is now; one still being written waits.
            bool current = false;
            guarded(m_ctx.platform, [&] { current = m_fileWatch->catchUp(); });
            if (!current)
                return reply.answer(
                    {kExitRefused, {}, "vorundix: " + std::string(kFileNotWhole) + "\n"});
            reply.answer(applyHandedCommand(m_ctx, arguments, file, reply.progressReport()));
        });
    m_commands->listen();  // without it the commands take the events file when the lock is free
}

// Answered when the sync ends, from whatever loop runs then: an open window holds nothing.
void Program::syncForCommand(const CommandReply& reply)
{
    if (!m_sync->accountSetUp())
        return reply.answer({kExitRefused, {}, "vorundix: " + std::string(kNoSyncAccount) + "\n"});
    m_sync->syncNow([reply](const SyncReport& done) { reply.answer(syncOutcome(done)); });
}

CommandOutcome Program::bringForward()
{
    if (!m_ctx.platform.hasNotificationArea())
        guarded(m_ctx.platform, [this] { m_ctx.windows->showWindow(WindowKind::Alert); });
    return CommandOutcome{kExitOk, {}, {}};
}

}  // namespace vorundix
