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

// " Options": the check interval, the attention sound and how long the still-pending window
// stays up. Its choices stay as the user left them between openings.
class TfrmConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfig(AppContext& ctx);

    // Opens the window modally.
    void showModal();
    void btnSaveClick();
    void btnTestSoundClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildIntervalPage();
    QWidget* buildSoundsPage();
    QWidget* buildDurationPage();
    LoginStart loginStart() const;
    QButtonGroup* radioGroup(QWidget* box, const char* name, const char* prefix,
                             const QStringList& items);
    void FormShow();
    void FormClose();
    bool builtInSoundFound(int item);

    AppContext& m_ctx;
    QTabWidget* PageControl1 = nullptr;
    QButtonGroup* rgCheckInterval = nullptr;
    QButtonGroup* rgSounds = nullptr;
    QButtonGroup* rgDuration = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnTestSound = nullptr;
    FileNameBox* edSoundName = nullptr;
    QCheckBox* cbShowMissed = nullptr;
    QCheckBox* cbStartAtLogin = nullptr;
    QCheckBox* cbShowNotifications = nullptr;
};

// Selects item `index` of a group, or none for -1.
void selectItem(QButtonGroup* group, int index);

}  // namespace vorundix
