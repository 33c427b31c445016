// The Events Manager's commands: the new-event entry and the list editing.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "manager/event_entry.h"
#include "manager/events_manager_window.h"
#include "widgets/one_line_text_edit.h"

namespace vorundix {

namespace {

std::string textOf(const QComboBox* list) { return list->currentText().toStdString(); }

}  // namespace

void TForm1::fillEntryLists()
{
    for (int day = 1; day <= 31; ++day)
        cbDay->addItem(QString::number(day));
    for (const char* month : kMonthNames)
        cbMonth->addItem(QString::fromLatin1(month));
    for (size_t day = 1; day <= kDayNames.size(); ++day)  // Monday first, Sunday last
        cbWeekDay->addItem(QString::fromLatin1(kDayNames[day % kDayNames.size()]));
    for (int year = kFirstYear; year <= kLastYear; ++year)
        cbYear->addItem(QString::number(year));
    for (int notice = 0; notice <= kMaxNotice; ++notice)
        cbNotice->addItem(QString::number(notice));
    cbNotice->setMaxVisibleItems(20);
    enableDateLists(true, true, false, true);
    clearEntry();
}

int TForm1::currentRow() const
{
    const QModelIndex current = sgEventList->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TForm1::selectRow(int row)
{
    const QModelIndex first = sgEventList->model()->index(row, 0);
    sgEventList->setCurrentIndex(first);
    sgEventList->selectRow(row);
    sgEventList->scrollTo(first);
}

void TForm1::enableDateLists(bool day, bool month, bool weekday, bool year)
{
    const std::pair<bool, std::pair<QComboBox*, QLabel*>> lists[] = {
        {day, {cbDay, lblDay}}, {month, {cbMonth, lblMonth}}, {weekday, {cbWeekDay, lblWeek}},
        {year, {cbYear, lblYear}}};
    for (const auto& [enabled, controls] : lists) {
        controls.first->setEnabled(enabled);
        controls.second->setEnabled(enabled);
    }
}

void TForm1::clearEntry()
{
    for (QComboBox* list : {cbDay, cbWeekDay, cbMonth, cbYear})
        list->setCurrentIndex(-1);
    cbNotice->setCurrentIndex(0);
    Memo1->clear();
}

void TForm1::kindSwitch(RecurrenceKind kind)
{
    enableDateLists(kind != RecurrenceKind::Weekly,
                    kind == RecurrenceKind::Once || kind == RecurrenceKind::Yearly,
                    kind == RecurrenceKind::Weekly, kind == RecurrenceKind::Once);
    clearEntry();
}

void TForm1::btnClearCancelClick()
{
    rbOnce->setChecked(true);  // runs the kind switch when Once was not selected
    enableDateLists(true, true, true, true);
    clearEntry();
}

void TForm1::btnSaveClick() { AddEvent(); }

EventEntry TForm1::readEntry() const
{
    EventEntry e;
    e.kind = rbWeekly->isChecked()    ? RecurrenceKind::Weekly
             : rbMonthly->isChecked() ? RecurrenceKind::Monthly
             : rbYearly->isChecked()  ? RecurrenceKind::Yearly
                                      : RecurrenceKind::Once;
    e.day = textOf(cbDay);
    e.monthName = textOf(cbMonth);
    e.weekday = textOf(cbWeekDay);
    e.year = textOf(cbYear);
    e.notice = textOf(cbNotice);
    e.description = Memo1->text().toStdString();
    return e;
}

// True when the save may go on: the user chose to go without a description.
bool TForm1::askForDescription()
{
    m_ctx.platform.beep();
    const Answer answer = m_ctx.platform.message(
        MessageIcon::Warning, QStringLiteral("Warning"),
        QStringLiteral("No description is available for this event. Would you like to enter "
                       "one now ?"),
        MessageButtons::YesNo);
    if (answer != Answer::No)
        return false;
    Memo1->setText(QString::fromLatin1(kNoDescription));
    return true;
}

void TForm1::AddEvent()
{
    EventEntry entry = readEntry();
    if (const auto fault = checkSelections(entry))
        return refuse(m_ctx, QString::fromStdString(*fault));
    if (entry.description.empty()) {
        if (!askForDescription())
            return;
        entry.description = Memo1->text().toStdString();
    }
    if (const auto fault = checkCalendar(entry))
        return refuse(m_ctx, QString::fromStdString(*fault));
    const std::string dateText =
        buildDateText(entry, rowDateSeparator(m_ctx.platform.regionalSettings().dateSeparator));
    selectRow(m_ctx.events.AppendEvent(dateText, entry.notice, entry.description));
    m_ctx.eventsFile.SaveEventsFile();
    clearEntry();
}

void TForm1::btnRemoveClick() { RemoveEvent(); }

void TForm1::RemoveEvent()
{
    const int row = currentRow();
    m_ctx.events.ClearEventRow(row);
    selectRow(row);
    m_ctx.eventsFile.SaveEventsFile();
}

void TForm1::btnEditClick()
{
    const EventRow& row = m_ctx.events.row(currentRow());
    if (row.DateText.empty() && row.NoticeDays.empty()) {
        m_ctx.platform.beep();
        m_ctx.platform.message(MessageIcon::Warning, QStringLiteral("Warning"),
                               QStringLiteral("Empty lines can not be edited."),
                               MessageButtons::Ok);
        return;
    }
    m_ctx.windows->editDescription(currentRow());
}

}  // namespace vorundix
