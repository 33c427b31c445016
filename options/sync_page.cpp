/*
 * Builds the Synchronise page: server, user and password fields with Check and Save, a calendar
 * box, Sync now and Stop Syncing, and labels for the last result and the last sync. Each action is
 * handed to SyncControl with this page as context and a callback, and onChecked, onSynced and
 * onStopped then refresh the view from m_sync.account(). m_checking and m_syncing record work in
 * flight and decide, through setChecking, showCalendars and showState, which buttons and the
 * calendar box are enabled. showAccount fills the page and, on its first call, subscribes to syncs
 * started elsewhere.
 */
#include "options/sync_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "widgets/readable_colour.h"

namespace vorundix {

namespace {

// "&" marks the mnemonic letter; with captionFor's buddy, Alt and that letter move focus to the
// control.
constexpr char kServerCaption[] = "Ser&ver address:";
constexpr char kUserCaption[] = "&User name:";
constexpr char kPasswordCaption[] = "&Password:";
constexpr char kCalendarCaption[] = "Ca&lendar:";
constexpr char kLastSyncCaption[] = "Last sync:";
constexpr char kServerHint[] = "https://… a calendar's address, or the server's";
constexpr char kPasswordKept[] = "kept; type it only to check again";
constexpr char kAtOnceNote[] =
    "Check and Save and a calendar chosen act at once; closing does not undo them.";
constexpr char kCheckHint[] =
    "Logs in, finds your calendars and keeps the account at once, whether Options is saved "
    "or not";
constexpr char kCalendarHint[] = "Your calendars that hold events, as the last check found them";
constexpr char kSyncNowHint[] = "Sends this computer's changes and takes the calendar's";
constexpr char kStopHint[] =
    "Stops syncing and forgets the account; the events stay in the list and in the calendar";
constexpr char kStopQuestion[] =
    "Stop keeping the list in step with the calendar \"%1\"?\n\nThe events stay in the list and "
    "in the calendar; the account and its password are forgotten on this computer.";
constexpr char kStopped[] = "Syncing has stopped; no event was removed.";
constexpr char kFillIn[] = "Fill in the server address, the user name and the password.";
constexpr char kChecking[] = "Checking…";
constexpr char kSyncing[] = "Syncing…";
constexpr char kNever[] = "Never";
// %1 is the count of lines left out; shortened fills it.
const QString kMoreLines = QStringLiteral("… and %1 more (point here to see them all)");
// Lines of a result the page shows: the counts and what was left or kept, up to a few.
constexpr int kResultLines = 4;

// The visible caption and the control's accessible name both come from this one string.
QLabel* captionFor(QWidget* control, const char* caption)
{
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(control);
    control->setAccessibleName(spokenCaption(QString::fromUtf8(caption)));
    return label;
}

QLineEdit* lineEdit(const char* objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

QLabel* resultLabel(const char* objectName, const QString& accessibleName)
{
    auto* label = new QLabel;
    nameControl(label, QString::fromLatin1(objectName), accessibleName);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);  // an error can be copied
    return label;
}

// A red that reads on the page, in a light theme or a dark one.
QColor errorColour(const QWidget& widget)
{
    return readableOnWindow(widget.palette(), QColor(160, 0, 0));
}

// A result the page has room for: its first lines, the rest counted. The whole is the label's
// tooltip.
QString shortened(const QString& text, int lines)
{
    // Example: a 6-line text with lines = 4 keeps the first 3 lines and adds "… and 3 more", since
    // 6 − 4 + 1 = 3, giving 4 lines in all. A trailing newline counts as one more, empty, line.
    const QStringList all = text.split(QLatin1Char('\n'));
    if (all.size() <= lines)
        return text;
    return (all.first(lines - 1) + QStringList{kMoreLines.arg(all.size() - lines + 1)})
        .join(QLatin1Char('\n'));
}

// The whole of a text a label shows in part: to point at, and for a screen reader.
void setWhole(QLabel* label, const QString& whole)
{
    // An empty `whole` clears both the tooltip and the description.
    label->setToolTip(whole);
    label->setAccessibleDescription(whole);
}

// "Calendar: Vorundix, new on the server"
QString calendarText(const QString& name, bool made)
{
    // `made` is true when the check created the calendar on the server.
    return (made ? QStringLiteral("Calendar: %1, new on the server")
                 : QStringLiteral("Calendar: %1"))
        .arg(name);
}

}  // namespace

SyncPage::SyncPage(AppContext& ctx, SyncControl& sync, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_sync(sync)
{
    // Controls are built first so the connects below get real pointers.
    buildControls();
    connect(m_checkButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onCheckClicked(); }));
    connect(m_syncNowButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onSyncNowClicked(); }));
    connect(m_stopButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onStopClicked(); }));
    // only the user's choice: the list filled by the page says nothing
    connect(m_calendars, &QComboBox::activated, this, [this](int index) {
        // Wrapped with guarded rather than guardedSlot because this slot receives the index.
        guarded(m_ctx.platform, [this, index] { onCalendarChosen(index); });
    });
}

