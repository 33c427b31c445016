/*
 * Builds the modal Options dialog with three tabs (check interval, sound, reminder display), fills
 * its radio groups and check boxes from the shared Settings when the program shows it, and writes
 * them back on Save. FormShow turns stored values into radio ids through soundItem,
 * checkIntervalItem and durationItem, and btnSaveClick turns the checked ids back into values,
 * saves the events file and updates the login-start entry. While the dialog is up the alert and
 * events-manager windows are hidden, and every way of ending it passes through done(), which shows
 * the alert window again.
 */
#include "options/options_window.h"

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
#include "widgets/file_name_box.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(377, 287);  // the window's fixed client area
}  // namespace

namespace {

// A word-wrapped label, left-aligned and vertically centred, so a long explanation breaks into
// lines inside its column.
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
    // Stretch 1 gives the text all the spare width; the group keeps its own size hint.
    top->addWidget(wrappedText(text), 1);
    // Only the top row stretches, so the switches stay at the bottom at their natural height.
    rows->addLayout(top, 1);
    for (QWidget* box : switches)
        rows->addWidget(box);
    return page;
}

}  // namespace

// A non-negative index must be an id the group holds (radioGroup gives 0..n-1), since the button
// it names is used at once.
void selectItem(QButtonGroup* group, int index)
{
    if (index >= 0) {
        group->button(index)->setChecked(true);
        return;
    }
    group->setExclusive(false);  // an exclusive group cannot be emptied
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    // Exclusivity comes back so the user's next click still unchecks the others.
    group->setExclusive(true);
}

TfrmConfig::TfrmConfig(AppContext& ctx) : m_ctx(ctx)
{
    // A dialog with only a title and close button, kept above other windows, with a fixed size on
    // Windows.
    initWindow(this, "frmConfig", QStringLiteral(" Options"),
               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setAttribute(Qt::WA_Hover);  // tabs light up under the mouse
    // The page builders also create btnTestSound and the other member controls, so they must run
    // before the connects below use those pointers.
    PageControl1->addTab(buildIntervalPage(), QStringLiteral("Remind Interval"));
    PageControl1->addTab(buildSoundsPage(), QStringLiteral("        Sounds        "));
    PageControl1->addTab(buildDurationPage(), QStringLiteral(" Reminder Display "));
    btnSave = makeButton("btnSave", QStringLiteral("Save"), QString());
    // Without this, a focused Save could become the dialog's default button and be pressed by
    // Enter.
    btnSave->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);
    // Centred after the size is fixed, so the final size is the one centred.
    centreOnScreen(this);

    connect(btnSave, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnSaveClick(); }));
    connect(btnTestSound, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnTestSoundClick(); }));
}

// One radio per item, stacked in a new layout on `box`, which must not already have one. Each
// button's id is its position, so id i stands for items[i], and the item functions and tables used
// by FormShow and btnSaveClick depend on this order.
QButtonGroup* TfrmConfig::radioGroup(QWidget* box, const char* name, const char* prefix,
                                     const QStringList& items)
{
    // A button group is not a widget; parenting it to the dialog is what frees it.
    auto* group = new QButtonGroup(this);
    group->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i]);
        // For prefix "rbInterval" and i = 2 the object name is "rbInterval2", and the accessible
        // name is "1 Hour", the item text with its spaces simplified.
        nameControl(radio, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i),
                    items[i].simplified());
        group->addButton(radio, i);
        column->addWidget(radio);
    }
    return group;
}

QWidget* TfrmConfig::buildIntervalPage()
{
    auto* box = new QGroupBox(QStringLiteral("  Check Interval  "));
    // btnSaveClick reads kCheckIntervalChoices at the checked id, so these six items must keep
    // that table's order.
    rgCheckInterval = radioGroup(box, "rgCheckInterval", "rbInterval",
                                 {"  10  minutes", "  30  minutes", "  1  Hour", "  2  Hours",
                                  "  3  Hours", "  6  Hours"});
    cbShowMissed = makeCheckBox("cbShowMissed",
                                QStringLiteral("Show reminders missed while Vorundix was not running"));
    return groupAndText(
        box,
        QStringLiteral("Select the interval after which the program will check if any "
                       "events are still pending and will then pop up a reminder window "
                       "and, optionally, play a sound (default value is 1 hour)."),
        {cbShowMissed});
}

