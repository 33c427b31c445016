#include "exchange/event_changes.h"

#include <string_view>
#include <unordered_set>
#include <utility>

#include "events/event_list.h"
#include "events/events_file.h"
#include "events/date_text.h"
#include "events/repeat_text.h"
#include "events/row_repeat.h"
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

// A few milliseconds of importing between two words of progress.
constexpr size_t kEventsPerProgress = 4096;

// What tells an event from another for an import: its date text and description, viewed where
// the rows keep them.
using EventKey = std::pair<std::string_view, std::string_view>;

struct EventKeyHash {
    size_t operator()(const EventKey& key) const
    {
        const std::hash<std::string_view> hash;
        return hash(key.first) * 31 + hash(key.second);
    }
};

void reportProgress(const ProgressReport& progress)
{
    if (progress)
        progress();
}

// An added event's line when its alarm asked for more notice than a row may have.
std::string noticeCutLine(const EventEntry& e, int asked)
{
    return "  " + e.description + ": added (notice cut from " + std::to_string(asked) + " to " +
           e.notice + " days)\n";
}

struct NewEvents {
    std::vector<EventRow> rows;
    size_t already = 0;    // a calendar's own repeat among them once its first is in
    std::string cutLines;  // one for each added event whose notice was cut
};

// What makes an event the same as one the list holds: its rule where it has one, as the date
// text of a rule on the nth weekday follows the day it was made on, else its date text; and its
// description.
EventKey keyOf(const EventRow& row)
{
    return {row.repeatRule.empty() ? row.dateText : row.repeatRule, row.description};
}

// The calendar's events that the list does not hold yet, in their order.
NewEvents newEvents(const EventList& list, const CalendarImport& calendar, char separator,
                    QDate today, const ProgressReport& progress)
{
    std::unordered_set<EventKey, EventKeyHash> present;
    present.reserve(size_t(list.scanCount()) + calendar.events.size());
    for (int r = 0; r < list.scanCount(); ++r)
        present.insert(keyOf(list.row(r)));
    NewEvents found;
    found.rows.reserve(calendar.events.size());  // so that the keys viewing them stay valid
    for (size_t i = 0; i < calendar.events.size(); ++i) {
        if (i % kEventsPerProgress == 0)
            reportProgress(progress);
        const EventEntry& e = calendar.events[i];
        EventRow newRow = entryRow(e, today, separator);
        if (present.contains(keyOf(newRow))) {
            ++found.already;
            continue;
        }
        const EventRow& row = found.rows.emplace_back(std::move(newRow));
        present.insert(keyOf(row));
        if (const auto asked = calendar.askedNotice.find(i); asked != calendar.askedNotice.end())
            found.cutLines += noticeCutLine(e, asked->second);
    }
    return found;
}

// What --list adds after the description: the rule in words, whether it has ended, the first
// year; empty where the date text says it all.
std::string repeatColumn(const EventRow& row, QDate today)
{
    const std::optional<RepeatRule> rule = rowRule(row);
    if (!rule)
        return repeatSummary(row);
    // a first day still to come is part of what the event is
    std::string words =
        repeatWords(*rule, dateTextSeparator(row.dateText), rule->startsLaterThanFrom(today));
    if (rule->hasEndedBy(today))
        words += words.empty() ? "ended" : ", ended";
    return words;
}

std::optional<std::string> checkEntry(const EventEntry& e)
{
    if (auto fault = checkSelections(e))
        return fault;
    return checkCalendar(e);
}

}  // namespace

CommandOutcome addEvent(EventList& list, EventsFile& file, EventEntry entry, char separator,
                        QDate today)
{
    if (entry.description.empty())
        entry.description = kNoDescription;
    if (const auto fault = checkEntry(entry))
        return {kExitRefused, {}, forTerminal(*fault)};
    const EventRow row = entryRow(entry, today, separator);
    list.appendEvent(row);
    file.save();
    return {kExitOk, "Added: " + row.dateText + "\t" + entry.description + "\n", {}};
}

CommandOutcome importEvents(EventList& list, EventsFile& file, const CalendarImport& calendar,
                            char separator, const ProgressReport& progress, QDate today)
{
    if (calendar.error)
        return {kExitRefused, {}, *calendar.error + "\n"};
    NewEvents found = newEvents(list, calendar, separator, today, progress);
    const size_t added = found.rows.size();
    list.appendEvents(std::move(found.rows));
    if (added > 0) {
        reportProgress(progress);
        file.save();
    }
    std::string report = std::to_string(added) + " added, " + std::to_string(found.already) +
                         " already there, " + std::to_string(calendar.skipped.size()) +
                         " skipped\n" + found.cutLines;
    for (const SkippedEvent& s : calendar.skipped)
        report += "  " + (s.summary.empty() ? std::string("(no summary)") : s.summary) + ": " +
                  s.reason + "\n";
    return {kExitOk, report, {}};
}

std::string listText(const EventList& list, QDate today)
{
    std::string text;
    for (int r = 0; r < list.scanCount(); ++r) {
        const EventRow& row = list.row(r);
        if (row.dateText.empty())
            continue;
        text += row.dateText + "\t" + row.noticeDays + "\t" + row.description;
        if (const std::string repeat = repeatColumn(row, today); !repeat.empty())
            text += "\t" + repeat;
        text += "\n";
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