void SyncPage::buildControls()
{
    m_server = lineEdit("edtSyncServer");
    m_server->setPlaceholderText(QString::fromUtf8(kServerHint));
    m_user = lineEdit("edtSyncUser");
    m_password = lineEdit("edtSyncPassword");
    // The password is never shown as typed.
    m_password->setEchoMode(QLineEdit::Password);
    m_checkButton = makeButton("btnSyncCheck", QStringLiteral("&Check and Save"),
                               QString::fromLatin1(kCheckHint));
    // Kept from becoming the default button, so Enter in a field does not start a check; the other
    // buttons are set up the same way.
    m_checkButton->setAutoDefault(false);
    m_result = resultLabel("lblSyncResult", QStringLiteral("Check result"));
    m_calendars = new QComboBox;
    m_calendars->setObjectName(QStringLiteral("cbSyncCalendar"));
    m_calendars->setToolTip(QString::fromLatin1(kCalendarHint));
    m_lastSync = resultLabel("lblLastSync", spokenCaption(QString::fromUtf8(kLastSyncCaption)));
    m_syncNowButton =
        makeButton("btnSyncNow", QStringLiteral("Sync &now"), QString::fromLatin1(kSyncNowHint));
    m_syncNowButton->setAutoDefault(false);
    m_stopButton =
        makeButton("btnSyncStop", QStringLiteral("S&top Syncing"), QString::fromLatin1(kStopHint));
    m_stopButton->setAutoDefault(false);
    auto* note = new QLabel(QString::fromLatin1(kAtOnceNote));
    note->setWordWrap(true);

    // Rows: 0 server, 1 user, 2 password and Check, 3 check result, 4 calendar and Sync now, 5
    // last sync and Stop, 6 the note. Column 1 takes the spare width.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 2);
    grid->setVerticalSpacing(3);
    grid->addWidget(captionFor(m_server, kServerCaption), 0, 0);
    grid->addWidget(m_server, 0, 1, 1, 2);
    grid->addWidget(captionFor(m_user, kUserCaption), 1, 0);
    grid->addWidget(m_user, 1, 1, 1, 2);
    grid->addWidget(captionFor(m_password, kPasswordCaption), 2, 0);
    // The password spans one column so the Check button shares its row.
    grid->addWidget(m_password, 2, 1);
    grid->addWidget(m_checkButton, 2, 2);
    grid->addWidget(m_result, 3, 1, 1, 2);
    grid->addWidget(captionFor(m_calendars, kCalendarCaption), 4, 0);
    grid->addWidget(m_calendars, 4, 1);
    grid->addWidget(m_syncNowButton, 4, 2);
    // A plain caption; m_lastSync already has its accessible name from the same text in
    // resultLabel.
    grid->addWidget(new QLabel(QString::fromLatin1(kLastSyncCaption)), 5, 0, Qt::AlignTop);
    m_lastSync->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // level with its caption
    grid->addWidget(m_lastSync, 5, 1);
    grid->addWidget(m_stopButton, 5, 2, Qt::AlignTop);
    grid->addWidget(note, 6, 0, 1, 3, Qt::AlignBottom);
    grid->setColumnStretch(1, 1);
    // Only the note's row stretches, so the rows above stay packed at the top.
    grid->setRowStretch(6, 1);
    // Tab order follows the grid's reading order and skips the labels.
    setTabOrder(m_server, m_user);
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_checkButton);
    setTabOrder(m_checkButton, m_calendars);
    setTabOrder(m_calendars, m_syncNowButton);
    setTabOrder(m_syncNowButton, m_stopButton);
}