QWidget* TfrmConfig::buildSoundsPage()
{
    auto* box = new QGroupBox(QStringLiteral("  Sounds  "));
    // The radios sit in a plain widget so the box's own row layout can hold them beside the button
    // column.
    auto* items = new QWidget;
    // btnSaveClick and btnTestSoundClick compare ids with kNoSoundItem and kCustomSoundItem and
    // pass other positive ids to builtInSoundName, so this order is the mapping they use.
    rgSounds = radioGroup(items, "rgSounds", "rbSound",
                          {"No Sound", "Default Sound 1", "Dafault Sound 2", "Default Sound 3",
                           "Custom Sound"});
    btnTestSound = makeButton("btnTestSound", QStringLiteral("Test Sound"), QString());
    btnTestSound->setAutoDefault(false);
    edSoundName = new FileNameBox(m_ctx.platform, QStringLiteral("Select *.wav file"),
                                  QStringLiteral("Sound files (wav) (*.wav)"));
    edSoundName->setObjectName(QStringLiteral("edSoundName"));
    edSoundName->edit()->setAccessibleName(QStringLiteral("Custom sound file"));
    edSoundName->setFixedWidth(170);

    auto* right = new QVBoxLayout;
    // The test button sits top right; the stretch pushes the file box down to the bottom of the
    // column.
    right->addWidget(btnTestSound, 0, Qt::AlignRight);
    right->addStretch();
    right->addWidget(edSoundName);
    right->addSpacing(9);  // level with "Custom Sound"
    auto* row = new QHBoxLayout(box);
    row->addWidget(items);
    row->addLayout(right, 1);

    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        wrappedText(QStringLiteral("Select the sound you want to hear when a reminder window pops up.")));
    layout->addWidget(box, 1);
    return page;
}

QWidget* TfrmConfig::buildDurationPage()
{
    auto* box = new QGroupBox(QStringLiteral("  Display Duration  "));
    // btnSaveClick stores the checked id plus one as PendingDuration, so this order is the stored
    // encoding: "Until Next Window", id 3, is saved as 4.
    rgDuration =
        radioGroup(box, "rgDuration", "rbDuration", {" 5  minutes", "15 minutes", " 1  hour", "Until Next Window"});
    // what the desktop does with the reminders: notifications, and starting at login
    cbShowNotifications = makeCheckBox(
        "cbShowNotifications", QStringLiteral("Also show reminders as desktop notifications"));
    cbStartAtLogin = makeCheckBox("cbStartAtLogin", QStringLiteral("Start Vorundix when I log in"));
    return groupAndText(
        box,
        QStringLiteral("If no action is taken when a reminder window for \"Still Pending...\" "
                       "events pops up (a click on the \"Discard\" or \"Remind me Later\" buttons) "
                       "the window will disappear after the selected time (5 or 15 minutes or 1 "
                       "hour) or just before the next reminder window is due to appear (default "
                       "setting)."),
        {cbShowNotifications, cbStartAtLogin});
}

// Built anew on each call from the platform's user and system autostart directories, so no
// login-start state is kept between calls.
LoginStart TfrmConfig::loginStart() const
{
    return LoginStart(m_ctx.platform.userAutostartDirectory(),
                      m_ctx.platform.systemAutostartDirectories());
}

// exec() blocks until done() ends the dialog.
void TfrmConfig::showModal() { exec(); }

void TfrmConfig::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // only a show the program asks for reloads the settings, so unsaved choices survive those.
    if (!event->spontaneous())
        guarded(m_ctx.platform, [this] { FormShow(); });
}

