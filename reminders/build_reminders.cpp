#include "reminders/build_reminders.h"

#include <optional>

#include "events/date_text.h"
#include "platform/app_error.h"

namespace vorundix {

QDate nextOccurrence(const DateTextParts& parts, QDate today)
{
    const int Y = today.year(), M = today.month(), D = today.day();
    const int d = readDatePart(parts.dayText);
    int month = 0;
    int year = 0;
    bool yearFixed = false;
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
    if (!yearFixed) {
        if (parts.yearText != "xx :")
            year = readDatePart(parts.yearText);
        else if (month < M || (month == M && d < D))
            year = Y + 1;
        else
            year = Y;
    }
    const QDate date(year, month, d);
    if (!date.isValid() || year == 0)
        throw dateEncodeError();
    return date;
}

namespace {

// The heading for an event diff days ahead, or none.
std::optional<ReminderItem> heading(const DateTextParts& parts, const EventRow& row, int diff,
                                    int notice)
{
    if (diff < 0 || diff > notice)
        return std::nullopt;
    if (diff == 0)
        return ReminderItem{ItemPlacement::NewLine, "Today:", kToday};
    if (diff == 1)
        return ReminderItem{ItemPlacement::NewLine, "Tomorrow:", kTomorrow};
    const std::string n = std::to_string(diff);
    if (parts.kind != RecurrenceKind::Weekly)
        return ReminderItem{ItemPlacement::NewLine, " In " + n + " days, on " + row.dateText + ":",
                            kDaysAhead};
    if (diff < notice)
        return ReminderItem{ItemPlacement::NewLine, "In " + n + " days:", kDaysAhead};
    return std::nullopt;
}

}  // namespace

void addDescriptionLines(ReminderSink& view, const EventRow& row)
{
    view.addItem({ItemPlacement::NewLine, " ", kPlain});
    view.addItem({ItemPlacement::SameLine, row.description, kPlain});
    view.addItem({ItemPlacement::BreakLine, "", kPlain});
}

int weekdayNumber(QDate date) { return date.dayOfWeek() % 7 + 1; }

void buildReminders(EventList& list, QDate today, bool alertShown, ReminderSink& view)
{
    view.clearItems();
    view.addItem({ItemPlacement::NewLine, " ", kPlain});
    // The view is laid out once, after the last item, also when a bad row stops the build.
    struct LayOutOnce {
        ReminderSink& view;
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
        const DateTextParts parts = classifyDateText(row.dateText);
        int diff = 0;
        if (parts.kind == RecurrenceKind::Weekly) {
            diff = parts.weekday - weekdayNumber(today);
            if (diff == 0 && row.pendingFlag != kNotPending)
                list.setPendingFlag(r, kPending);
        } else {
            diff = int(today.daysTo(nextOccurrence(parts, today)));
        }
        const int notice = parseNoticeText(row.noticeDays);
        const auto item = heading(parts, row, diff, notice);
        if (!item)
            continue;
        view.addItem(*item);
        addDescriptionLines(view, row);
        if (diff == 0 && !alertShown)
            list.setPendingFlag(r, kPending);
    }
}

void addNoRemindersItems(ReminderSink& view)
{
    for (int i = 0; i < 8; ++i)
        view.addItem({ItemPlacement::NewLine, " ", kPlain});
    view.addItem({ItemPlacement::Centred, "No reminders for today.", kPlain});
    view.layOut();
}

}  // namespace vorundix
