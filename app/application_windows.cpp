/*
 * Carries out what one window asks of another over the shared window set, the help bridge and the
 * sync scheduler. The constructor installs this object as the context's window requests and the
 * destructor clears that pointer, so requests reach it only while it lives. Sync views combine the
 * scheduler's account with the calendars remembered from the last check that worked. That memory
 * counts only while the account's server and user still match the check. Checks answer later
 * through their callback.
 */
#include "app/application_windows.h"

#include <QWidget>

#include "app/calendar_files.h"
#include "app/stop_and_exit.h"
#include "app/window_set.h"
#include "exchange/command_arguments.h"
#include "sync/sync_account.h"
#include "sync/sync_scheduler.h"
#include "sync/sync_session.h"
#include "extras/about_window.h"
#include "extras/help_bridge.h"
#include "extras/help_commands.h"
#include "manager/event_edit_dialog.h"
#include "options/options_dialog.h"
#include "reminders/alert_window.h"
#include "reminders/pending_window.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

constexpr char kUnusableAddress[] =
    "The server address must begin with https:// (or http://) and name a server.";
constexpr char kPasswordStayed[] =
    "Syncing has stopped, but the password could not be removed from where it is kept: %1";

// A calendar the server gave no name is shown by its address.
QString calendarName(const SyncCalendar& calendar)
{
    return calendar.name.isEmpty() ? calendar.url.toDisplayString() : calendar.name;
}

QStringList calendarNames(const QList<SyncCalendar>& calendars)
{
    QStringList names;
    for (const SyncCalendar& calendar : calendars)
        names << calendarName(calendar);
    return names;
}

// Index of the calendar whose address matches exactly, or -1 when none has it.
int indexOf(const QList<SyncCalendar>& calendars, const QUrl& url)
{
    for (int i = 0; i < calendars.size(); ++i) {
        if (calendars[i].url == url)
            return i;
    }
    return -1;
}

}  // namespace

ApplicationWindows::ApplicationWindows(AppContext& ctx, WindowSet& windows, HelpBridge& help,
                                       SyncScheduler& sync)
    : m_ctx(ctx), m_windows(windows), m_help(help), m_sync(sync)
{
    // The destructor sets this back to null, so no request reaches the object after it is gone.
    ctx.windows = this;
}

ApplicationWindows::~ApplicationWindows() { m_ctx.windows = nullptr; }