void TfrmConfig::FormShow()
{
    const Settings& s = m_ctx.settings;
    const int sound = soundItem(s.AttentionSound);
    // soundItem may give -1, and then selectItem leaves no sound checked.
    selectItem(rgSounds, sound);
    // The file box is filled only for a custom sound; otherwise it keeps whatever text it had.
    if (sound == kCustomSoundItem)
        edSoundName->setText(QString::fromStdString(s.AttentionSound));
    // An interval with no matching item (-1) leaves the current selection as it is; the duration
    // below is treated the same way.
    if (const int interval = checkIntervalItem(s.CheckInterval); interval >= 0)
        selectItem(rgCheckInterval, interval);
    if (const int duration = durationItem(s.PendingDuration); duration >= 0)
        selectItem(rgDuration, duration);
    cbShowMissed->setChecked(s.ShowMissed);
    cbShowNotifications->setChecked(s.ShowNotifications);
    // With no user autostart directory the box is disabled and unchecked, and loginStart() is not
    // consulted at all.
    const bool canStart = !m_ctx.platform.userAutostartDirectory().isEmpty();
    cbStartAtLogin->setEnabled(canStart);
    cbStartAtLogin->setChecked(canStart && loginStart().isEnabled());
    // Hidden while Options is open; FormClose brings the alert window back.
    m_ctx.windows->hideWindow(WindowKind::Alert);
    m_ctx.windows->hideWindow(WindowKind::EventsManager);
}

// A missing built-in sound is reported and leaves no sound set.
bool TfrmConfig::builtInSoundFound(int item)
{
    if (m_ctx.platform.soundFileExists(builtInSoundName(item)))
        return true;
    m_ctx.platform.beep();
    m_ctx.platform.message(MessageIcon::Information, QString::fromLatin1(kApplicationTitle),
                           QStringLiteral("Vorundix can not find the selected sound file"),
                           MessageButtons::Ok);
    // This runs from Test Sound as well as from Save, so the in-memory setting is emptied either
    // way.
    m_ctx.settings.AttentionSound.clear();
    return false;
}

void TfrmConfig::btnSaveClick()
{
    Settings& s = m_ctx.settings;
    const int sound = rgSounds->checkedId();
    // With nothing checked, checkedId gives -1, which the `sound > 0` test keeps out of the
    // built-in branch.
    if (sound == kNoSoundItem)
        s.AttentionSound.clear();
    else if (sound == kCustomSoundItem)
        s.AttentionSound = edSoundName->fileName().toStdString();
    else if (sound > 0 && builtInSoundFound(sound))
        s.AttentionSound = builtInSoundName(sound);
    if (const int interval = rgCheckInterval->checkedId(); interval >= 0)
        s.CheckInterval = kCheckIntervalChoices[size_t(interval)];
    // For example, id 1 ("15 minutes") is stored as PendingDuration 2.
    if (const int duration = rgDuration->checkedId(); duration >= 0)
        s.PendingDuration = uint32_t(duration + 1);
    s.ShowMissed = cbShowMissed->isChecked();
    s.ShowNotifications = cbShowNotifications->isChecked();
    // Persisting to disk happens only through this call.
    m_ctx.eventsFile.SaveEventsFile();
    // The login entry is touched only when the box is usable and the wanted state differs from the
    // current one; the entry is given the running executable's path.
    if (cbStartAtLogin->isEnabled() && cbStartAtLogin->isChecked() != loginStart().isEnabled())
        loginStart().setEnabled(cbStartAtLogin->isChecked(), QCoreApplication::applicationFilePath());
    // close() ends the modal dialog through done(), which runs FormClose.
    close();
    m_ctx.windows->showWindow(WindowKind::Alert);
}

// Plays the selection without saving it; with no sound or nothing checked, nothing plays.
void TfrmConfig::btnTestSoundClick()
{
    const int sound = rgSounds->checkedId();
    if (sound == kCustomSoundItem)
        m_ctx.platform.playWave(edSoundName->fileName().toStdString());
    else if (sound > 0 && builtInSoundFound(sound))
        m_ctx.platform.playWave(builtInSoundName(sound));
}

// Save's close(), the close button and Escape all end here, so FormClose runs on every way out.
void TfrmConfig::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmConfig::FormClose() { m_ctx.windows->showWindow(WindowKind::Alert); }

}  // namespace vorundix
