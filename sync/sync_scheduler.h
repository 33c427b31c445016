#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "sync/sync_account.h"
#include "sync/sync_service.h"
#include "sync/sync_session.h"

namespace vorundix {

class EventList;
class EventsFile;

// When the list is synced: once the first screen is up, every quarter of an hour, a little
// after a change, and when asked. One sync at a time; a change made during one is sent by the
// next. The module with the network is loaded at the first sync, and only when an account is
// set up; the account file is read anew before each sync, so that one set up from a terminal is
// used without a restart.
class SyncScheduler : public QObject {
    Q_OBJECT
public:
    struct Timing {
        std::chrono::milliseconds every{std::chrono::minutes(15)};
        std::chrono::milliseconds afterChange{std::chrono::seconds(5)};
    };
    // What a sync needs of this computer, asked at the moment it starts.
    struct Place {
        QString configFolder;
        QString statePath;
        std::function<QDateTime()> now;
        std::function<char()> separator;
        // The module, loaded on first use; null when it cannot be.
        std::function<std::unique_ptr<SyncModule>()> loadModule;
    };

    SyncScheduler(EventList& list, EventsFile& file, Place place, Timing timing,
                  QObject* parent = nullptr);
    ~SyncScheduler() override;

    // The first sync now, and the timers from here on; nothing without an account.
    void start();
    // A sync now, or right after the one that runs; `done` hears how it went.
    void syncNow(SyncService::Reported done = {});

    bool accountSetUp() const;
    SyncAccount account() const;
    // How the last sync with the account's calendar went.
    LastSync lastSync(const SyncAccount& account) const;
    // Checks a new account (the module loaded for it), keeps it with the calendar chosen, and
    // syncs; nothing is kept when it fails.
    void checkAccount(const QUrl& server, const QString& user, const QString& password,
                      SyncModule::Checked done);
    // Another of the user's calendars for the list, synced at once. Throws when the account
    // cannot be written.
    void chooseCalendar(const SyncCalendar& calendar);
    // No more syncs: the account and its password go; the list, its identities and the last
    // state stay, so that setting the same calendar up again goes on from there. `done` hears
    // why the password could not be removed, or nothing. Throws when the account file stays.
    void forgetAccount(SyncModule::Forgotten done);
    // Empty while the server is reached; else since when it is not, and why.
    const QString& trouble() const { return m_trouble; }

signals:
    void troubleChanged(const QString& trouble);
    void synced(const SyncReport& report);

private:
    SyncModule* module();
    void listChanged();
    void runNow();
    // `calendar` is the one the sync was with: the account may name another by now.
    void finished(const SyncReport& report, const QUrl& calendar);
    // What the tray says of a sync with the account's calendar.
    void noteTrouble(const SyncReport& report, const QDateTime& now);
    void setTrouble(const QString& trouble);

    EventList& m_list;
    EventsFile& m_file;
    Place m_place;
    QTimer m_every;
    QTimer m_afterChange;
    std::unique_ptr<SyncModule> m_module;
    std::unique_ptr<SyncSession> m_session;
    bool m_again = false;                          // asked for, or changed, while a sync ran
    std::vector<SyncService::Reported> m_waiting;  // told how the running sync went
    std::vector<SyncService::Reported> m_next;     // told how the next one goes
    QDateTime m_unreachableSince;
    QString m_trouble;
};

}  // namespace vorundix
