/*
 * Carries out the window's sync requests on SyncScheduler and turns its results into views of
 * plain text. m_checked holds the calendars found by the last check that worked. It is used only
 * while the scheduler's account has that same server and user, so an index chosen in the window
 * refers to the same list. Every callback is wrapped by boundTo with its receiver before any
 * asynchronous work starts.
 */
#include "app/sync_account_control.h"

#include <QObject>

#include "exchange/command_arguments.h"
#include "sync/sync_account.h"
#include "sync/sync_scheduler.h"
#include "sync/sync_session.h"

namespace vorundix {

namespace {

// Sent back without contacting any server when the address fails isSyncAddress.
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

// Returns the index of the calendar with that address, or -1 when none matches.
int indexOf(const QList<SyncCalendar>& calendars, const QUrl& url)
{
    for (int i = 0; i < calendars.size(); ++i) {
        if (calendars[i].url == url)
            return i;
    }
    return -1;
}

}  // namespace

SyncAccountControl::SyncAccountControl(SyncScheduler& sync) : m_sync(sync) {}

// An account that is not set up never matches, so the cleared m_checked left by stopSyncing is
// never offered.
const QList<SyncCalendar>* SyncAccountControl::checkedCalendars(const SyncAccount& account) const
{
    const bool same =
        account.isSetUp() && account.server == m_checked.server && account.user == m_checked.user;
    return same ? &m_checked.calendars : nullptr;
}

SyncAccountView SyncAccountControl::account() const
{
    const SyncAccount account = m_sync.account();
    SyncAccountView view;
    view.setUp = account.isSetUp();
    view.server = account.server.toString();
    view.user = account.user;
    // Named the same way as a listed calendar, so one without a name shows its address.
    if (view.setUp)
        view.calendarName = calendarName({account.calendar, account.calendarName});
    // The calendar list and the chosen index are filled only when the last check was for this
    // account; otherwise they keep their defaults.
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

void SyncAccountControl::checkAccount(const QString& server, const QString& user,
                                      const QString& password, QObject* receiver, SyncChecked done)
{
    const SyncChecked answer = boundTo(receiver, std::move(done));
    // StrictMode makes a malformed string an invalid URL, which isSyncAddress then refuses.
    const QUrl address(server, QUrl::StrictMode);
    if (!isSyncAddress(address)) {
        SyncCheckView refused;
        refused.error = QString::fromLatin1(kUnusableAddress);
        // The answer comes at once, with only the error set.
        return answer(refused);
    }
    m_sync.checkAccount(address, user, password,
                        [this, address, user, answer](const AccountCheck& check) {
                            SyncCheckView view;
                            view.ok = check.ok();
                            view.error = check.error;
                            if (check.ok()) {
                                m_checked = {address, user, check.calendars};
                                view.calendars = calendarNames(check.calendars);
                                view.chosen = indexOf(check.calendars, check.chosen.url);
                                view.made = check.made;
                                view.passwordNote = check.passwordNote;
                            }
                            answer(view);
                        });
}

// Throws when the account cannot be written; the window's error guard reports it.
void SyncAccountControl::chooseCalendar(int index)
{
    const QList<SyncCalendar>* calendars = checkedCalendars(m_sync.account());
    // An index outside the checked list, or a check made for another account, is ignored.
    if (calendars && index >= 0 && index < calendars->size())
        m_sync.chooseCalendar((*calendars)[index]);
}

void SyncAccountControl::syncNow(QObject* receiver, SyncDone done)
{
    // The report reaches the receiver as text plus its ok flag.
    m_sync.syncNow([answer = boundTo(receiver, std::move(done))](const SyncReport& report) {
        answer(syncResultText(report), report.ok());
    });
}

void SyncAccountControl::followSyncs(QObject* receiver, std::function<void()> ended)
{
    // With receiver as the connection's context, Qt drops the connection when the receiver is
    // destroyed.
    QObject::connect(&m_sync, &SyncScheduler::synced, receiver,
                     [ended = std::move(ended)](const SyncReport&) { ended(); });
}

// Throws when the account cannot be removed; the window's error guard reports it.
void SyncAccountControl::stopSyncing(QObject* receiver, SyncDone done)
{
    // The list is cleared before the account is forgotten, so it is gone even when removing the
    // password fails.
    m_checked = {};
    m_sync.forgetAccount([answer = boundTo(receiver, std::move(done))](const QString& error) {
        // An empty error means success; otherwise the message says that syncing has stopped but
        // the password is still kept.
        if (error.isEmpty())
            return answer({}, true);
        answer(QString::fromLatin1(kPasswordStayed).arg(error), false);
    });
}

}  // namespace vorundix
