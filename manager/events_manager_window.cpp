#include "manager/events_manager_window.h"

#include <QCloseEvent>

#include <array>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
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
#include "widgets/one_line_text_edit.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(529, 406);  // the window's fixed client area
}  // namespace

namespace {

QComboBox* pickList(QLabel* label, const QString& name)
{
    auto* list = new QComboBox;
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

TForm1::TForm1(AppContext& ctx) : m_ctx(ctx)
{
    initWindow(this, "Form1", QStringLiteral(" Vorundix Events Manager"),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
}

// The controls are made at the first showing, or when the start has shown its first screen:
// the window is hidden until then, and its list and menus cost the start's first screen time.
void TForm1::buildContent()
{
    if (MainMenu1)
        return;
    buildControls();
    FormCreate();
}

void TForm1::setVisible(bool visible)
{
    if (visible)
        buildContent();
    QWidget::setVisible(visible);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    sgEventList->setColumnWidth(0, 110);
    lblToday->setText(todayText(clockTexts(m_ctx), QStringLiteral("  "), QStringLiteral("   -   ")));
    fillEntryLists();
    connect(&m_ctx.clock, &ClockLabels::tick, this, [this](const ClockTexts& now) {
        setTodayLabel(todayText(now, QStringLiteral("  "), QStringLiteral("  -  ")));
    });
}

void TForm1::buildControls()
{
    lblToday = label(QStringLiteral("lblToday"), QStringLiteral("Today is "));
    lblToday->setAlignment(Qt::AlignCenter);
    setTextColour(lblToday, QColor(128, 0, 0));
    btnCalendar = makeButton("btnCalendar", "Calendar", "Click for Calendar");
    btnBack = makeButton("btnBack", "Open Alerts Window", "View Reminders for Today");
    btnPIM = makeButton("btnPIM", "Year Overview", QString());
    btnExit = makeButton("btnExit", "Hide in System Tray", "Close program");

    auto* top = new QHBoxLayout;
    top->addSpacing(btnCalendar->sizeHint().width());
    top->addWidget(lblToday, 1);
    top->addWidget(btnCalendar);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {btnBack, btnPIM, btnExit})
        bottom->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(top);
    layout->addWidget(buildEntryGroup());
    layout->addWidget(buildEventsGroup(), 1);
    layout->addLayout(bottom);
    buildMainMenu();
    layout->setMenuBar(MainMenu1);
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        MainMenu1->setFocus(Qt::MenuBarFocusReason);
        MainMenu1->setActiveAction(MainMenu1->actions().constFirst());
    });
    setFixedSize(kClientSize + QSize(0, MainMenu1->sizeHint().height()));

    connect(btnBack, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnBackClick(); }));
    connect(btnExit, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnExitClick(); }));
    opensWindow(m_ctx, btnPIM, WindowKind::YearOverview);
    opensWindow(m_ctx, btnCalendar, WindowKind::Calendar);
}

