/*
 * Builds and runs the modal Options window: tabs for the check interval, the attention sound, the
 * reminder display and sync, with a Save button. The controls are built once in the constructor;
 * each show the program asks for reloads them from the shared settings and the login-start entry,
 * and hides the alert and events manager windows. Save writes the chosen items back into the
 * settings, saves the events file, rewrites the autostart entry only when it differs, and closes;
 * done shows the alert window again.
 */
#include "options/options_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "options/login_start.h"
#include "options/option_choices.h"
#include "options/sync_page.h"
#include "widgets/file_name_box.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(377, 287);  // the window's fixed client area

// Word-wrapped so the long page texts fit beside their groups in the fixed-size window.
QLabel* wrappedText(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A page with a group on the left and a text on the right, and any switches below them.
QWidget* groupAndText(QGroupBox* group, const QString& text,
                      std::initializer_list<QWidget*> switches = {})
{
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(group);
    // Stretch 1 gives the text all the width the group does not need.
    top->addWidget(wrappedText(text), 1);
    // The top row takes the spare height, which keeps the switches at the bottom of the page.
    rows->addLayout(top, 1);
    for (QWidget* box : switches)
        rows->addWidget(box);
    return page;
}

}  // namespace

void selectItem(QButtonGroup* group, int index)
{
    if (index >= 0) {
        // Button ids equal item indexes, because radioGroup adds each button with its index as id.
        group->button(index)->setChecked(true);
        return;
    }
    group->setExclusive(false);  // an exclusive group cannot be emptied
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    // Restored so later clicks still leave exactly one button checked.
    group->setExclusive(true);
}

OptionsDialog::OptionsDialog(AppContext& ctx, SyncControl& sync) : m_ctx(ctx), m_sync(sync)
{
    initWindow(this, "frmConfig", QStringLiteral(" Options"),
               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->tabBar()->setAttribute(Qt::WA_Hover);  // tabs light up under the mouse
    m_pages->setUsesScrollButtons(false);           // every tab in view, as wide as it needs
    m_pages->addTab(buildIntervalPage(), QStringLiteral("Remind Interval"));
    m_pages->addTab(buildSoundsPage(), QStringLiteral("        Sounds        "));
    m_pages->addTab(buildDurationPage(), QStringLiteral(" Reminder Display "));
    // onShown refreshes this page's account each time the window is shown.
    m_syncPage = new SyncPage(m_ctx, m_sync);
    m_pages->addTab(m_syncPage, QStringLiteral("Synchronise"));
    m_saveButton = makeButton("btnSave", QStringLiteral("Save"), QString());
    // Not auto-default, so Save does not become the default button that Enter presses when it has
    // focus.
    m_saveButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    // wider where the tabs need it
    setFixedSize(kClientSize.expandedTo(QSize(layout->minimumSize().width(), 0)));
    centreOnScreen(this);

    // m_testSoundButton exists by now because buildSoundsPage ran inside addTab above; connecting
    // before that would use a null pointer.
    connect(m_saveButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onSaveClicked(); }));
    connect(m_testSoundButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onTestSoundClicked(); }));
}

QButtonGroup* OptionsDialog::radioGroup(QWidget* box, const char* name, const char* prefix,
                                        const QStringList& items)
{
    // Parented to the dialog rather than to `box`, so the group lives as long as the dialog.
    auto* group = new QButtonGroup(this);
    group->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i]);
        // Object names are the prefix plus the index, such as "rbInterval0"; simplified collapses
        // the padding, so "  10  minutes" is spoken as "10 minutes".
        nameControl(radio, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i),
                    items[i].simplified());
        group->addButton(radio, i);
        column->addWidget(radio);
    }
    return group;
}

