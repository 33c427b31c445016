/*
 * Builds and runs the Events Manager window: today's date, the new-event entry group, the events
 * table with its Remove and Edit buttons, a row of window buttons and a main menu, all at a fixed
 * size. The constructor only sets the window up. The controls are built by buildContent, which
 * setVisible calls before any showing and which does nothing once the menu bar exists. Buttons,
 * menu items and radios reach their handlers through guardedSlot or guarded with the shared
 * AppContext. The table shows the context's events through an EventListModel, and each model reset
 * is bracketed by rememberSelection and restoreSelection. Showing and hiding are reported to the
 * clock, whose ticks refresh the today label; closing hides the window to the tray.
 */
#include "manager/events_manager_window.h"

#include <QCloseEvent>

#include <array>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "events/ini_file.h"
#include "ui/ui_support.h"
#include "events/event_list_model.h"
#include "widgets/labelled_list.h"
#include "widgets/one_line_text_edit.h"
#include "widgets/readable_colour.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(529, 406);  // the window's fixed client area
// made lighter or darker where the theme's window would not take them
const QColor kTodayText(128, 0, 0);
const QColor kDateListText(0, 128, 0);

// The label becomes the list's buddy, and its text names the control.
QComboBox* pickList(QLabel* label, const QString& name)
{
    auto* list = new LabelledList;
    nameControl(list, name, label->text());
    label->setBuddy(list);
    return list;
}

QLabel* label(const QString& name, const QString& text)
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

}  // namespace

// Only the window itself is set up here; the controls wait for buildContent.
EventsManagerWindow::EventsManagerWindow(AppContext& ctx) : m_ctx(ctx)
{
    initWindow(this, "Form1", QStringLiteral(" Vorundix Events Manager"),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
}

// The controls are made at the first showing, or when the start has shown its first screen:
// the window is hidden until then, and its list and menus cost the start's first screen time.
void EventsManagerWindow::buildContent()
{
    // m_mainMenu is set only while the controls are built, so a non-null menu bar means the
    // content exists and a second call does nothing.
    if (m_mainMenu)
        return;
    buildControls();
    fillControls();
}

void EventsManagerWindow::setVisible(bool visible)
{
    // Building comes before QWidget::setVisible, so the window first shows with its controls and
    // its fixed size already set.
    if (visible)
        buildContent();
    QWidget::setVisible(visible);
}

EventsManagerWindow::~EventsManagerWindow() = default;

// Column 0 is widened, the today label gets its first text from clockTexts and the pickers are
// filled; after that, each clock tick rewrites the label.
void EventsManagerWindow::fillControls()
{
    m_eventTable->setColumnWidth(0, 110);
    m_todayLabel->setText(
        todayText(clockTexts(m_ctx), QStringLiteral("  "), QStringLiteral("   -   ")));
    fillEntryLists();
    // The connection uses this window as its context, so it ends when the window is destroyed.
    connect(&m_ctx.clock, &ClockLabels::tick, this, [this](const ClockTexts& now) {
        setTodayLabel(todayText(now, QStringLiteral("  "), QStringLiteral("  -  ")));
    });
}

void EventsManagerWindow::buildControls()
{
    m_todayLabel = label(QStringLiteral("lblToday"), QStringLiteral("Today is "));
    m_todayLabel->setAlignment(Qt::AlignCenter);
    setTextColour(m_todayLabel, readableOnWindow(palette(), kTodayText));
    m_calendarButton = makeButton("btnCalendar", "Calendar", "Click for Calendar");
    m_backButton = makeButton("btnBack", "Open Alerts Window", "View Reminders for Today");
    m_yearOverviewButton = makeButton("btnPIM", "Year Overview", QString());
    m_hideButton = makeButton("btnExit", "Hide in System Tray", "Close program");

    auto* top = new QHBoxLayout;
    // Spacing as wide as the Calendar button on the left balances the button on the right, so the
    // stretched today label sits centred in the window.
    top->addSpacing(m_calendarButton->sizeHint().width());
    top->addWidget(m_todayLabel, 1);
    top->addWidget(m_calendarButton);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {m_backButton, m_yearOverviewButton, m_hideButton})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(top);
    layout->addWidget(buildEntryGroup());
    layout->addWidget(buildEventsGroup(), 1);
    layout->addLayout(bottom);
    buildMainMenu();
    layout->setMenuBar(m_mainMenu);
    // F10 puts focus on the menu bar and makes its first menu, File, the active one.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        m_mainMenu->setFocus(Qt::MenuBarFocusReason);
        m_mainMenu->setActiveAction(m_mainMenu->actions().constFirst());
    });
    // The menu bar is set on the layout and so sits inside the window; its height is added to the
    // fixed client size.
    setFixedSize(kClientSize + QSize(0, m_mainMenu->sizeHint().height()));

    connect(m_backButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onBackClicked(); }));
    connect(m_hideButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onHideClicked(); }));
    opensWindow(m_ctx, m_yearOverviewButton, WindowKind::YearOverview);
    opensWindow(m_ctx, m_calendarButton, WindowKind::Calendar);
}

