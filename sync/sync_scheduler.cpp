/*
 * Decides when syncs run. A repeating timer, a single-shot timer restarted by list changes, and
 * explicit requests all lead to syncNow. syncNow either starts runNow or, while a session runs,
 * only sets m_again. runNow moves the queued callbacks from m_next into m_waiting, rereads the
 * account, loads the module on first need, makes the session once and starts it. finished records
 * the result against the calendar the sync used, tells the waiting callbacks and emits synced. It
 * then runs again at once for newly queued callbacks, or arms the after-change timer for a change
 * made meanwhile.
 */
#include "sync/sync_scheduler.h"

#include "events/event_list.h"
#include "events/events_file.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm";

}  // namespace

SyncScheduler::SyncScheduler(EventList& list, EventsFile& file, Place place, Timing timing,
                             QObject* parent)
    : QObject(parent), m_list(list), m_file(file), m_place(std::move(place))
{
    m_every.setInterval(timing.every);
    // QTimer::start on an active timer restarts it, so edits made within afterChange of each other
    // lead to one sync, afterChange after the last of them.
    m_afterChange.setInterval(timing.afterChange);
    m_afterChange.setSingleShot(true);
    connect(&m_every, &QTimer::timeout, this, [this] { syncNow(); });
    connect(&m_afterChange, &QTimer::timeout, this, [this] { syncNow(); });
    // All four list signals meet in listChanged, which ignores those caused by the session
    // applying the server's changes.
    connect(&m_list, &EventList::rowChanged, this, &SyncScheduler::listChanged);
    connect(&m_list, &EventList::wasReset, this, &SyncScheduler::listChanged);
    connect(&m_list, &EventList::rowAppended, this, &SyncScheduler::listChanged);
    connect(&m_list, &EventList::rowsAppended, this, &SyncScheduler::listChanged);
}

SyncScheduler::~SyncScheduler() = default;

bool SyncScheduler::accountSetUp() const { return account().isSetUp(); }

SyncAccount SyncScheduler::account() const { return readSyncAccount(m_place.configFolder); }

LastSync SyncScheduler::lastSync(const SyncAccount& account) const
{
    return readLastSync(lastSyncPath(m_place.statePath), account.calendar);
}

SyncModule* SyncScheduler::module()
{
    // A null result leaves m_module empty, so the load is tried again on the next call.
    if (!m_module)
        m_module = m_place.loadModule();
    return m_module.get();
}

void SyncScheduler::checkAccount(const QUrl& server, const QString& user, const QString& password,
                                 SyncModule::Checked done)
{
    if (!module()) {
        AccountCheck failed;
        failed.outcome = SyncReport::Outcome::Failed;
        failed.error = QString::fromLatin1(kNoSyncModule);
        // Here `done` is called synchronously, before checkAccount returns.
        return done(failed);
    }
    m_module->checkAccount(server, user, password, [this, server, user, done](AccountCheck check) {
        if (check.ok()) {
            try {
                // When keeping the account throws, the check is turned into a failure, so `done`
                // hears it and no sync starts below.
                keepCheckedAccount(m_place.configFolder, server, user, check);
            } catch (const AppError& error) {
                check.outcome = SyncReport::Outcome::Failed;
                check.error = QString::fromUtf8(error.what());
            }
        }
        done(check);
        if (check.ok())
            syncNow();
    });
}

void SyncScheduler::chooseCalendar(const SyncCalendar& calendar)
{
    const SyncAccount kept = account();
    AccountCheck check;
    check.chosen = calendar;
    // The account file is written with the server and user already kept; a throw reaches the
    // caller before any sync.
    keepCheckedAccount(m_place.configFolder, kept.server, kept.user, check);
    syncNow();
}

void SyncScheduler::forgetAccount(SyncModule::Forgotten done)
{
    const SyncAccount account = this->account();
    forgetSyncAccount(m_place.configFolder);
    forgetLastSync(lastSyncPath(m_place.statePath));
    // With both timers stopped and no account, listChanged and runNow start nothing more.
    m_every.stop();
    m_afterChange.stop();
    m_unreachableSince = {};
    setTrouble({});
    // Only the module keeps a password: where it cannot be loaded, none was kept.
    if (!account.isSetUp() || !module())
        return done({});
    m_module->forgetPassword(account.server, account.user, std::move(done));
}

void SyncScheduler::start()
{
    // Without an account no timer runs, so listChanged arms nothing either.
    if (!accountSetUp())
        return;
    m_every.start();
    syncNow();
}