QWidget* OptionsDialog::buildIntervalPage()
{
    auto* box = new QGroupBox(QStringLiteral("  Check Interval  "));
    // The six captions must stay in the order of kCheckIntervalChoices, because Save uses the
    // checked id as an index into that array.
    m_checkIntervalGroup = radioGroup(
        box, "rgCheckInterval", "rbInterval",
        {"  10  minutes", "  30  minutes", "  1  Hour", "  2  Hours", "  3  Hours", "  6  Hours"});
    m_showMissedBox = makeCheckBox(
        "cbShowMissed", QStringLiteral("Show reminders missed while Vorundix was not running"));
    return groupAndText(
        box,
        QStringLiteral("Select the interval after which the program will check if any "
                       "events are still pending and will then pop up a reminder window "
                       "and, optionally, play a sound (default value is 1 hour)."),
        {m_showMissedBox});
}

QWidget* OptionsDialog::buildSoundsPage()
{
    auto* box = new QGroupBox(QStringLiteral("  Sounds  "));
    auto* items = new QWidget;
    // Ids match the sound items: kNoSoundItem 0, the built-in sounds 1 to 3, kCustomSoundItem 4.
    m_soundGroup = radioGroup(
        items, "rgSounds", "rbSound",
        {"No Sound", "Default Sound 1", "Dafault Sound 2", "Default Sound 3", "Custom Sound"});
    m_testSoundButton = makeButton("btnTestSound", QStringLiteral("Test Sound"), QString());
    m_testSoundButton->setAutoDefault(false);
    m_soundNameBox = new FileNameBox(m_ctx.platform, QStringLiteral("Select *.wav file"),
                                     QStringLiteral("Sound files (wav) (*.wav)"));
    m_soundNameBox->setObjectName(QStringLiteral("edSoundName"));
    m_soundNameBox->edit()->setAccessibleName(QStringLiteral("Custom sound file"));
    m_soundNameBox->setFixedWidth(170);

    auto* right = new QVBoxLayout;
    right->addWidget(m_testSoundButton, 0, Qt::AlignRight);
    right->addStretch();
    right->addWidget(m_soundNameBox);
    right->addSpacing(9);  // level with "Custom Sound"
    auto* row = new QHBoxLayout(box);
    row->addWidget(items);
    row->addLayout(right, 1);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedText(
        QStringLiteral("Select the sound you want to hear when a reminder window pops up.")));
    layout->addWidget(box, 1);
    return page;
}

QWidget* OptionsDialog::buildDurationPage()
{
    auto* box = new QGroupBox(QStringLiteral("  Display Duration  "));
    // Ids 0 to 3 stand for stored durations 1 to 4, through durationItem when shown and the +1 on
    // Save.
    m_durationGroup = radioGroup(box, "rgDuration", "rbDuration",
                                 {" 5  minutes", "15 minutes", " 1  hour", "Until Next Window"});
    // what the desktop does with the reminders: notifications, and starting at login
    m_showNotificationsBox = makeCheckBox(
        "cbShowNotifications", QStringLiteral("Also show reminders as desktop notifications"));
    m_startAtLoginBox =
        makeCheckBox("cbStartAtLogin", QStringLiteral("Start Vorundix when I log in"));
    return groupAndText(
        box,
        QStringLiteral("If no action is taken when a reminder window for \"Still Pending...\" "
                       "events pops up (a click on the \"Discard\" or \"Remind me Later\" buttons) "
                       "the window will disappear after the selected time (5 or 15 minutes or 1 "
                       "hour) or just before the next reminder window is due to appear (default "
                       "setting)."),
        {m_showNotificationsBox, m_startAtLoginBox});
}

LoginStart OptionsDialog::loginStart() const
{
    // Built on each call from the platform's user and system autostart folders, so it always reads
    // the entries as they are now.
    return LoginStart(m_ctx.platform.userAutostartDirectory(),
                      m_ctx.platform.systemAutostartDirectories());
}

// exec blocks until the window closes; its result is not used.
void OptionsDialog::showModal() { exec(); }

void OptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; only shows the program
    // asked for reload the controls, so unsaved choices survive them.
    if (!event->spontaneous())
        guarded(m_ctx.platform, [this] { onShown(); });
}