QGroupBox* EventsManagerWindow::buildEntryGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Add New Event "));
    group->setObjectName(QStringLiteral("gbAddEvent"));
    m_onceRadio = new QRadioButton(QStringLiteral("Once"));
    m_monthlyRadio = new QRadioButton(QStringLiteral("Monthly"));
    m_weeklyRadio = new QRadioButton(QStringLiteral("Weekly"));
    m_yearlyRadio = new QRadioButton(QStringLiteral("Yearly"));
    nameControl(m_onceRadio, "rbOnce", "Once");
    nameControl(m_monthlyRadio, "rbMonthly", "Monthly");
    nameControl(m_weeklyRadio, "rbWeekly", "Weekly");
    nameControl(m_yearlyRadio, "rbYearly", "Yearly");
    m_onceRadio->setToolTip(QStringLiteral("Check for event that occurs only once"));
    m_monthlyRadio->setToolTip(QStringLiteral("Check for event that occurs each month"));
    m_yearlyRadio->setToolTip(QStringLiteral("Check for event that occurs each year"));
    // Once is checked before the toggled connections below, so no kindSwitch runs now;
    // fillEntryLists sets the matching list states instead.
    m_onceRadio->setChecked(true);
    m_repeatButton = makeButton("btnRepeat", "&Repeat...", "Choose how often the event repeats");
    // The accessible name leaves out the & that marks the mnemonic in the caption.
    m_repeatButton->setAccessibleName(QStringLiteral("Repeat..."));
    m_repeatButton->setEnabled(false);  // a single event does not repeat
    m_repeatLabel = label("lblRepeat", QString());
    m_repeatLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);  // ends under the button

    m_dayLabel = label("lblDay", "Select Day");
    m_monthLabel = label("lblMonth", "Select Month");
    m_weekdayLabel = label("lblWeek", "Day of the Week");
    m_yearLabel = label("lblYear", "Select Year");
    m_noticeLabel = label("lblNotice", "Days Advance Notice");
    // Only the four date labels take this colour; the notice label keeps the theme's.
    for (QLabel* l : {m_dayLabel, m_monthLabel, m_weekdayLabel, m_yearLabel})
        setTextColour(l, readableOnWindow(palette(), kDateListText));  // disabled: the grey
    m_dayList = pickList(m_dayLabel, "cbDay");
    m_monthList = pickList(m_monthLabel, "cbMonth");
    m_weekdayList = pickList(m_weekdayLabel, "cbWeekDay");
    m_yearList = pickList(m_yearLabel, "cbYear");
    m_noticeList = pickList(m_noticeLabel, "cbNotice");
    m_descriptionLabel = label("lblReminderText", "Text to display when event happens:");
    m_descriptionEdit = new OneLineTextEdit;
    m_descriptionEdit->setMaxLength(int(IniFile::kMaxValueLength));  // what the file keeps
    nameControl(m_descriptionEdit, "Memo1", m_descriptionLabel->text());
    m_descriptionLabel->setBuddy(m_descriptionEdit);
    m_descriptionEdit->setToolTip(QStringLiteral("Enter description of event to remind"));
    m_descriptionEdit->setFixedHeight(44);
    m_clearCancelButton = makeButton("btnClearCancel", "Clear / Cancel", "Clear all fields");
    m_saveButton = makeButton("btnSave", "Save Event", "Save event to list");

    // Columns 0 to 3 each hold a radio, a date label and its list in rows 0 to 2; column 4 holds
    // the repeat button and the notice label and list. Row 3 carries the description label and the
    // repeat text. Rows 4 and 5 hold the two-row edit beside the Clear and Save buttons.
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    const std::array<std::array<QWidget*, 3>, 4> columns = {
        {{m_onceRadio, m_dayLabel, m_dayList},
         {m_monthlyRadio, m_monthLabel, m_monthList},
         {m_weeklyRadio, m_weekdayLabel, m_weekdayList},
         {m_yearlyRadio, m_yearLabel, m_yearList}}};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r)
            grid->addWidget(columns[size_t(c)][size_t(r)], r, c);
    }
    grid->addWidget(m_repeatButton, 0, 4);
    grid->addWidget(m_noticeLabel, 1, 4);
    grid->addWidget(m_noticeList, 2, 4);
    grid->addWidget(m_descriptionLabel, 3, 0, 1, 2);
    grid->addWidget(m_repeatLabel, 3, 2, 1, 3);
    grid->addWidget(m_descriptionEdit, 4, 0, 2, 4);
    grid->addWidget(m_clearCancelButton, 4, 4);
    grid->addWidget(m_saveButton, 5, 4);

    const std::pair<QRadioButton*, RecurrenceKind> kinds[] = {
        {m_onceRadio, RecurrenceKind::Once},
        {m_monthlyRadio, RecurrenceKind::Monthly},
        {m_weeklyRadio, RecurrenceKind::Weekly},
        {m_yearlyRadio, RecurrenceKind::Yearly}};
    for (const auto& [radio, kind] : kinds) {
        // toggled fires for the radio losing its check as well as for the one gaining it. Only the
        // checked one switches, so kindSwitch runs once per change; kind = kind copies the binding
        // into the lambda.
        connect(radio, &QRadioButton::toggled, this, [this, kind = kind](bool checked) {
            if (checked)
                guarded(m_ctx.platform, [&] { kindSwitch(kind); });
        });
    }
    connect(m_clearCancelButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onClearCancelClicked(); }));
    connect(m_saveButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onSaveClicked(); }));
    connect(m_repeatButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onRepeatClicked(); }));
    return group;
}