QGroupBox* TForm1::buildEntryGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Add New Event "));
    group->setObjectName(QStringLiteral("gbAddEvent"));
    rbOnce = new QRadioButton(QStringLiteral("Once"));
    rbMonthly = new QRadioButton(QStringLiteral("Monthly"));
    rbWeekly = new QRadioButton(QStringLiteral("Weekly"));
    rbYearly = new QRadioButton(QStringLiteral("Yearly"));
    nameControl(rbOnce, "rbOnce", "Once");
    nameControl(rbMonthly, "rbMonthly", "Monthly");
    nameControl(rbWeekly, "rbWeekly", "Weekly");
    nameControl(rbYearly, "rbYearly", "Yearly");
    rbOnce->setToolTip(QStringLiteral("Check for event that occurs only once"));
    rbMonthly->setToolTip(QStringLiteral("Check for event that occurs each month"));
    rbYearly->setToolTip(QStringLiteral("Check for event that occurs each year"));
    rbOnce->setChecked(true);

    lblDay = label("lblDay", "Select Day");
    lblMonth = label("lblMonth", "Select Month");
    lblWeek = label("lblWeek", "Day of the Week");
    lblYear = label("lblYear", "Select Year");
    lblNotice = label("lblNotice", "Days Advance Notice");
    for (QLabel* l : {lblDay, lblMonth, lblWeek, lblYear})
        setTextColour(l, QColor(0, 128, 0));  // a disabled label keeps the disabled grey
    cbDay = pickList(lblDay, "cbDay");
    cbMonth = pickList(lblMonth, "cbMonth");
    cbWeekDay = pickList(lblWeek, "cbWeekDay");
    cbYear = pickList(lblYear, "cbYear");
    cbNotice = pickList(lblNotice, "cbNotice");
    lblReminderText = label("lblReminderText", "Text to display when event happens:");
    Memo1 = new OneLineTextEdit;
    Memo1->setMaxLength(int(IniFile::kMaxValueLength));  // what the file keeps
    nameControl(Memo1, "Memo1", lblReminderText->text());
    lblReminderText->setBuddy(Memo1);
    Memo1->setToolTip(QStringLiteral("Enter description of event to remind"));
    Memo1->setFixedHeight(44);
    btnClearCancel = makeButton("btnClearCancel", "Clear / Cancel", "Clear all fields");
    btnSave = makeButton("btnSave", "Save Event", "Save event to list");

    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    const std::array<std::array<QWidget*, 3>, 4> columns = {{{rbOnce, lblDay, cbDay},
                                                            {rbMonthly, lblMonth, cbMonth},
                                                            {rbWeekly, lblWeek, cbWeekDay},
                                                            {rbYearly, lblYear, cbYear}}};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 3; ++r)
            grid->addWidget(columns[size_t(c)][size_t(r)], r, c);
    }
    grid->addWidget(lblNotice, 1, 4);
    grid->addWidget(cbNotice, 2, 4);
    grid->addWidget(lblReminderText, 3, 0, 1, 4);
    grid->addWidget(Memo1, 4, 0, 2, 4);
    grid->addWidget(btnClearCancel, 4, 4);
    grid->addWidget(btnSave, 5, 4);

    const std::pair<QRadioButton*, RecurrenceKind> kinds[] = {
        {rbOnce, RecurrenceKind::Once}, {rbMonthly, RecurrenceKind::Monthly},
        {rbWeekly, RecurrenceKind::Weekly}, {rbYearly, RecurrenceKind::Yearly}};
    for (const auto& [radio, kind] : kinds) {
        connect(radio, &QRadioButton::toggled, this, [this, kind = kind](bool checked) {
            if (checked)
                guarded(m_ctx.platform, [&] { kindSwitch(kind); });
        });
    }
    connect(btnClearCancel, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnClearCancelClick(); }));
    connect(btnSave, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnSaveClick(); }));
    return group;
}

QGroupBox* TForm1::buildEventsGroup()
{
    auto* group = new QGroupBox(QStringLiteral(" Events List "));
    group->setObjectName(QStringLiteral("gbEventsList"));
    // The mnemonic is the keyboard's way into the list, which Tab passes by.
    lblEventsList = label("lblEventsList", "   &Date (D-M-Y)  --  Days Notice  --  Description ");
    sgEventList = new QTableView;
    nameControl(sgEventList, "sgEventList", QStringLiteral("Events List"));
    lblEventsList->setBuddy(sgEventList);
    m_model = new EventListModel(m_ctx.events, this);
    sgEventList->setModel(m_model);
    sgEventList->setToolTip(QStringLiteral("Double click to edit description"));
    sgEventList->horizontalHeader()->hide();
    sgEventList->verticalHeader()->hide();
    sgEventList->verticalHeader()->setDefaultSectionSize(20);
    sgEventList->setShowGrid(true);
    sgEventList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgEventList->setSelectionMode(QAbstractItemView::SingleSelection);
    sgEventList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgEventList->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by
    sgEventList->setWordWrap(false);
    sgEventList->setAutoScroll(false);  // a click on a wide cell must not scroll the dates away
    for (const auto& [column, width] : {std::pair{0, 110}, {1, 24}, {2, 728}, {3, 14}})
        sgEventList->setColumnWidth(column, width);
    selectRow(0);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { selectRow(0); });
    connect(sgEventList, &QTableView::doubleClicked, this,
            guardedSlot(m_ctx, [this] { btnEditClick(); }));  // sgEventListDblClick

    btnRemove = makeButton("btnRemove", "Remove Event", "Remove selection from list");
    btnEdit = makeButton("btnEdit", "Edit Event", "Edit event description");
    connect(btnRemove, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { btnRemoveClick(); }));
    connect(btnEdit, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnEditClick(); }));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnRemove);
    buttons->addWidget(btnEdit);
    buttons->addStretch();
    auto* grid = new QGridLayout(group);
    grid->addWidget(lblEventsList, 0, 0);
    grid->addWidget(sgEventList, 1, 0);
    grid->addLayout(buttons, 1, 1);
    return group;
}

