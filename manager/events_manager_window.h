#pragma once

#include <QWidget>

#include <optional>

#include "events/event_row.h"

#include "events/date_text.h"
#include "manager/repeat_choice.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vorundix {

struct AppContext;
struct EventEntry;
class EventListModel;
class OneLineTextEdit;

// The Events Manager: the hidden main window, where events are added, edited and removed.
class EventsManagerWindow : public QWidget {
    Q_OBJECT
public:
    explicit EventsManagerWindow(AppContext& ctx);
    ~EventsManagerWindow() override;

    // Makes the controls, if they are not there yet.
    void buildContent();
    void setVisible(bool visible) override;

    // The selected row; -1 once the event it showed is gone from the list.
    int currentRow() const;
    void selectRow(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the controls do.
    void onStopAndExitChosen();
    void onBackClicked();
    void onEditClicked();
    void onRemoveClicked();
    void onSaveClicked();
    void onClearCancelClicked();
    void onRepeatClicked();
    void onSaveListChosen();
    void onExportChosen();
    void onImportChosen();
    void onOptionsChosen();

    void fillControls();
    void setTodayLabel(const QString& text);
    void buildControls();
    QGroupBox* buildEntryGroup();
    QGroupBox* buildEventsGroup();
    void buildMainMenu();
    void fillEntryLists();
    QAction* menuItem(QMenu* menu, const QString& name, const QString& caption);
    QAction* menuItem(QMenu* menu, const QString& name, const QString& caption,
                      void (EventsManagerWindow::*handler)());

    void kindSwitch(RecurrenceKind kind);
    void enableDateLists(bool day, bool month, bool weekday, bool year);
    void clearEntry();
    void addEvent();
    EventEntry readEntry() const;
    // The repeat chosen in the repeat dialog, kept until the entry is saved or emptied.
    bool acceptsRepeat(const RepeatChoice& choice);
    bool applyRepeat(EventEntry& entry);
    void setRepeat(const RepeatChoice& choice);
    QString repeatText(const RepeatChoice& choice) const;
    char rowSeparator() const;
    bool askForDescription();
    void removeEvent();
    void onHideClicked();
    // The list read again keeps the user's choice on the same event, wherever it moved.
    void rememberSelection();
    void restoreSelection();
    // Tells the user that the chosen event is gone; true when it is.
    bool chosenEventGone(int row);

    AppContext& m_ctx;
    EventListModel* m_model = nullptr;
    // Controls, named as the user sees them.
    QLabel* m_todayLabel = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_yearOverviewButton = nullptr;
    QPushButton* m_hideButton = nullptr;
    QPushButton* m_calendarButton = nullptr;
    QRadioButton* m_onceRadio = nullptr;
    QRadioButton* m_monthlyRadio = nullptr;
    QRadioButton* m_weeklyRadio = nullptr;
    QRadioButton* m_yearlyRadio = nullptr;
    QPushButton* m_repeatButton = nullptr;
    QLabel* m_repeatLabel = nullptr;
    QComboBox* m_dayList = nullptr;
    QComboBox* m_monthList = nullptr;
    QComboBox* m_weekdayList = nullptr;
    QComboBox* m_yearList = nullptr;
    QComboBox* m_noticeList = nullptr;
    QLabel* m_dayLabel = nullptr;
    QLabel* m_monthLabel = nullptr;
    QLabel* m_weekdayLabel = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_noticeLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    OneLineTextEdit* m_descriptionEdit = nullptr;
    QPushButton* m_clearCancelButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_eventsListLabel = nullptr;
    QTableView* m_eventTable = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QMenuBar* m_mainMenu = nullptr;
    RepeatChoice m_repeat;
    int m_selectedRow = 0;
    std::optional<EventRow> m_selectedEvent;
};

}  // namespace vorundix
