#pragma once

#include <QWidget>

#include "events/date_text.h"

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
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(AppContext& ctx);
    ~TForm1() override;

    // Makes the controls, if they are not there yet.
    void buildContent();
    void setVisible(bool visible) override;

    void setTodayLabel(const QString& text);
    int currentRow() const;
    void selectRow(int row);

    // Handlers other windows call.
    void Exit1Click();
    void btnBackClick();
    void btnEditClick();
    void btnRemoveClick();
    void btnSaveClick();
    void btnClearCancelClick();
    void SaveEventList1Click();
    void ExportCalendar1Click();
    void ImportCalendar1Click();
    void Preferences1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void buildControls();
    QGroupBox* buildEntryGroup();
    QGroupBox* buildEventsGroup();
    void buildMainMenu();
    void fillEntryLists();
    QAction* menuItem(QMenu* menu, const QString& name, const QString& caption);
    QAction* menuItem(QMenu* menu, const QString& name, const QString& caption,
                      void (TForm1::*handler)());

    void kindSwitch(RecurrenceKind kind);
    void enableDateLists(bool day, bool month, bool weekday, bool year);
    void clearEntry();
    void AddEvent();
    EventEntry readEntry() const;
    bool askForDescription();
    void RemoveEvent();
    void btnExitClick();

    AppContext& m_ctx;
    EventListModel* m_model = nullptr;
    // Controls, named as the user sees them.
    QLabel* lblToday = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnPIM = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnCalendar = nullptr;
    QRadioButton* rbOnce = nullptr;
    QRadioButton* rbMonthly = nullptr;
    QRadioButton* rbWeekly = nullptr;
    QRadioButton* rbYearly = nullptr;
    QComboBox* cbDay = nullptr;
    QComboBox* cbMonth = nullptr;
    QComboBox* cbWeekDay = nullptr;
    QComboBox* cbYear = nullptr;
    QComboBox* cbNotice = nullptr;
    QLabel* lblDay = nullptr;
    QLabel* lblMonth = nullptr;
    QLabel* lblWeek = nullptr;
    QLabel* lblYear = nullptr;
    QLabel* lblNotice = nullptr;
    QLabel* lblReminderText = nullptr;
    OneLineTextEdit* Memo1 = nullptr;
    QPushButton* btnClearCancel = nullptr;
    QPushButton* btnSave = nullptr;
    QLabel* lblEventsList = nullptr;
    QTableView* sgEventList = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnEdit = nullptr;
    QMenuBar* MainMenu1 = nullptr;
};

}  // namespace vorundix