QGroupBox* EventsManagerWindow::buildEventsGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Events List "));
    group->setObjectName(QStringLiteral("gbEventsList"));
    // The mnemonic is the keyboard's way into the list, which Tab passes by.
    m_eventsListLabel =
        label("lblEventsList", "   &Date (D-M-Y)  --  Days Notice  --  Description ");
    m_eventTable = new QTableView;
    nameControl(m_eventTable, "sgEventList", QStringLiteral("Events List"));
    m_eventsListLabel->setBuddy(m_eventTable);
    // The model is built on the context's events and is parented to this window.
    m_model = new EventListModel(m_ctx.events, this);
    m_eventTable->setModel(m_model);
    m_eventTable->setToolTip(QStringLiteral("Double click to edit description"));
    m_eventTable->horizontalHeader()->hide();
    m_eventTable->verticalHeader()->hide();
    m_eventTable->verticalHeader()->setDefaultSectionSize(20);
    m_eventTable->setShowGrid(true);
    // A click selects one whole row, and cells cannot be edited in place; descriptions are changed
    // through onEditClicked.
    m_eventTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_eventTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_eventTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_eventTable->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
    m_eventTable->setWordWrap(false);
    m_eventTable->setAutoScroll(false);  // a click on a wide cell must not scroll the dates away
    // The description column is wider than the view, so long descriptions are reached by scrolling
    // sideways.
    for (const auto& [column, width] : {std::pair{0, 110}, {1, 24}, {2, 728}, {3, 14}})
        m_eventTable->setColumnWidth(column, width);
    selectRow(0);
    // modelAboutToBeReset arrives while the old rows are still there and modelReset after the new
    // ones are in, which is the order rememberSelection and restoreSelection need.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { rememberSelection(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { restoreSelection(); });
    connect(m_eventTable, &QTableView::doubleClicked, this,
            guardedSlot(m_ctx, [this] { onEditClicked(); }));  // a double click edits too

    m_removeButton = makeButton("btnRemove", "Remove Event", "Remove selection from list");
    m_editButton = makeButton("btnEdit", "Edit Event", "Edit event description");
    connect(m_removeButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onRemoveClicked(); }));
    connect(m_editButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onEditClicked(); }));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_editButton);
    buttons->addStretch();
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_eventsListLabel, 0, 0);
    grid->addWidget(m_eventTable, 1, 0);
    grid->addLayout(buttons, 1, 1);
    return group;
}

// This overload only names the action. Callers that give no handler connect it themselves, as
// opensWindow and the help topics do.
QAction* EventsManagerWindow::menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QAction* EventsManagerWindow::menuItem(QMenu* menu, const QString& name, const QString& caption,
                                       void (EventsManagerWindow::*handler)())
{
    QAction* action = menuItem(menu, name, caption);
    // The handler is a member pointer called on this window inside guardedSlot, so menu items run
    // the same handlers as the buttons.
    connect(action, &QAction::triggered, this,
            guardedSlot(m_ctx, [this, handler] { (this->*handler)(); }));
    return action;
}

