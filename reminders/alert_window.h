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
class AlertWindow : public QWidget {
    Q_OBJECT
public:
    AlertWindow(AppContext& ctx, ReminderScheduler& scheduler);

    // Shows the window and brings it to the front; the Events Manager is not shown with it.
    void showWindow();
    // Shows the reminders of `day` with the sound of a first showing.
    void showReminders(QDate day, std::vector<ReminderItem> items);
    const std::vector<ReminderItem>& reminderItems() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the controls do.
    void onHideClicked();
    void onManagerClicked();
    void onMenuClicked();
    void onCalendarDoubleClicked();
    void onAboutChosen();
    void onWebLinkActivated();

    void fillControls();
    void buildControls();
    QWidget* buildBottomPanel();
    void buildMenu();
    void keepWeekendsReadable(const QColor& header);
    void showWebLink(bool focused);
    void showDay(QDate day);

    AppContext& m_ctx;
    ReminderScheduler& m_scheduler;
    ReminderView* m_reminderView = nullptr;
    QPushButton* m_yearOverviewButton = nullptr;
    QPushButton* m_managerButton = nullptr;
    QLabel* m_webLink = nullptr;
    QColor m_webLinkColour;  // its grey, as near as reads on the theme
    QLabel* m_todayLabel = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_menuButton = nullptr;
    QLabel* m_cobranderLabel = nullptr;
    QPushButton* m_hideButton = nullptr;
    QMenu* m_alertMenu = nullptr;
};

}  // namespace vorundix
