/*
 * Works out which events fall due within each row's notice days and writes them into a reminder
 * sink, each as a heading followed by description lines. Rows with a repeat rule take their next
 * occurrence from the rule. Weekly rows use a weekday difference, and other rows use
 * nextOccurrence on their date text. Rows due today are flagged pending in the list, and the sink
 * is laid out once when the build ends.
 */
#include "reminders/build_reminders.h"

#include <optional>

#include "events/date_text.h"
#include "events/repeat_text.h"
#include "events/row_repeat.h"
#include "platform/app_error.h"

namespace vorundix {

QDate nextOccurrence(const DateTextParts& parts, QDate today)
{
    const int Y = today.year(), M = today.month(), D = today.day();
    const int d = readDatePart(parts.dayText);
    int month = 0;
    int year = 0;
    bool yearFixed = false;
    // An "xx" month repeats every month. A day already past moves to next month, and in December
    // to January of the next year: day 10 seen on 15 December 2024 gives 10 January 2025.
    if (parts.monthText == "xx") {
        if (d < D && M == 12) {
            month = 1;
            year = Y + 1;
            yearFixed = true;
        } else {
            month = d < D ? M + 1 : M;
        }
    } else {
        month = readDatePart(parts.monthText);
    }
    // An "xx :" year repeats yearly and goes to next year once its month and day have passed. Day
    // 10 monthly, seen on 15 March 2024, gets month 4 above and stays in 2024.
    if (!yearFixed) {
        if (parts.yearText != "xx :")
            year = readDatePart(parts.yearText);
        else if (month < M || (month == M && d < D))
            year = Y + 1;
        else
            year = Y;
    }
    // A day the month lacks, such as 31 in April, throws rather than moving to another date.
    const QDate date(year, month, d);
    if (!date.isValid() || year == 0)
        throw dateEncodeError();
    return date;
}

namespace {

// "Today:" and "Tomorrow:", alike for every event; none further ahead.
std::optional<ReminderItem> nearHeading(int diff)
{
    if (diff == 0)
        return ReminderItem{ItemPlacement::NewLine, "Today:", kToday};
    if (diff == 1)
        return ReminderItem{ItemPlacement::NewLine, "Tomorrow:", kTomorrow};
    return std::nullopt;
}

ReminderItem daysAheadHeading(int diff, const std::string& when)
{
    return {ItemPlacement::NewLine, " In " + std::to_string(diff) + " days, on " + when + ":",
            kDaysAhead};
}

// A rule's heading says when in the date text's words and then the rule's own:
// " In 3 days, on Friday : Weekly, every 2 weeks:".
std::optional<ReminderItem> ruleHeading(const RepeatRule& rule, const EventRow& row, QDate next,
                                        int diff, int notice)
{
    if (diff < 0 || diff > notice)
        return std::nullopt;
    if (diff < 2)
        return nearHeading(diff);
    const char separator = dateTextSeparator(row.dateText);
    std::string when = occurrenceDateText(rule, next, separator);
    if (const std::string words = repeatWords(rule, separator); !words.empty())
        when += ", " + words;
    return daysAheadHeading(diff, when);
}

// The heading for an event diff days ahead, or none.
std::optional<ReminderItem> heading(const DateTextParts& parts, const EventRow& row, int diff,
                                    int notice)
{
    if (diff < 0 || diff > notice)
        return std::nullopt;
    if (diff < 2)
        return nearHeading(diff);
    if (parts.kind != RecurrenceKind::Weekly)
        return daysAheadHeading(diff, row.dateText);
    // A weekly row gets a shorter heading with no date, and none when diff equals notice.
    if (diff < notice)
        return ReminderItem{ItemPlacement::NewLine,
                            "In " + std::to_string(diff) + " days:", kDaysAhead};
    return std::nullopt;
}

// Row `r`'s reminder by its rule: the notice counted to the rule's next occurrence.
void addRuleReminder(EventList& list, int r, const RepeatRule& rule, QDate today, int notice,
                     bool alertShown, ReminderSink& view)
{
    const QDate next = rule.nextOnOrAfter(today);
    if (!next.isValid())
        return;  // ended
    const int diff = int(today.daysTo(next));
    const auto item = ruleHeading(rule, list.row(r), next, diff, notice);
    if (!item)
        return;
    view.addItem(*item);
    addDescriptionLines(view, list.row(r), next);
    // Only an occurrence that falls today becomes pending, and only while alertShown is false.
    if (diff == 0 && !alertShown)
        list.setPendingFlag(r, kPending);
}

}  // namespace

void addDescriptionLines(ReminderSink& view, const EventRow& row, QDate day)
{
    // These three items and the heading make kItemsPerReminder.
    view.addItem({ItemPlacement::NewLine, " ", kPlain});
    view.addItem({ItemPlacement::SameLine, describedOn(row, day), kPlain});
    view.addItem({ItemPlacement::BreakLine, "", kPlain});
}

// Qt counts Monday 1 to Sunday 7; % 7 turns Sunday into 0, so Sunday gives 1, Monday 2 and
// Saturday 7.
int weekdayNumber(QDate date) { return date.dayOfWeek() % 7 + 1; }

void buildReminders(EventList& list, QDate today, bool alertShown, ReminderSink& view)
{
    view.clearItems();
    // This leading blank is why the guard below lays out only above one item.
    view.addItem({ItemPlacement::NewLine, " ", kPlain});
    // The view is laid out once, after the last item, also when a bad row stops the build.
    struct LayOutOnce {
        ReminderSink& view;
        // Runs on return and while unwinding from an AppError thrown by a row, so the rows already
        // written still get laid out.
        ~LayOutOnce()
        {
            if (view.itemCount() > 1)
                view.layOut();
        }
    } layOutOnce{view};
    for (int r = 0; r < list.scanCount(); ++r) {
        const EventRow& row = list.row(r);
        if (row.isBlank())
            continue;  // left by a removal; nothing to remind
        const int notice = parseNoticeText(row.noticeDays);
        if (const std::optional<RepeatRule> rule = rowRule(row)) {
            addRuleReminder(list, r, *rule, today, notice, alertShown, view);
            continue;
        }
        const DateTextParts parts = classifyDateText(row.dateText);
        int diff = 0;
        if (parts.kind == RecurrenceKind::Weekly) {
            // Stored weekday minus today's: Friday (6) seen on a Wednesday (4) gives 2. A weekday
            // already past this week gives a negative diff and no heading.
            diff = parts.weekday - weekdayNumber(today);
            // Unlike the check below, this ignores alertShown and spares only a row flagged
            // kNotPending.
            if (diff == 0 && row.pendingFlag != kNotPending)
                list.setPendingFlag(r, kPending);
        } else {
            diff = int(today.daysTo(nextOccurrence(parts, today)));
        }
        const auto item = heading(parts, row, diff, notice);
        if (!item)
            continue;
        view.addItem(*item);
        // The description is read as of the occurrence day, today plus diff.
        addDescriptionLines(view, row, today.addDays(diff));
        if (diff == 0 && !alertShown)
            list.setPendingFlag(r, kPending);
    }
}

void addNoRemindersItems(ReminderSink& view)
{
    // Eight blanks push the centred notice down. This path lays out directly, with no guard.
    for (int i = 0; i < 8; ++i)
        view.addItem({ItemPlacement::NewLine, " ", kPlain});
    view.addItem({ItemPlacement::Centred, "No reminders for today.", kPlain});
    view.layOut();
}

}  // namespace vorundix
