#pragma once

#include <QWidget>

class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace vorundix {

struct AppContext;
enum class PendingAnswer;
class ReminderScheduler;

// " Still Pending ...": one pending event. The scheduler's pending check fills and shows it
// (`showEvent`) and its display period closes it (`closeWindow`); the buttons give the user's
// answer back to the scheduler.
class PendingWindow : public QWidget {
    Q_OBJECT
public:
    PendingWindow(AppContext& ctx, ReminderScheduler& scheduler);

    // Shows the lines, bringing the window to the front; a window already up is refilled
    // without a new showing.
    void showPending(const QStringList& lines);
    // Empties the text.
    void clear();
    // Closes the window; its closing steps run even when it is already hidden.
    void closeWindow();

    // "Discard Reminder": the event is pending no more.
    void discard();
    // "Remind me Later": it stays pending and comes back after the check interval.
    void remindLater();
    // "Remind me Later", but the event comes back after `minutes` whatever the interval.
    void snooze(int minutes);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onShown();
    void onClosed();
    void answer(PendingAnswer pendingAnswer);
    void buildSnoozeMenu();

    AppContext& m_ctx;
    ReminderScheduler& m_scheduler;
    QPlainTextEdit* m_pendingText = nullptr;
    QPushButton* m_discardButton = nullptr;
    QPushButton* m_remindLaterButton = nullptr;
    QMenu* m_snoozeMenu = nullptr;  // right-click or the menu key on "Remind me Later"
};

}  // namespace vorundix