void EventsManagerWindow::buildMainMenu()
{
    m_mainMenu = new QMenuBar(this);
    m_mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = m_mainMenu->addMenu(QStringLiteral("File"));
    opensWindow(m_ctx, menuItem(file, "ShowCalendar1", "Show Calendar"), WindowKind::Calendar);
    file->addSeparator();
    menuItem(file, "SaveEventList1", "Save Events List", &EventsManagerWindow::onSaveListChosen);
    file->addSeparator();
    menuItem(file, "ExportCalendar1", "Export to iCalendar...",
             &EventsManagerWindow::onExportChosen);
    menuItem(file, "ImportCalendar1", "Import from iCalendar...",
             &EventsManagerWindow::onImportChosen);
    file->addSeparator();
    menuItem(file, "OpenAlertWindow1", "Open Alerts Window", &EventsManagerWindow::onBackClicked);
    opensWindow(m_ctx, menuItem(file, "ShowYearOverview1", "Show Year Overview"),
                WindowKind::YearOverview);
    file->addSeparator();
    menuItem(file, "Preferences1", "Options ...", &EventsManagerWindow::onOptionsChosen);
    file->addSeparator();
    menuItem(file, "HideinSystemTray1", "Hide in System Tray", &EventsManagerWindow::onHideClicked);
    file->addSeparator();
    menuItem(file, "Exit1", "Stop and Exit Vorundix", &EventsManagerWindow::onStopAndExitChosen);

    QMenu* edit = m_mainMenu->addMenu(QStringLiteral("Edit"));
    // The Edit items call the same handlers as the entry and list buttons, so a menu choice
    // behaves as the click does.
    menuItem(edit, "CancelNewEventCreation1", "Cancel New Event Creation",
             &EventsManagerWindow::onClearCancelClicked);
    menuItem(edit, "SaveNewEvent1", "Save New Event", &EventsManagerWindow::onSaveClicked);
    edit->addSeparator();
    menuItem(edit, "RemoveEvent1", "Remove Event from List", &EventsManagerWindow::onRemoveClicked);
    menuItem(edit, "EditEventDescription1", "Edit Event Description",
             &EventsManagerWindow::onEditClicked);

    QMenu* help = m_mainMenu->addMenu(QStringLiteral("Help"));
    QAction* contents = menuItem(help, "Help2", "Help Contents");
    // F1 opens Help Contents from anywhere in the window.
    contents->setShortcut(Qt::Key_F1);
    QAction* index = menuItem(help, "HelpIndex1", "Help Index");
    // topic = topic copies the pair's value into each lambda.
    for (const auto& [action, topic] :
         {std::pair{contents, HelpTopic::Contents}, std::pair{index, HelpTopic::Index}}) {
        connect(action, &QAction::triggered, this,
                guardedSlot(m_ctx, [this, topic = topic] { m_ctx.windows->showHelp(topic); }));
    }
    help->addSeparator();
    opensWindow(m_ctx, menuItem(help, "About1", "About"), WindowKind::About);
}

void EventsManagerWindow::setTodayLabel(const QString& text) { m_todayLabel->setText(text); }

void EventsManagerWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();  // closing never ends the program
    hideToTray(m_ctx, this);
}

// Showing and hiding are reported to the clock with this window, after the base handlers run.
void EventsManagerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_ctx.clock.viewerShown(this);
}

void EventsManagerWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_ctx.clock.viewerHidden(this);
}

void EventsManagerWindow::onBackClicked()
{
    // The manager hides itself before asking for the Alert window.
    hide();
    m_ctx.windows->showWindow(WindowKind::Alert);
}

void EventsManagerWindow::onHideClicked() { hideToTray(m_ctx, this); }

// Saves the events file on request; adding, removing and editing an event already save it each
// time.
void EventsManagerWindow::onSaveListChosen() { m_ctx.eventsFile.save(); }

void EventsManagerWindow::onExportChosen() { m_ctx.windows->exportCalendar(); }

void EventsManagerWindow::onImportChosen() { m_ctx.windows->importCalendar(); }

void EventsManagerWindow::onOptionsChosen() { m_ctx.windows->showWindow(WindowKind::Options); }

void EventsManagerWindow::onStopAndExitChosen() { m_ctx.windows->stopAndExit(); }

}  // namespace vorundix
