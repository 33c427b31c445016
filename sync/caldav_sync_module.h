#pragma once

#include <QObject>

#include <memory>

#include "sync/caldav/caldav_client.h"
#include "sync/keychain/password_store.h"
#include "sync/calendar_sync.h"
#include "sync/sync_service.h"

namespace vorundix {

// The sync over CalDAV, with the password from the secret store (or the user's own file where
// no store answers). One sync at a time: the program's session sees to that.
class CalDavSyncModule : public QObject, public SyncModule {
public:
    explicit CalDavSyncModule(const QString& passwordFolder, QObject* parent = nullptr);
    ~CalDavSyncModule() override;

    void setAccount(const QUrl& server, const QString& user) override;
    void checkAccount(const QUrl& server, const QString& user, const QString& password,
                      Checked done) override;
    void forgetPassword(const QUrl& server, const QString& user, Forgotten done) override;
    void sync(const SyncRequest& request, Reported done) override;

private:
    void chooseCalendar(const QUrl& server, QList<DavCalendar> found, Checked done);
    void keepPassword(const QUrl& server, const QString& user, const QString& password,
                      AccountCheck check, Checked done);
    // The client and engine for `password`, made anew only when it changed.
    void useClientFor(const QString& password);

    PasswordStore m_passwords;
    QUrl m_server;
    QString m_user;
    QString m_connectedWith;  // the password the client below was made with
    std::unique_ptr<CalDavClient> m_client;
    std::unique_ptr<CalendarSync> m_engine;
    std::unique_ptr<CalDavClient> m_checking;
};

}  // namespace vorundix
