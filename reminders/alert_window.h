#pragma once

#include <QDate>
#include <QWidget>

#include <vector>

#include "reminders/reminder_items.h"

class QCalendarWidget;
class QLabel;
class QMenu;
class QPushButton;

namespace vorundix {

struct AppContext;
class ReminderScheduler;
class ReminderView;

// "  Remember ...": the reminders of the day, as the scheduler worked them out.
class TfrmAlert : public QWidget {
    Q_OBJECT
public:
    TfrmAlert(AppContext& ctx, ReminderScheduler& scheduler);

    // Shows the window and brings it to the front; the Events Manager is not shown with it.
    void showWindow();
    // Shows the reminders of `day` with the sound of a first showing.
    void showReminders(QDate day, std::vector<ReminderItem> items);
    const std::vector<ReminderItem>& reminderItems() const;

    void btnExitClick();
    void btnManagerClick();
    void btnMenuClick();
    void Calendar1DblClick();
    void About1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildControls();
    QWidget* buildBottomPanel();
    void buildMenu();
    void showDay(QDate day);

    AppContext& m_ctx;
    ReminderScheduler& m_scheduler;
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
};

}  // namespace vorundix
