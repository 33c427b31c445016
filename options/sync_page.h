#pragma once

#include <QWidget>

#include "ui/sync_control.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorundix {

struct AppContext;

// "Synchronise": the calendar account the list is kept in step with. Its buttons act at once,
// not on the Options window's Save: a check keeps the account, a calendar chosen is used.
class SyncPage : public QWidget {
    Q_OBJECT
public:
    SyncPage(AppContext& ctx, SyncControl& sync, QWidget* parent = nullptr);

    // The account as it is now, the password field empty; on each opening of the window.
    void showAccount();

private:
    void buildControls();
    void onCheckClicked();
    void onChecked(const SyncCheckView& check);
    void onCalendarChosen(int index);
    void onSyncNowClicked();
    void onSynced(const QString& result, bool ok);
    void onStopClicked();
    void onStopped(const QString& result, bool ok);

    void showCalendars(const QStringList& names, int chosen);
    void showResult(const QString& text, bool ok);
    // The last sync and whether the account can be synced.
    void showState(const SyncAccountView& account);
    void setChecking(bool checking);

    AppContext& m_ctx;
    SyncControl& m_sync;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_checkButton = nullptr;
    QLabel* m_result = nullptr;
    QComboBox* m_calendars = nullptr;
    QLabel* m_lastSync = nullptr;
    QPushButton* m_syncNowButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    int m_chosen = -1;  // the calendar the list is kept in, in m_calendars
    bool m_checking = false;
    bool m_syncing = false;
    bool m_following = false;  // told of every sync's end
};

}  // namespace vorundix
