/*
 * Builds the modal Repeat dialog for one event kind and reads its controls back as a RepeatChoice.
 * The constructor makes either the yearly rows (a since-year check, its spin and a birthday check)
 * or the rule rows (every N, from, the monthly day choice, until), fills them from the current
 * choice, then ties each optional control to the check or radio that turns it on. Which member
 * pointers stay null records the kind, and the later methods branch on that. On OK, choice()
 * collects the controls and the Check callback decides whether the dialog accepts.
 */
#include "manager/repeat_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "platform/regional_settings.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

// How far back the year a yearly event counts from starts: a birthday or wedding of an adult.
constexpr int kSinceYearsBack = 30;
// A monthly rule's From field shows only month and year, and request() compares only those two
// parts with today.
constexpr char kMonthFormat[] = "MMMM yyyy";
// The widest text a date field shows, whichever format: the style's own hint cuts it.
constexpr char kWidestDate[] = "September 0000";

// "&Every:" as a screen reader says it: "Every".
template <class Control>
Control* named(Control* control, const char* objectName, const QString& text)
{
    // Hands the control back after naming it, so a new control can be named in the same expression
    // that stores it.
    nameControl(control, QString::fromLatin1(objectName), spokenCaption(text));
    return control;
}

// Setting the buddy makes the label's & mnemonic move focus to `field`, which also gets the
// label's spoken caption as its accessible name.
QLabel* labelFor(QWidget* field, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setBuddy(field);
    field->setAccessibleName(spokenCaption(text));
    return label;
}

QDateEdit* dateEdit(const char* objectName, const QString& format)
{
    auto* edit = new QDateEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setDisplayFormat(format);
    // The popup calendar lets a date be picked instead of typed section by section.
    edit->setCalendarPopup(true);
    // room for the text, the frame and the popup's arrow, which is about as wide as it is high
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1String(kWidestDate)) +
                          2 * edit->sizeHint().height());
    return edit;
}

// Day, month and four-digit year joined by the regional separator: with '/' this gives
// "dd/MM/yyyy".
QString dayFormat(QChar separator) { return QStringLiteral("dd%1MM%1yyyy").arg(separator); }

// A field beside its unit: "[ 2 ] weeks".
QHBoxLayout* withUnit(QWidget* field, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    row->addWidget(new QLabel(unit));
    // The stretch keeps the field and its unit together at the left instead of spreading them
    // across the row.
    row->addStretch();
    return row;
}

// The controls that only mean something while `check` is on follow it.
void enabledBy(QAbstractButton* check, std::vector<QWidget*> controls)
{
    // The list is moved into the lambda, and the connection keeps the lambda for as long as
    // `check` exists.
    const auto follow = [controls = std::move(controls)](bool on) {
        for (QWidget* control : controls)
            control->setEnabled(on);
    };
    // Applies the current state once now, because toggled fires only on later changes; without
    // this the controls would start enabled whatever the check shows.
    follow(check->isChecked());
    QObject::connect(check, &QAbstractButton::toggled, check, follow);
}

void selectData(QComboBox* list, int value)
{
    // findData gives -1 when no item holds `value`, so an unknown value falls back to the first
    // item instead of leaving the list with no selection.
    list->setCurrentIndex(std::max(0, list->findData(value)));
}

}  // namespace

