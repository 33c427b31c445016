#include "exchange/event_changes.h"

#include "events/event_list.h"
#include "events/events_file.h"
#include "reminders/build_reminders.h"

namespace vorundix {

namespace {

// The Events Manager's messages break lines with CR; a terminal wants LF.
std::string forTerminal(std::string text)
{
    for (char& c : text) {
        if (c == '\r')
            c = '\n';
    }
    return text + "\n";
}

bool isInList(const EventList& list, const std::string& dateText, const std::string& description)
{
    for (int r = 0; r < list.scanCount(); ++r) {
        if (list.row(r).dateText == dateText && list.row(r).description == description)
            return true;
    }
    return false;
}

std::optional<std::string> checkEntry(const EventEntry& e)
{
    if (auto fault = checkSelections(e))
        return fault;
    return checkCalendar(e);
}

}  // namespace

CommandOutcome addEvent(EventList& list, EventsFile& file, EventEntry entry, char separator)
{
    if (entry.description.empty())
        entry.description = kNoDescription;
    if (const auto fault = checkEntry(entry))
        return {kExitRefused, {}, forTerminal(*fault)};
    const std::string dateText = buildDateText(entry, separator);
    list.appendEvent(dateText, entry.notice.empty() ? "0" : entry.notice, entry.description);
    file.save();
    return {kExitOk, "Added: " + dateText + "\t" + entry.description + "\n", {}};
}

CommandOutcome importEvents(EventList& list, EventsFile& file, const CalendarImport& calendar,
                            char separator)
{
    if (calendar.error)
        return {kExitRefused, {}, *calendar.error + "\n"};
    int added = 0, already = 0;
    for (const EventEntry& e : calendar.events) {
        const std::string dateText = buildDateText(e, separator);
        if (isInList(list, dateText, e.description)) {
            ++already;
            continue;
        }
        list.appendEvent(dateText, e.notice, e.description);
        ++added;
    }
    if (added > 0)
        file.save();
    std::string report = std::to_string(added) + " added, " + std::to_string(already) +
                         " already there, " + std::to_string(calendar.skipped.size()) +
                         " skipped\n";
    for (const SkippedEvent& s : calendar.skipped)
        report += "  " + (s.summary.empty() ? std::string("(no summary)") : s.summary) + ": " +
                  s.reason + "\n";
    return {kExitOk, report, {}};
}

std::string listText(const EventList& list)
{
    std::string text;
    for (int r = 0; r < list.scanCount(); ++r) {
        const EventRow& row = list.row(r);
        if (!row.dateText.empty())
            text += row.dateText + "\t" + row.noticeDays + "\t" + row.description + "\n";
    }
    return text;
}

std::string dueText(const EventList& list, QDate day)
{
    EventList copy;  // working out the reminders marks rows pending; the list stays as it is
    copy.reset(list.eventRows());
    ReminderList reminders;
    buildReminders(copy, day, false, reminders);
    if (reminders.itemCount() <= 1)
        addNoRemindersItems(reminders);
    std::string text, line;
    const auto endLine = [&] {
        if (const size_t start = line.find_first_not_of(' '); start != std::string::npos)
            text += line.substr(start) + "\n";
        line.clear();
    };
    for (const ReminderItem& item : reminders.items) {
        if (item.placement == ItemPlacement::BreakLine)
            continue;
        if (item.placement != ItemPlacement::SameLine)
            endLine();
        line += item.text;
    }
    endLine();
    return text;
}

}  // namespace vorundix
