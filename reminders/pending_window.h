#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace vorundix {

struct AppContext;
class ReminderCycle;

// " Still Pending ...": one pending event, shown by the pending check until the user
// discards it or asks to be reminded later, or its display time runs out.
class TfrmPendingEvent : public QWidget {
    Q_OBJECT
public:
    TfrmPendingEvent(AppContext& ctx, ReminderCycle& cycle);

    void btnDiscardClick();
    void btnRemindLaterClick();
    // Closes the window; its closing steps run even when it is already hidden.
    void closeWindow();
    void setMemoLines(const QStringList& lines);

    QPlainTextEdit* PendingMemo = nullptr;
    QPushButton* btnDiscard = nullptr;
    QPushButton* btnRemindLater = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void answer(const char* flag);

    AppContext& m_ctx;
    ReminderCycle& m_cycle;
};

}  // namespace vorundix