void ApplicationWindows::showWindow(WindowKind kind)
{
    // Alert, Options, About and Help each have their own way of being shown and return here. Every
    // other kind falls through to restoring, raising and activating its window.
    switch (kind) {
    case WindowKind::Alert: m_windows.alert().showWindow(); return;
    case WindowKind::Options: m_windows.options().showModal(); return;
    case WindowKind::About: m_windows.about().exec(); return;
    case WindowKind::Help: showHelp(HelpTopic::Contents); return;
    default: break;
    }
    // Nothing happens when the set gives no window for the kind.
    if (QWidget* w = m_windows.window(kind)) {
        w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

void ApplicationWindows::hideWindow(WindowKind kind)
{
    // Any other kind is hidden to the tray only when its window exists and is visible.
    if (kind == WindowKind::PendingEvent)
        m_windows.pending().closeWindow();  // its closing steps run even when it is hidden
    else if (QWidget* w = m_windows.windowIfMade(kind); w && w->isVisible())
        hideToTray(m_ctx, w);  // without a notification area nothing would lead back to it
}

bool ApplicationWindows::isWindowVisible(WindowKind kind) const
{
    // False both for a window not made and for a hidden one.
    const QWidget* w = m_windows.windowIfMade(kind);
    return w && w->isVisible();
}

void ApplicationWindows::showHelp(HelpTopic topic, int context)
{
    m_help.handleRequest(helpCommand(topic), context);
}

void ApplicationWindows::editDescription(int row) { m_windows.eventEdit().editDescription(row); }

void ApplicationWindows::stopAndExit() { confirmStopAndExit(m_ctx); }

void ApplicationWindows::exportCalendar() { exportCalendarFile(m_ctx); }

void ApplicationWindows::importCalendar() { importCalendarFile(m_ctx); }

const QList<SyncCalendar>* ApplicationWindows::checkedCalendars(const SyncAccount& account) const
{
    // The checked calendars count only while the account is set up and has the same server and
    // user as the last check that worked. After a change of either, null keeps calendars found for
    // another account from being offered or picked.
    const bool same =
        account.isSetUp() && account.server == m_checked.server && account.user == m_checked.user;
    return same ? &m_checked.calendars : nullptr;
}

SyncAccountView ApplicationWindows::syncAccount() const
{
    const SyncAccount account = m_sync.account();
    SyncAccountView view;
    view.setUp = account.isSetUp();
    view.server = account.server.toString();
    view.user = account.user;
    // The account's address and name are wrapped as a calendar, so an unnamed one shows by its
    // address.
    if (view.setUp)
        view.calendarName = calendarName({account.calendar, account.calendarName});
    // Lists and the chosen index come only from a matching check. The index is -1 when the
    // account's calendar is not among them.
    if (const QList<SyncCalendar>* calendars = checkedCalendars(account)) {
        view.calendars = calendarNames(*calendars);
        view.chosen = indexOf(*calendars, account.calendar);
    }
    const LastSync last = m_sync.lastSync(account);
    view.lastSync = last.when;
    view.lastResult = last.result;
    view.trouble = m_sync.trouble();
    return view;
}

void ApplicationWindows::checkSyncAccount(const QString& server, const QString& user,
                                          const QString& password, SyncChecked done)
{
    // A bad address is refused before any check starts. `done` is called at once with only the
    // error set.
    const QUrl address(server, QUrl::StrictMode);
    if (!isSyncAddress(address)) {
        SyncCheckView refused;
        refused.error = QString::fromLatin1(kUnusableAddress);
        return done(refused);
    }
    // The callback copies the address, user and `done`, since the check answers after this call
    // returns.
    m_sync.checkAccount(address, user, password,
                        [this, address, user, done](const AccountCheck& check) {
                            SyncCheckView view;
                            view.ok = check.ok();
                            view.error = check.error;
                            // Only a check that worked replaces `m_checked`, so a failed check
                            // leaves the calendars of the last good one.
                            if (check.ok()) {
                                m_checked = {address, user, check.calendars};
                                view.calendars = calendarNames(check.calendars);
                                view.chosen = indexOf(check.calendars, check.chosen.url);
                                view.made = check.made;
                                view.passwordNote = check.passwordNote;
                            }
                            done(view);
                        });
}

// Throws when the account cannot be written; the window's error guard reports it.
void ApplicationWindows::chooseSyncCalendar(int index)
{
    // The index is used only against the current account's checked calendars and only within
    // bounds. Otherwise the call does nothing.
    const QList<SyncCalendar>* calendars = checkedCalendars(m_sync.account());
    if (calendars && index >= 0 && index < calendars->size())
        m_sync.chooseCalendar((*calendars)[index]);
}

void ApplicationWindows::syncNow(SyncDone done)
{
    // The report is turned into the text and ok flag the window shows.
    m_sync.syncNow([done](const SyncReport& report) { done(syncResultText(report), report.ok()); });
}

void ApplicationWindows::followSyncs(QObject* receiver, std::function<void()> ended)
{
    // `receiver` is the connection's context, so the connection ends when it is destroyed. Each
    // `synced` signal calls `ended` and ignores the report.
    QObject::connect(&m_sync, &SyncScheduler::synced, receiver,
                     [ended = std::move(ended)](const SyncReport&) { ended(); });
}

// Throws when the account cannot be removed; the window's error guard reports it.
void ApplicationWindows::stopSyncing(SyncDone done)
{
    // The checked calendars are dropped first, so they cannot be chosen again even if forgetting
    // the account throws.
    m_checked = {};
    m_sync.forgetAccount([done](const QString& error) {
        // An empty error means the password went with the account. Otherwise syncing still
        // stopped, and the message names what stayed.
        if (error.isEmpty())
            return done({}, true);
        done(QString::fromLatin1(kPasswordStayed).arg(error), false);
    });
}

}  // namespace vorundix
