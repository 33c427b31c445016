#pragma once

#include <QWidget>

#include "platform/timer_list.h"

class QCalendarWidget;
class QLabel;
class QMenu;
class QPushButton;

namespace vorundix {

struct AppContext;
class ReminderCycle;
class ReminderView;

// "  Remember ...": the reminders of the day, and the owner of the program's timers.
class TfrmAlert : public QWidget {
    Q_OBJECT
public:
    TfrmAlert(AppContext& ctx, ReminderCycle& cycle);

    // Shows the window and brings it to the front.
    void showWindow();

    void btnExitClick();
    void btnManagerClick();
    void btnMenuClick();
    void Calendar1DblClick();
    void About1Click();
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
    // Wakes the program at midnight, when nobody watches the clock.
    TimerList::TimerEvent* MidnightTimer = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildControls();
    QWidget* buildBottomPanel();
    void buildMenu();
    void buildTimers();
    void showReminders();
    void noticeDayChange();
    void dayChange();
    void armMidnightTimer();
    void clockWanted(bool wanted);

    AppContext& m_ctx;
    ReminderCycle& m_cycle;
};

}  // namespace vorundix
