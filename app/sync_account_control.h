#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "sync/sync_service.h"
#include "ui/sync_control.h"

namespace vorundix {

struct SyncAccount;
class SyncScheduler;

// What a window asks of the sync, done with the running copy's sync driver; each answer goes
// only to a receiver still there.
class SyncAccountControl final : public SyncControl {
public:
    explicit SyncAccountControl(SyncScheduler& sync);
    Q_DISABLE_COPY_MOVE(SyncAccountControl)

    SyncAccountView account() const override;
    void checkAccount(const QString& server, const QString& user, const QString& password,
                      QObject* receiver, SyncChecked done) override;
    void chooseCalendar(int index) override;
    void syncNow(QObject* receiver, SyncDone done) override;
    void followSyncs(QObject* receiver, std::function<void()> ended) override;
    void stopSyncing(QObject* receiver, SyncDone done) override;

private:
    // The calendars the last check that worked found, for the account it checked.
    struct CheckedCalendars {
        QUrl server;
        QString user;
        QList<SyncCalendar> calendars;
    };
    // The calendars checked, while the account is still the one they were found for.
    const QList<SyncCalendar>* checkedCalendars(const SyncAccount& account) const;

    SyncScheduler& m_sync;
    CheckedCalendars m_checked;
};

}  // namespace vorundix