void SyncPage::showAccount()
{
    // Syncs the page did not ask for (after a check, a calendar chosen, a change) show too.
    if (!std::exchange(m_following, true))
        m_sync.followSyncs(this, [this] {
            // While the page's own Sync now runs, onSynced does the refresh instead, so "Syncing…"
            // is not overwritten.
            if (!m_syncing)
                showState(m_sync.account());
        });
    const SyncAccountView account = m_sync.account();
    m_server->setText(account.server);
    m_user->setText(account.user);
    // The kept password never comes back into the field; the placeholder says it is kept once the
    // account is set up.
    m_password->clear();
    m_password->setPlaceholderText(account.setUp ? QString::fromLatin1(kPasswordKept) : QString());
    // The last check's list with its choice; else, for a set-up account, just its calendar at
    // index 0; else an empty, disabled box.
    if (!account.calendars.isEmpty())
        showCalendars(account.calendars, account.chosen);
    else if (account.setUp)
        showCalendars({account.calendarName}, 0);
    else
        showCalendars({}, -1);
    // During a check "Checking…" stays visible; otherwise the old result is cleared.
    if (!m_checking)
        showResult(QString(), true);
    showState(account);
}

void SyncPage::onCheckClicked()
{
    const QString server = m_server->text().trimmed();
    const QString user = m_user->text().trimmed();
    // Server and user are trimmed but the password is tested and sent as typed; any empty one
    // gives a red message and no request.
    if (server.isEmpty() || user.isEmpty() || m_password->text().isEmpty())
        return showResult(QString::fromLatin1(kFillIn), false);
    // Disables Check, Stop and the calendar box until onChecked.
    setChecking(true);
    showResult(QString::fromUtf8(kChecking), true);
    m_sync.checkAccount(server, user, m_password->text(), this,
                        [this](const SyncCheckView& check) { onChecked(check); });
}

void SyncPage::onChecked(const SyncCheckView& check)
{
    setChecking(false);
    showState(m_sync.account());  // kept, or as it was
    // On failure the error shows in red and the typed password stays, so the check can be retried.
    if (!check.ok)
        return showResult(check.error, false);
    m_password->clear();
    m_password->setPlaceholderText(QString::fromLatin1(kPasswordKept));
    showCalendars(check.calendars, check.chosen);
    // Uses the calendar the box now shows, e.g. "Calendar: Work, new on the server" when the check
    // created it.
    QString text = calendarText(m_calendars->currentText(), check.made);
    if (!check.passwordNote.isEmpty())
        text += QLatin1Char('\n') + check.passwordNote;
    showResult(text, true);
}

void SyncPage::onCalendarChosen(int index)
{
    // Picking the calendar already chosen does nothing.
    if (index == m_chosen)
        return;
    m_calendars->setCurrentIndex(m_chosen);  // until the choice is kept
    // If this throws, the box still shows the kept calendar and m_chosen is unchanged; only after
    // it returns do both move to the new index.
    m_sync.chooseCalendar(index);
    m_chosen = index;
    m_calendars->setCurrentIndex(index);
    showResult(calendarText(m_calendars->currentText(), false), true);
    showState(m_sync.account());
}

void SyncPage::onSyncNowClicked()
{
    // While set, showState leaves the last-sync label alone and keeps both buttons off, until
    // onSynced clears it.
    m_syncing = true;
    m_syncNowButton->setEnabled(false);
    m_stopButton->setEnabled(false);  // until this one has ended
    m_lastSync->setText(QString::fromUtf8(kSyncing));
    m_sync.syncNow(this, [this](const QString& result, bool ok) { onSynced(result, ok); });
}

