#pragma once

#include <QWidget>

#include "widgets/timer_list.h"

class QCalendarWidget;
class QLabel;
class QMenu;
class QPushButton;

namespace vorundix {

struct AppContext;
class ReminderView;

// "  Remember ...": the reminders of the day, and the owner of the program's timers.
class TfrmAlert : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAlert(AppContext& ctx);

    // Shows the window and brings it to the front.
    void showWindow();
    void connectWindows();

    void btnExitClick();
    void btnManagerClick();
    void btnMenuClick();
    void TimerEvent1Timer();
    void TimerEvent2Timer();
    void TimerEvent3Timer();

    ReminderView* ReminderView1 = nullptr;
    QPushButton* btnPIM = nullptr;
    QPushButton* btnManager = nullptr;
    QLabel* webLink = nullptr;
    QLabel* lblToday = nullptr;
    QCalendarWidget* Calendar1 = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnMenu = nullptr;
    QLabel* cobranderLabel = nullptr;
    QPushButton* btnExit = nullptr;
    QMenu* PopupMenu1 = nullptr;

    TimerList* TimerList1 = nullptr;
    TimerList::TimerEvent* TimerEvent1 = nullptr;
    TimerList::TimerEvent* TimerEvent2 = nullptr;
    TimerList::TimerEvent* TimerEvent3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildControls();
    QWidget* buildBottomPanel();
    void buildMenu();
    void showReminders();
    void dayChange();
    void checkPendingRow(int row);

    AppContext& m_ctx;
    QAction* m_preferences = nullptr;
};

}  // namespace vorundix
