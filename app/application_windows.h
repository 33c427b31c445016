#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "sync/sync_service.h"
#include "ui/window_requests.h"

namespace vorundix {

struct AppContext;
struct SyncAccount;
class HelpBridge;
class SyncScheduler;
class WindowSet;

// The way from one window to another: what a window asks for, done over the program's windows.
// Installed as the context's window requests for as long as it lives.
class ApplicationWindows : public WindowRequests {
public:
    ApplicationWindows(AppContext& ctx, WindowSet& windows, HelpBridge& help, SyncScheduler& sync);
    ~ApplicationWindows() override;

    void showWindow(WindowKind kind) override;
    void hideWindow(WindowKind kind) override;
    bool isWindowVisible(WindowKind kind) const override;
    void showHelp(HelpTopic topic, int context = 0) override;
    void editDescription(int row) override;
    void stopAndExit() override;
    void exportCalendar() override;
    void importCalendar() override;

    SyncAccountView syncAccount() const override;
    void checkSyncAccount(const QString& server, const QString& user, const QString& password,
                          SyncChecked done) override;
    void chooseSyncCalendar(int index) override;
    void syncNow(SyncDone done) override;
    void followSyncs(QObject* receiver, std::function<void()> ended) override;
    void stopSyncing(SyncDone done) override;

private:
    // The calendars the last check that worked found, for the account it checked.
    struct CheckedCalendars {
        QUrl server;
        QString user;
        QList<SyncCalendar> calendars;
    };
    // The calendars checked, while the account is still the one they were found for.
    const QList<SyncCalendar>* checkedCalendars(const SyncAccount& account) const;

    AppContext& m_ctx;
    WindowSet& m_windows;
    HelpBridge& m_help;
    SyncScheduler& m_sync;
    CheckedCalendars m_checked;
};

}  // namespace vorundix