void SyncPage::onSynced(const QString& result, bool ok)
{
    m_syncing = false;
    // The sync's result goes to the result label, and showState rewrites the last-sync line.
    showResult(result, ok);
    showState(m_sync.account());
}

void SyncPage::onStopClicked()
{
    const SyncAccountView account = m_sync.account();
    const Answer answer =
        m_ctx.platform.message(MessageIcon::Question, QString::fromLatin1(kApplicationTitle),
                               QString::fromLatin1(kStopQuestion).arg(account.calendarName),
                               MessageButtons::YesNoDefaultNo);
    if (answer != Answer::Yes)
        return;
    m_stopButton->setEnabled(false);  // the secret store may take a while
    // If stopSyncing throws before handing the work on, the button comes back and the exception
    // goes on to the guarded handler.
    try {
        m_sync.stopSyncing(this, [this](const QString& result, bool ok) { onStopped(result, ok); });
    } catch (...) {
        m_stopButton->setEnabled(true);  // the account stays: it may be tried again
        throw;
    }
}

void SyncPage::onStopped(const QString& result, bool ok)
{
    // showAccount reloads the page for the forgotten account and clears the result; the line after
    // then puts the outcome back.
    showAccount();
    showResult(ok ? QString::fromLatin1(kStopped) : result, ok);
}

void SyncPage::showCalendars(const QStringList& names, int chosen)
{
    // Filling the box here does not emit activated, so onCalendarChosen does not run for it.
    m_calendars->clear();
    m_calendars->addItems(names);
    for (int i = 0; i < names.size(); ++i)
        m_calendars->setItemData(i, names[i], Qt::ToolTipRole);  // a long name is cut in the box
    // A chosen index of -1 leaves no item selected, and m_chosen becomes -1 too.
    m_calendars->setCurrentIndex(chosen);
    m_chosen = chosen;
    m_calendars->setEnabled(!m_checking && !names.isEmpty());
}

void SyncPage::showResult(const QString& text, bool ok)
{
    m_result->setText(shortened(text, kResultLines));
    // The tooltip and description hold the whole text only when it was shortened; otherwise they
    // are cleared.
    setWhole(m_result, m_result->text() == text ? QString() : text);
    if (ok)
        m_result->setPalette(QPalette());  // the page's own again
    else
        setTextColour(m_result, errorColour(*this));
}

void SyncPage::showState(const SyncAccountView& account)
{
    m_syncNowButton->setEnabled(account.setUp && !m_syncing);
    // Stop also waits for a check, since the check may change which account is kept.
    m_stopButton->setEnabled(account.setUp && !m_checking && !m_syncing);
    // During a sync, "Syncing…" stays until onSynced.
    if (m_syncing)
        return;
    // The counts; what was left or kept is in the tooltip, the trouble in the tray's as well.
    setWhole(m_lastSync,
             account.lastResult.contains(QLatin1Char('\n')) ? account.lastResult : QString());
    // A trouble text takes the place of the date and counts.
    if (!account.trouble.isEmpty()) {
        m_lastSync->setText(account.trouble);
    } else if (!account.lastSync.isValid()) {
        m_lastSync->setText(QString::fromLatin1(kNever));
    } else {
        const RegionalSettings regional = m_ctx.platform.regionalSettings();
        // For example, a short date, a long time, " — ", then the first line of lastResult, e.g.
        // "date time — 3 sent, 2 received".
        m_lastSync->setText(QStringLiteral("%1 %2 \u2014 %3")
                                .arg(regional.shortDate(account.lastSync.date()),
                                     regional.longTime(account.lastSync.time()),
                                     account.lastResult.section(QLatin1Char('\n'), 0, 0)));
    }
}

void SyncPage::setChecking(bool checking)
{
    m_checking = checking;
    m_checkButton->setEnabled(!checking);
    if (checking)
        m_stopButton->setEnabled(false);  // until showState says what was kept
    // The box comes back only once a check ends and there are calendars to choose from.
    m_calendars->setEnabled(!checking && m_calendars->count() > 0);
}

}  // namespace vorundix
