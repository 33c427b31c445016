// The Events Manager's commands: the new-event entry and the list editing.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "events/event_entry.h"
#include "events/row_repeat.h"
#include "manager/events_manager_window.h"
#include "widgets/one_line_text_edit.h"

namespace vorundix {

namespace {

// A combo with no current item, as clearEntry leaves the date lists, gives an empty string.
std::string textOf(const QComboBox* list) { return list->currentText().toStdString(); }

}  // namespace

void EventsManagerWindow::fillEntryLists()
{
    for (int day = 1; day <= 31; ++day)
        m_dayList->addItem(QString::number(day));
    for (const char* month : kMonthNames)
        m_monthList->addItem(QString::fromLatin1(month));
    // kDayNames is indexed by day modulo its size: with seven names the loop reads indices 1, 2 …
    // 6 and then 0, so the name at index 0 comes last.
    for (size_t day = 1; day <= kDayNames.size(); ++day)  // Monday first, Sunday last
        m_weekdayList->addItem(QString::fromLatin1(kDayNames[day % kDayNames.size()]));
    for (int year = kFirstYear; year <= kLastYear; ++year)
        m_yearList->addItem(QString::number(year));
    for (int notice = 0; notice <= kMaxNotice; ++notice)
        m_noticeList->addItem(QString::number(notice));
    m_noticeList->setMaxVisibleItems(20);
    // These are the states kindSwitch gives Once. They are set here because the Once radio was
    // checked before its toggled signal was connected, so no switch has run yet.
    enableDateLists(true, true, false, true);
    clearEntry();
}

// No valid current index, as after restoreSelection loses the event, gives -1.
int EventsManagerWindow::currentRow() const
{
    const QModelIndex current = m_eventTable->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Runs before a model reset, while the old rows can still be read. It copies the event at the
// current row so that the event can be found again by content; a missing or out-of-range row
// leaves nothing remembered.
void EventsManagerWindow::rememberSelection()
{
    m_selectedRow = currentRow();
    m_selectedEvent.reset();
    if (m_selectedRow >= 0 && m_selectedRow < m_ctx.events.rowCount())
        m_selectedEvent = m_ctx.events.row(m_selectedRow);
}

void EventsManagerWindow::restoreSelection()
{
    // With nothing remembered, the first row is selected.
    if (!m_selectedEvent)
        return selectRow(0);
    if (m_selectedEvent->isBlank())  // where a new event goes: still the last row
        return selectRow(m_ctx.events.rowCount() - 1);
    const int row = m_ctx.events.findRow(
        m_selectedRow, [this](const EventRow& r) { return r.sameEvent(*m_selectedEvent); });
    if (row >= 0)
        return selectRow(row);
    // The event is gone. Both the selection and the current index are cleared, so currentRow gives
    // -1 and the next edit or remove warns through chosenEventGone.
    m_eventTable->clearSelection();
    m_eventTable->setCurrentIndex({});
}

// Any negative row counts as gone: the user hears a beep and sees a warning.
bool EventsManagerWindow::chosenEventGone(int row)
{
    if (row >= 0)
        return false;
    m_ctx.platform.beep();
    m_ctx.platform.message(MessageIcon::Warning, QStringLiteral("Warning"),
                           tr("The event you chose is no longer in the list: another program "
                              "changed or removed it."),
                           MessageButtons::Ok);
    return true;
}

void EventsManagerWindow::selectRow(int row)
{
    const QModelIndex first = m_eventTable->model()->index(row, 0);
    m_eventTable->setCurrentIndex(first);
    m_eventTable->selectRow(row);
    m_eventTable->scrollTo(first);
}

void EventsManagerWindow::enableDateLists(bool day, bool month, bool weekday, bool year)
{
    const std::pair<bool, std::pair<QComboBox*, QLabel*>> lists[] = {
        {day, {m_dayList, m_dayLabel}},
        {month, {m_monthList, m_monthLabel}},
        {weekday, {m_weekdayList, m_weekdayLabel}},
        {year, {m_yearList, m_yearLabel}}};
    for (const auto& [enabled, controls] : lists) {
        controls.first->setEnabled(enabled);
        controls.second->setEnabled(enabled);
    }
}

void EventsManagerWindow::clearEntry()
{
    // Index -1 leaves each date list with no choice. The notice list goes back to its first item,
    // 0, and the empty repeat choice also empties the repeat label.
    for (QComboBox* list : {m_dayList, m_weekdayList, m_monthList, m_yearList})
        list->setCurrentIndex(-1);
    m_noticeList->setCurrentIndex(0);
    m_descriptionEdit->clear();
    setRepeat({});
}

// The lists enabled for each kind: Once uses day, month and year; Monthly uses day only; Weekly
// uses weekday only; Yearly uses day and month. Every switch also clears the entry, repeat choice
// included.
void EventsManagerWindow::kindSwitch(RecurrenceKind kind)
{
    enableDateLists(kind != RecurrenceKind::Weekly,
                    kind == RecurrenceKind::Once || kind == RecurrenceKind::Yearly,
                    kind == RecurrenceKind::Weekly, kind == RecurrenceKind::Once);
    m_repeatButton->setEnabled(kind != RecurrenceKind::Once);
    clearEntry();
}

void EventsManagerWindow::onClearCancelClicked()
{
    m_onceRadio->setChecked(true);  // runs the kind switch when Once was not selected
    enableDateLists(true, true, true, true);
    clearEntry();
}

void EventsManagerWindow::onSaveClicked() { addEvent(); }

char EventsManagerWindow::rowSeparator() const
{
    return rowDateSeparator(m_ctx.platform.regionalSettings().dateSeparator);
}

EventEntry EventsManagerWindow::readEntry() const
{
    EventEntry e;
    // The radios are exclusive; when none of Weekly, Monthly or Yearly is checked, the kind is
    // Once.
    e.kind = m_weeklyRadio->isChecked()    ? RecurrenceKind::Weekly
             : m_monthlyRadio->isChecked() ? RecurrenceKind::Monthly
             : m_yearlyRadio->isChecked()  ? RecurrenceKind::Yearly
                                           : RecurrenceKind::Once;
    e.day = textOf(m_dayList);
    e.monthName = textOf(m_monthList);
    e.weekday = textOf(m_weekdayList);
    e.year = textOf(m_yearList);
    e.notice = textOf(m_noticeList);
    e.description = m_descriptionEdit->text().toStdString();
    return e;
}

// True when the save may go on: the user chose to go without a description.
bool EventsManagerWindow::askForDescription()
{
    m_ctx.platform.beep();
    const Answer answer = m_ctx.platform.message(
        MessageIcon::Warning, QStringLiteral("Warning"),
        QStringLiteral("No description is available for this event. Would you like to enter "
                       "one now ?"),
        MessageButtons::YesNo);
    // Any answer but No, Yes included, stops the save so the user can type a description. No puts
    // the kNoDescription placeholder into the edit and lets the save go on.
    if (answer != Answer::No)
        return false;
    m_descriptionEdit->setText(QString::fromLatin1(kNoDescription));
    return true;
}

// The checks run in order: selections, then the description question, then the calendar, then the
// repeat. The first one that stops the save returns with nothing added and the entry left as it
// is.
void EventsManagerWindow::addEvent()
{
    EventEntry entry = readEntry();
    if (const auto fault = checkSelections(entry))
        return refuse(m_ctx, QString::fromStdString(*fault));
    if (entry.description.empty()) {
        if (!askForDescription())
            return;
        // The entry reads the description again from the edit, which now holds the placeholder.
        entry.description = m_descriptionEdit->text().toStdString();
    }
    if (const auto fault = checkCalendar(entry))
        return refuse(m_ctx, QString::fromStdString(*fault));
    if (!applyRepeat(entry))
        return;
    // The new row is built with today's date and the row separator, appended and selected; only
    // then is the file saved and the entry cleared.
    selectRow(m_ctx.events.appendEvent(entryRow(entry, m_ctx.platform.today(), rowSeparator())));
    m_ctx.eventsFile.save();
    clearEntry();
}

void EventsManagerWindow::onRemoveClicked() { removeEvent(); }

void EventsManagerWindow::removeEvent()
{
    const int row = currentRow();
    if (chosenEventGone(row))
        return;
    // clearRow gets the row index, and the same index is selected again afterwards.
    m_ctx.events.clearRow(row);
    selectRow(row);
    m_ctx.eventsFile.save();
}

void EventsManagerWindow::onEditClicked()
{
    if (chosenEventGone(currentRow()))
        return;
    const EventRow& row = m_ctx.events.row(currentRow());
    // A row with neither date text nor notice days is refused with a warning.
    if (row.dateText.empty() && row.noticeDays.empty()) {
        m_ctx.platform.beep();
        m_ctx.platform.message(MessageIcon::Warning, QStringLiteral("Warning"),
                               QStringLiteral("Empty lines can not be edited."),
                               MessageButtons::Ok);
        return;
    }
    m_ctx.windows->editDescription(currentRow());
}

}  // namespace vorundix