QAction* TForm1::menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QAction* TForm1::menuItem(QMenu* menu, const QString& name, const QString& caption,
                          void (TForm1::*handler)())
{
    QAction* action = menuItem(menu, name, caption);
    connect(action, &QAction::triggered, this,
            guardedSlot(m_ctx, [this, handler] { (this->*handler)(); }));
    return action;
}

void TForm1::buildMainMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = MainMenu1->addMenu(QStringLiteral("File"));
    opensWindow(m_ctx, menuItem(file, "ShowCalendar1", "Show Calendar"), WindowKind::Calendar);
    file->addSeparator();
    menuItem(file, "SaveEventList1", "Save Events List", &TForm1::SaveEventList1Click);
    file->addSeparator();
    menuItem(file, "ExportCalendar1", "Export to iCalendar...", &TForm1::ExportCalendar1Click);
    menuItem(file, "ImportCalendar1", "Import from iCalendar...", &TForm1::ImportCalendar1Click);
    file->addSeparator();
    menuItem(file, "OpenAlertWindow1", "Open Alerts Window", &TForm1::btnBackClick);
    opensWindow(m_ctx, menuItem(file, "ShowYearOverview1", "Show Year Overview"),
                WindowKind::YearOverview);
    file->addSeparator();
    menuItem(file, "Preferences1", "Options ...", &TForm1::Preferences1Click);
    file->addSeparator();
    menuItem(file, "HideinSystemTray1", "Hide in System Tray", &TForm1::btnExitClick);
    file->addSeparator();
    menuItem(file, "Exit1", "Stop and Exit Vorundix", &TForm1::Exit1Click);

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("Edit"));
    menuItem(edit, "CancelNewEventCreation1", "Cancel New Event Creation",
             &TForm1::btnClearCancelClick);
    menuItem(edit, "SaveNewEvent1", "Save New Event", &TForm1::btnSaveClick);
    edit->addSeparator();
    menuItem(edit, "RemoveEvent1", "Remove Event from List", &TForm1::btnRemoveClick);
    menuItem(edit, "EditEventDescription1", "Edit Event Description", &TForm1::btnEditClick);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    QAction* contents = menuItem(help, "Help2", "Help Contents");
    contents->setShortcut(Qt::Key_F1);
    QAction* index = menuItem(help, "HelpIndex1", "Help Index");
    for (const auto& [action, topic] :
         {std::pair{contents, HelpTopic::Contents}, std::pair{index, HelpTopic::Index}}) {
        connect(action, &QAction::triggered, this, guardedSlot(m_ctx, [this, topic = topic] {
                    m_ctx.windows->showHelp(topic);
                }));
    }
    help->addSeparator();
    opensWindow(m_ctx, menuItem(help, "About1", "About"), WindowKind::About);
}

void TForm1::setTodayLabel(const QString& text) { lblToday->setText(text); }

void TForm1::closeEvent(QCloseEvent* event)
{
    event->ignore();  // closing never ends the program
    hideToTray(m_ctx, this);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_ctx.clock.viewerShown(this);
}

void TForm1::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_ctx.clock.viewerHidden(this);
}

void TForm1::btnBackClick()
{
    hide();
    m_ctx.windows->showWindow(WindowKind::Alert);
}

void TForm1::btnExitClick() { hideToTray(m_ctx, this); }

void TForm1::SaveEventList1Click() { m_ctx.eventsFile.SaveEventsFile(); }

void TForm1::ExportCalendar1Click() { m_ctx.windows->exportCalendar(); }

void TForm1::ImportCalendar1Click() { m_ctx.windows->importCalendar(); }


void TForm1::Preferences1Click() { m_ctx.windows->showWindow(WindowKind::Options); }

void TForm1::Exit1Click() { m_ctx.windows->stopAndExit(); }

}  // namespace vorundix