void SyncScheduler::listChanged()
{
    if (m_session && m_session->applying())
        return;  // the server's changes, not this computer's
    // finished sees m_again and arms the after-change timer, so this change is sent by the next
    // sync.
    if (m_session && m_session->running())
        m_again = true;
    else if (m_every.isActive())  // only once an account is in use
        m_afterChange.start();
}

void SyncScheduler::syncNow(SyncService::Reported done)
{
    // Callbacks always wait in m_next: during a run they hear the following sync, not the running
    // one.
    if (done)
        m_next.push_back(std::move(done));
    if (m_session && m_session->running()) {
        m_again = true;  // what this one was asked after may not be in the running one
        return;
    }
    runNow();
}

void SyncScheduler::runNow()
{
    // This run covers any pending change, so the debounce and m_again are cleared, and the queued
    // callbacks become this run's audience.
    m_afterChange.stop();
    m_again = false;
    m_waiting = std::exchange(m_next, {});
    const SyncAccount account = this->account();
    SyncReport refused;
    refused.outcome = SyncReport::Outcome::Refused;
    if (!account.isSetUp()) {
        // Given up since: no more turns, nothing in the tray's words, nothing recorded.
        m_every.stop();
        setTrouble({});
        refused.error = QString::fromLatin1(kNoSyncAccount);
        // Refused callbacks are told directly: nothing is recorded and synced is not emitted.
        for (const SyncService::Reported& done : std::exchange(m_waiting, {}))
            done(refused);
        return;
    }
    if (!module()) {
        refused.outcome = SyncReport::Outcome::Failed;
        refused.error = QString::fromLatin1(kNoSyncModule);
        return finished(refused, account.calendar);
    }
    if (!m_every.isActive())
        m_every.start();  // set up since the start
    // The session is made once and keeps a reference to *m_module, which stays owned by m_module.
    if (!m_session)
        m_session = std::make_unique<SyncSession>(m_list, m_file, m_place.statePath, *m_module);
    // The account is reread for every run, so the module is told which one to use each time.
    m_module->setAccount(account.server, account.user);
    const QDateTime now = m_place.now();
    try {
        m_session->run(account.calendar, now.date(), m_place.separator(), now,
                       [this, calendar = account.calendar](const SyncReport& report) {
                           finished(report, calendar);
                       });
    } catch (const AppError& error) {
        // An AppError thrown while starting the run is reported like a finished failed sync.
        refused.outcome = SyncReport::Outcome::Failed;
        refused.error = QString::fromStdString(error.what());
        finished(refused, account.calendar);
    }
}

void SyncScheduler::finished(const SyncReport& report, const QUrl& calendar)
{
    const QDateTime now = m_place.now();
    // A calendar given up or changed meanwhile: its result and trouble are not the account's.
    const SyncAccount account = this->account();
    // Only a sync with the account's current calendar is recorded and changes the trouble text.
    if (account.isSetUp() && account.calendar == calendar) {
        recordLastSync(lastSyncPath(m_place.statePath), {calendar, now, syncResultText(report)});
        noteTrouble(report, now);
    }
    // m_waiting is emptied before the callbacks are called, so none of them is told twice.
    for (const SyncService::Reported& done : std::exchange(m_waiting, {}))
        done(report);
    emit synced(report);
    // Callbacks queued during the run start the next sync at once; a mere change waits
    // afterChange.
    if (!m_next.empty())
        runNow();
    else if (m_again)
        m_afterChange.start();
}

void SyncScheduler::noteTrouble(const SyncReport& report, const QDateTime& now)
{
    if (report.outcome == SyncReport::Outcome::Unreachable) {
        // The start of a run of unreachable syncs is kept. Unreachable at 10:00 and again at 10:15
        // still reads "since 10:00"; any other outcome resets it.
        if (!m_unreachableSince.isValid())
            m_unreachableSince = now;
        setTrouble(QStringLiteral("Not in step since %1: %2")
                       .arg(m_unreachableSince.toString(QLatin1String(kTimeFormat)), report.error));
    } else {
        m_unreachableSince = {};
        setTrouble(report.ok() ? QString() : QStringLiteral("Not in step: ") + report.error);
    }
}

void SyncScheduler::setTrouble(const QString& trouble)
{
    // troubleChanged is emitted only when the text actually differs.
    if (trouble == m_trouble)
        return;
    m_trouble = trouble;
    emit troubleChanged(m_trouble);
}

}  // namespace vorundix
