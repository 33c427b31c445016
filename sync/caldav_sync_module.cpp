/*
 * Connects a CalDAV account to the program's sync interface. checkAccount runs a separate client
 * through three steps, each started from the previous one's callback: it finds the calendars,
 * chooses or makes the sync calendar, then stores the password. sync reads the stored password for
 * the account given to setAccount and hands the request to a CalendarSync engine, whose client is
 * rebuilt only when the account or the password changed. checkAccount, forgetPassword and sync all
 * build the password key the same way, so for one server and user they reach the same entry.
 */
#include "sync/caldav_sync_module.h"

#include "sync/caldav/dav_multistatus.h"

namespace vorundix {

namespace {

constexpr char kPasswordService[] = "Vorundix CalDAV";

PasswordKey passwordKey(const QUrl& server, const QString& user)
{
    // port() is -1 when the address names no port, so the key is user@host or user@host:8443;
    // scheme and path are left out, so two addresses on one host with one user share a password.
    const QString where = server.port() < 0
                              ? server.host()
                              : server.host() + QLatin1Char(':') + QString::number(server.port());
    return {QString::fromLatin1(kPasswordService), user + QLatin1Char('@') + where};
}

// Only the outcome and the message are set; calendars and the chosen one stay empty, and a status
// of -1 is classed as Failed.
AccountCheck failedCheck(int httpStatus, const QString& error)
{
    AccountCheck check;
    check.outcome = syncOutcomeOf(httpStatus);
    check.error = error;
    return check;
}

}  // namespace

CalDavSyncModule::CalDavSyncModule(const QString& passwordFolder, QObject* parent)
    : QObject(parent), m_passwords(passwordFolder)
{
}

CalDavSyncModule::~CalDavSyncModule() = default;

void CalDavSyncModule::setAccount(const QUrl& server, const QString& user)
{
    // With the same account the client and engine are kept, and so is their connection.
    if (server == m_server && user == m_user)
        return;
    m_server = server;
    m_user = user;
    // The engine holds a reference to the client, so it goes first; resetting the client first
    // would leave the engine pointing at a destroyed client.
    m_engine.reset();
    m_client.reset();
    m_connectedWith.clear();
}

void CalDavSyncModule::checkAccount(const QUrl& server, const QString& user,
                                    const QString& password, Checked done)
{
    // The checking client replaces any earlier one and lives in a member because chooseCalendar
    // calls makeCalendar on it after findCalendars has answered.
    m_checking = std::make_unique<CalDavClient>(CalDavAccount{server, user, password});
    m_checking->findCalendars(
        [this, server, user, password, done](const DavResult<QList<DavCalendar>>& found) {
            // A failed lookup ends the check before anything is stored.
            if (!found.ok())
                return done(failedCheck(found.httpStatus, found.error));
            chooseCalendar(server, found.value,
                           [this, server, user, password, done](const AccountCheck& check) {
                               if (!check.ok())
                                   return done(check);
                               // The password is stored only once a calendar was chosen or made,
                               // so a failed check leaves the store as it was.
                               keepPassword(server, user, password, check, done);
                           });
        });
}

void CalDavSyncModule::chooseCalendar(const QUrl& server, QList<DavCalendar> found, Checked done)
{
    AccountCheck check;
    for (const DavCalendar& calendar : found) {
        // Calendars without events are neither offered nor chosen; when none hold events, no
        // calendar can match and one is made.
        if (calendar.holdsEvents)
            check.calendars.append({calendar.url, calendar.displayName});
    }
    // An address that names a calendar chooses it; a server's, its calendar named Vorundix.
    const bool addressIsCalendar =
        check.calendars.size() == 1 && dav::sameResource(check.calendars.front().url, server);
    // The first calendar in the server's order that qualifies wins.
    for (const SyncCalendar& calendar : check.calendars) {
        if (addressIsCalendar || calendar.name == QLatin1String(kSyncCalendarName)) {
            check.chosen = calendar;
            return done(check);
        }
    }
    // The check is captured by value and the lambda is mutable so the made calendar can be added
    // to it as both chosen and listed.
    m_checking->makeCalendar(QString::fromLatin1(kSyncCalendarName),
                             [check, done](const DavResult<DavCalendar>& made) mutable {
                                 if (!made.ok())
                                     return done(failedCheck(made.httpStatus, made.error));
                                 check.chosen = {made.value.url, made.value.displayName};
                                 check.made = true;
                                 check.calendars.append(check.chosen);
                                 done(check);
                             });
}

void CalDavSyncModule::keepPassword(const QUrl& server, const QString& user,
                                    const QString& password, AccountCheck check, Checked done)
{
    m_passwords.write(passwordKey(server, user), password,
                      [check, done](const PasswordAnswer& kept) mutable {
                          // Neither store took the password: the calendars found are dropped and
                          // the outcome is Failed.
                          if (kept.place == PasswordPlace::Nowhere)
                              return done(failedCheck(-1, kept.error));
                          // The check still succeeds; only the note tells the user where the
                          // password went.
                          if (kept.place == PasswordPlace::UserFile)
                              check.passwordNote = QString::fromLatin1(kPasswordInUserFileText);
                          // The next sync takes the account and the password: one under way keeps
                          // its connection to the end.
                          done(check);
                      });
}

void CalDavSyncModule::forgetPassword(const QUrl& server, const QString& user, Forgotten done)
{
    // Only the store's error text is passed on, not where the password had been kept.
    m_passwords.remove(passwordKey(server, user),
                       [done](const PasswordAnswer& removed) { done(removed.error); });
}

void CalDavSyncModule::useClientFor(const QString& password)
{
    // A password changed by checkAccount since the last sync rebuilds the client on the next sync.
    if (m_client && m_connectedWith == password)
        return;
    // Reset before the new client replaces the old one, since the engine holds a reference to it.
    m_engine.reset();
    m_client = std::make_unique<CalDavClient>(CalDavAccount{m_server, m_user, password});
    m_engine = std::make_unique<CalendarSync>(*m_client);
    m_connectedWith = password;
}

void CalDavSyncModule::sync(const SyncRequest& request, Reported done)
{
    m_passwords.read(passwordKey(m_server, m_user), [this, request,
                                                     done](const PasswordAnswer& found) {
        if (found.password.isEmpty()) {
            SyncReport refused;
            // A keyring not yet up (at login) answers later; none kept is the user's to mend.
            refused.outcome = found.error.isEmpty() ? SyncReport::Outcome::Refused
                                                    : SyncReport::Outcome::Unreachable;
            // The caller's state comes back untouched, so a refused sync loses nothing learned
            // before.
            refused.state = request.state;
            refused.error =
                QStringLiteral("no password is kept for %1; set the account up again").arg(m_user);
            if (!found.error.isEmpty())
                refused.error += QStringLiteral(" (%1)").arg(found.error);
            return done(refused);
        }
        useClientFor(found.password);
        m_engine->sync(request, done);
    });
}

}  // namespace vorundix

// The one function the program looks up in the module.
extern "C" Q_DECL_EXPORT vorundix::SyncModule* vorundixMakeSyncModule(const QString& passwordFolder)
{
    // Each call makes a new module with no parent, which the caller then owns.
    return new vorundix::CalDavSyncModule(passwordFolder);
}