void OptionsDialog::onShown()
{
    const Settings& s = m_ctx.settings;
    const int sound = soundItem(s.attentionSound);
    // soundItem never gives -1, so some sound radio is always selected here.
    selectItem(m_soundGroup, sound);
    // Only a custom sound puts its name in the file box; otherwise the box keeps what it held.
    if (sound == kCustomSoundItem)
        m_soundNameBox->setText(QString::fromStdString(s.attentionSound));
    // A stored interval or duration matching no item leaves that group's earlier selection in
    // place.
    if (const int interval = checkIntervalItem(s.checkInterval); interval >= 0)
        selectItem(m_checkIntervalGroup, interval);
    if (const int duration = durationItem(s.pendingDuration); duration >= 0)
        selectItem(m_durationGroup, duration);
    m_showMissedBox->setChecked(s.showMissed);
    m_showNotificationsBox->setChecked(s.showNotifications);
    // With no user autostart folder the box is disabled and unchecked, and Save then leaves login
    // start alone.
    const bool canStart = !m_ctx.platform.userAutostartDirectory().isEmpty();
    m_startAtLoginBox->setEnabled(canStart);
    m_startAtLoginBox->setChecked(canStart && loginStart().isEnabled());
    m_syncPage->showAccount();
    m_ctx.windows->hideWindow(WindowKind::Alert);
    m_ctx.windows->hideWindow(WindowKind::EventsManager);
}

// A missing built-in sound is reported and leaves no sound set.
bool OptionsDialog::builtInSoundFound(int item)
{
    if (m_ctx.platform.soundFileExists(builtInSoundName(item)))
        return true;
    m_ctx.platform.beep();
    m_ctx.platform.message(MessageIcon::Information, QString::fromLatin1(kApplicationTitle),
                           QStringLiteral("Vorundix can not find the selected sound file"),
                           MessageButtons::Ok);
    // With the setting cleared, onSaveClicked assigns nothing more for this item, so the saved
    // sound is none.
    m_ctx.settings.attentionSound.clear();
    return false;
}

void OptionsDialog::onSaveClicked()
{
    Settings& s = m_ctx.settings;
    // The checked id is the item index, or -1 when no radio is checked.
    const int sound = m_soundGroup->checkedId();
    if (sound == kNoSoundItem)
        s.attentionSound.clear();
    else if (sound == kCustomSoundItem)
        s.attentionSound = m_soundNameBox->fileName().toStdString();
    else if (sound > 0 && builtInSoundFound(sound))
        s.attentionSound = builtInSoundName(sound);
    if (const int interval = m_checkIntervalGroup->checkedId(); interval >= 0)
        s.checkInterval = kCheckIntervalChoices[size_t(interval)];
    if (const int duration = m_durationGroup->checkedId(); duration >= 0)
        s.pendingDuration = uint32_t(duration + 1);
    s.showMissed = m_showMissedBox->isChecked();
    s.showNotifications = m_showNotificationsBox->isChecked();
    // The settings are saved before the login entry is written, so they do not wait on that write.
    m_ctx.eventsFile.save();
    // The entry is written only when the box disagrees with what the autostart folders say now,
    // and never while the box is disabled.
    if (m_startAtLoginBox->isEnabled() &&
        m_startAtLoginBox->isChecked() != loginStart().isEnabled())
        loginStart().setEnabled(m_startAtLoginBox->isChecked(),
                                QCoreApplication::applicationFilePath());
    close();
    m_ctx.windows->showWindow(WindowKind::Alert);
}

void OptionsDialog::onTestSoundClicked()
{
    // No Sound (0) or no selection (-1) plays nothing.
    const int sound = m_soundGroup->checkedId();
    if (sound == kCustomSoundItem)
        m_ctx.platform.playWave(m_soundNameBox->fileName().toStdString());
    else if (sound > 0 && builtInSoundFound(sound))
        m_ctx.platform.playWave(builtInSoundName(sound));
}

void OptionsDialog::done(int result)
{
    // Accept, reject and Escape all end here, so the alert window comes back however Options is
    // left.
    onClosed();
    QDialog::done(result);
}

void OptionsDialog::onClosed() { m_ctx.windows->showWindow(WindowKind::Alert); }

}  // namespace vorundix
