#pragma once

#include <QDialog>

#include <vector>

#include "options/login_start.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vorundix {

struct AppContext;
class FileNameBox;
class SyncControl;
class SyncPage;

// " Options": the check interval, the attention sound, how long the still-pending window
// stays up, and the calendar account the list is synced with. Its choices stay as the user left
// them between openings; the account's page shows the account as it is.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(AppContext& ctx, SyncControl& sync);

    // Opens the window modally.
    void showModal();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the controls do.
    void onSaveClicked();
    void onTestSoundClicked();

    QWidget* buildIntervalPage();
    QWidget* buildSoundsPage();
    QWidget* buildDurationPage();
    LoginStart loginStart() const;
    QButtonGroup* radioGroup(QWidget* box, const char* name, const char* prefix,
                             const QStringList& items);
    void onShown();
    void onClosed();
    bool builtInSoundFound(int item);

    AppContext& m_ctx;
    SyncControl& m_sync;
    QTabWidget* m_pages = nullptr;
    QButtonGroup* m_checkIntervalGroup = nullptr;
    QButtonGroup* m_soundGroup = nullptr;
    QButtonGroup* m_durationGroup = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_testSoundButton = nullptr;
    FileNameBox* m_soundNameBox = nullptr;
    QCheckBox* m_showMissedBox = nullptr;
    QCheckBox* m_startAtLoginBox = nullptr;
    QCheckBox* m_showNotificationsBox = nullptr;
    SyncPage* m_syncPage = nullptr;
};

// Selects item `index` of a group, or none for -1.
void selectItem(QButtonGroup* group, int index);

}  // namespace vorundix