RepeatDialog::RepeatDialog(RecurrenceKind kind, const QString& day, const RepeatChoice& current,
                           QDate today, QChar separator, Check check, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_today(today), m_check(std::move(check))
{
    initWindow(this, "RepeatDialog", QStringLiteral("Repeat"),
               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    auto* form = new QFormLayout;
    // Fields keep their size hints, so the fixed-size layout below sizes the window to its
    // content.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Only one set of rows is built; the other set's pointers stay null, and showRule,
    // followChecks, request and choice test them to tell the kinds apart.
    if (kind == RecurrenceKind::Yearly) {
        buildYearRows(form);
        showSince(current.since);
    } else {
        buildRuleRows(form, day, separator);
        showRule(current.request);
    }
    // Runs after the show calls so each control's enabled state starts from the checks as they
    // were just filled.
    followChecks();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("bbRepeat"));
    // OK goes through onOkClicked rather than straight to accept, so the Check callback can refuse
    // and keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &RepeatDialog::onOkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog exactly its layout's size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RepeatDialog::buildRuleRows(QFormLayout* form, const QString& day, QChar separator)
{
    const bool weekly = m_kind == RecurrenceKind::Weekly;
    m_everySpin = new QSpinBox;
    m_everySpin->setObjectName(QStringLiteral("spnEvery"));
    // The lowest interval is 1; the highest depends on the kind, RepeatRule::kMaxWeeks for weekly
    // and kMaxMonths for monthly.
    m_everySpin->setRange(1, weekly ? RepeatRule::kMaxWeeks : RepeatRule::kMaxMonths);
    form->addRow(
        labelFor(m_everySpin, "lblEvery", QStringLiteral("&Every:")),
        withUnit(m_everySpin, weekly ? QStringLiteral("weeks") : QStringLiteral("months")));
    m_fromEdit =
        dateEdit("dtFrom", weekly ? dayFormat(separator) : QString::fromLatin1(kMonthFormat));
    form->addRow(labelFor(m_fromEdit, "lblFrom", QStringLiteral("&From:")), m_fromEdit);
    // Only a monthly rule gets the day-of-month rows, so in a weekly dialog the three radios and
    // two lists stay null.
    if (!weekly)
        buildMonthlyDayRows(form, day);
    buildUntilRow(form, separator);
}

void RepeatDialog::buildMonthlyDayRows(QFormLayout* form, const QString& day)
{
    const QString chosen = QStringLiteral("The &day chosen in the Events Manager");
    m_onDayRadio =
        named(new QRadioButton(day.isEmpty() ? chosen : chosen + ": " + day), "rbOnDay", chosen);
    m_onWeekdayRadio = named(new QRadioButton(QStringLiteral("&The")), "rbOnWeekday",
                             QStringLiteral("The weekday of the month"));
    m_onLastDayRadio = named(new QRadioButton(QStringLiteral("The &last day of the month")),
                             "rbOnLastDay", QStringLiteral("The last day of the month"));
    m_ordinalList = named(new QComboBox, "cbOrdinal", QStringLiteral("Which weekday of the month"));
    // Each word is stored with its ordinal as item data, which selectData matches and request()
    // reads back.
    for (const OrdinalWord& word : kOrdinalWords)
        m_ordinalList->addItem(QString::fromLatin1(word.word), word.ordinal);
    m_weekdayList = named(new QComboBox, "cbWeekday", QStringLiteral("Weekday"));
    for (int weekday = 1; weekday <= 7; ++weekday)  // Monday first, as Qt counts them
        m_weekdayList->addItem(QString::fromLatin1(weekdayName(weekday)), weekday);

    // The weekday radio shares one row with its two lists, so "The [ordinal] [weekday]" reads as a
    // single phrase.
    auto* nth = new QHBoxLayout;
    nth->addWidget(m_onWeekdayRadio);
    nth->addWidget(m_ordinalList);
    nth->addWidget(m_weekdayList);
    nth->addStretch();
    auto* on = new QLabel(QStringLiteral("On:"));
    on->setObjectName(QStringLiteral("lblOn"));
    form->addRow(on, m_onDayRadio);
    // Empty labels line the other two radios up under the first, beside the single "On:" label.
    form->addRow(QString(), nth);
    form->addRow(QString(), m_onLastDayRadio);
}

void RepeatDialog::buildUntilRow(QFormLayout* form, QChar separator)
{
    m_untilCheck = makeCheckBox("chkUntil", QStringLiteral("&Until:"));
    // The check box carries the caption itself, so its own text gives its spoken name.
    m_untilCheck->setAccessibleName(spokenCaption(m_untilCheck->text()));
    m_untilEdit =
        named(dateEdit("dtUntil", dayFormat(separator)), "dtUntil", QStringLiteral("Until date"));
    form->addRow(m_untilCheck, m_untilEdit);
}

void RepeatDialog::buildYearRows(QFormLayout* form)
{
    m_sinceCheck = makeCheckBox("chkSince", QStringLiteral("Counts from &year:"));
    m_sinceCheck->setAccessibleName(spokenCaption(m_sinceCheck->text()));
    m_sinceSpin = named(new QSpinBox, "spnSince", QStringLiteral("Year it counts from"));
    m_sinceSpin->setRange(SinceYear::kFirst, SinceYear::kLast);
    m_birthdayCheck = makeCheckBox("chkBirthday", QStringLiteral("It is a &birthday"));
    m_birthdayCheck->setAccessibleName(spokenCaption(m_birthdayCheck->text()));
    form->addRow(m_sinceCheck, m_sinceSpin);
    form->addRow(QString(), m_birthdayCheck);
}

void RepeatDialog::showRule(const RepeatRequest& request)
{
    m_everySpin->setValue(request.interval);
    // A rule with no From date shows today, which request() turns back into no From date if left
    // unchanged.
    m_fromEdit->setDate(request.from.value_or(m_today));
    m_untilCheck->setChecked(request.until.has_value());
    // With no end set, the Until field still gets a date a year ahead, ready for when the box is
    // ticked.
    m_untilEdit->setDate(request.until.value_or(m_today.addYears(1)));
    // A weekly dialog has no day-of-month radios, so the rest applies only to monthly.
    if (!m_onDayRadio)
        return;
    // An ordinal other than 0 selects the weekday radio, lastDay the last-day radio, and neither
    // leaves the day-chosen radio on.
    m_onWeekdayRadio->setChecked(request.ordinal != 0);
    m_onLastDayRadio->setChecked(request.lastDay);
    m_onDayRadio->setChecked(request.ordinal == 0 && !request.lastDay);
    selectData(m_ordinalList, request.ordinal);
    selectData(m_weekdayList, request.weekday);
}

void RepeatDialog::showSince(const std::optional<SinceYear>& since)
{
    m_sinceCheck->setChecked(since.has_value());
    // With no year stored the spin starts at today's year minus kSinceYearsBack, and the unticked
    // box keeps it disabled.
    m_sinceSpin->setValue(since ? since->year : m_today.year() - kSinceYearsBack);
    m_birthdayCheck->setChecked(since && since->birthday);
}

void RepeatDialog::followChecks()
{
    // A yearly dialog has only the since rows; returning here keeps the rule pointers, all null
    // for it, from being used.
    if (m_sinceCheck) {
        enabledBy(m_sinceCheck, {m_sinceSpin, m_birthdayCheck});
        return;
    }
    enabledBy(m_untilCheck, {m_untilEdit});
    if (m_onWeekdayRadio)
        enabledBy(m_onWeekdayRadio, {m_ordinalList, m_weekdayList});
}

RepeatRequest RepeatDialog::request() const
{
    RepeatRequest r;
    r.interval = m_everySpin->value();
    // today's day, or this month for a monthly event, is where a rule counts from anyway
    const QDate from = m_fromEdit->date();
    // Monthly compares year and month only, since the field shows no day: any From within this
    // month counts as today. Weekly needs the exact date.
    const bool fromToday = m_kind == RecurrenceKind::Monthly
                               ? from.year() == m_today.year() && from.month() == m_today.month()
                               : from == m_today;
    // A From equal to today is left unset, so a rule the user did not move keeps no start date.
    if (!fromToday)
        r.from = from;
    // Ordinal and weekday stay at RepeatRequest's defaults unless the weekday radio is on; the
    // null test covers weekly dialogs.
    if (m_onWeekdayRadio && m_onWeekdayRadio->isChecked()) {
        r.ordinal = m_ordinalList->currentData().toInt();
        r.weekday = m_weekdayList->currentData().toInt();
    }
    r.lastDay = m_onLastDayRadio && m_onLastDayRadio->isChecked();
    // Until is read only while ticked, so the date shown in the unticked field is dropped.
    if (m_untilCheck->isChecked())
        r.until = m_untilEdit->date();
    return r;
}

RepeatChoice RepeatDialog::choice() const
{
    RepeatChoice c;
    // A yearly dialog leaves the request at its defaults, and an unticked since box leaves since
    // empty too.
    if (m_sinceCheck) {
        if (m_sinceCheck->isChecked())
            c.since = SinceYear{m_sinceSpin->value(), m_birthdayCheck->isChecked()};
        return c;
    }
    c.request = request();
    return c;
}

void RepeatDialog::onOkClicked()
{
    // The Check sees the whole choice and shows its own refusal; false leaves the dialog open to
    // be changed.
    if (m_check(choice()))
        accept();
}

}  // namespace vorundix
