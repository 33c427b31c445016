#include "exchange/icalendar_export.h"

#include <QCryptographicHash>

#include <map>
#include <memory>
#include <optional>

#include <libical/ical.h>

#include "events/date_text.h"
#include "events/repeat_rule.h"
#include "events/row_repeat.h"
#include "exchange/ical_component.h"
#include "exchange/icalendar_names.h"
#include "platform/app_error.h"
#include "reminders/build_reminders.h"

namespace vorundix {

namespace {

struct Occurrence {
    RecurrenceKind kind;
    QDate first;  // the event's first date from today on (Once: its date)
};

std::optional<Occurrence> occurrence(const std::string& dateText, QDate today)
{
    const DateTextParts parts = classifyDateText(dateText);
    if (parts.kind == RecurrenceKind::Weekly) {
        const int ahead = (parts.weekday - weekdayNumber(today) + 7) % 7;
        return Occurrence{parts.kind, today.addDays(ahead)};
    }
    try {
        return Occurrence{parts.kind, nextOccurrence(parts, today)};
    } catch (const AppError&) {
        return std::nullopt;  // a hand-edited date the reminders cannot read either
    }
}

icaltimetype dateOf(QDate date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

icaltimetype utcTimeOf(const QDateTime& moment)
{
    return icaltime_from_timet_with_zone(moment.toSecsSinceEpoch(), 0,
                                         icaltimezone_get_utc_timezone());
}

std::optional<icalrecurrencetype> ruleFor(const Occurrence& o)
{
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    switch (o.kind) {
    case RecurrenceKind::Once: return std::nullopt;
    case RecurrenceKind::Weekly:
        rule.freq = ICAL_WEEKLY_RECURRENCE;
        rule.by_day[0] = short(weekdayNumber(o.first));  // libical also counts from Sunday = 1
        break;
    case RecurrenceKind::Monthly:
        rule.freq = ICAL_MONTHLY_RECURRENCE;
        rule.by_month_day[0] = short(o.first.day());
        break;
    case RecurrenceKind::Yearly:
        rule.freq = ICAL_YEARLY_RECURRENCE;
        rule.by_month[0] = short(o.first.month());
        rule.by_month_day[0] = short(o.first.day());
        break;
    }
    return rule;
}

// What the event starts on and repeats by: the row's own rule from its anchor where it has one.
struct Schedule {
    QDate start;
    std::optional<icalrecurrencetype> rule;
};

// The stored rule text is an RRULE value with its anchor last; the anchor becomes DTSTART.
icalrecurrencetype icalRuleOf(const RepeatRule& rule)
{
    const std::string text = rule.text();
    return icalrecurrencetype_from_string(text.substr(0, text.rfind(";DTSTART=")).c_str());
}

Schedule scheduleOf(const EventRow& row, const Occurrence& o)
{
    if (const std::optional<RepeatRule> rule = rowRule(row))
        return {rule->anchor(), icalRuleOf(*rule)};
    return {o.first, ruleFor(o)};
}

void addX(icalcomponent* event, const char* name, const std::string& value)
{
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(event, p);
}

// Beside the yearly rule, which other calendars read as it is: a first year in 1986 would
// show decades of dates before the row was made, and could not be told from an old start.
void addSince(icalcomponent* event, const EventRow& row)
{
    const std::optional<SinceYear> since = rowSince(row);
    if (!since)
        return;
    addX(event, kSinceProperty, std::to_string(since->year));
    if (since->birthday)
        addX(event, kBirthdayProperty, kTrueValue);
}

icalcomponent* alarmFor(int noticeDays, const std::string& description)
{
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.is_neg = 1;
    trigger.duration.days = unsigned(noticeDays);
    return icalcomponent_vanew(ICAL_VALARM_COMPONENT, icalproperty_new_action(ICAL_ACTION_DISPLAY),
                               icalproperty_new_trigger(trigger),
                               icalproperty_new_description(description.c_str()), nullptr);
}

// Stable for the same row: the identity a calendar server knows it by, else its text and which
// copy of that text it is.
std::string uidFor(const EventRow& row, int copy)
{
    if (!row.syncId.empty())
        return row.syncId;
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromStdString(row.dateText + '\n' + row.description), QCryptographicHash::Sha1);
    return hash.toHex().left(24).toStdString() + "-" + std::to_string(copy) + kUidDomain;
}

icalcomponent* eventFor(const EventRow& row, const Occurrence& o, int copy, const QDateTime& stamp)
{
    const Schedule schedule = scheduleOf(row, o);
    icalcomponent* event =
        icalcomponent_vanew(ICAL_VEVENT_COMPONENT, icalproperty_new_uid(uidFor(row, copy).c_str()),
                            icalproperty_new_dtstamp(utcTimeOf(stamp)),
                            icalproperty_new_summary(row.description.c_str()),
                            icalproperty_new_dtstart(dateOf(schedule.start)), nullptr);
    if (schedule.rule)
        icalcomponent_add_property(event, icalproperty_new_rrule(*schedule.rule));
    addSince(event, row);
    if (const int notice = parseInt32(row.noticeDays).value_or(0); notice > 0)
        icalcomponent_add_component(event, alarmFor(notice, row.description));
    return event;
}

}  // namespace

CalendarExport exportCalendar(const std::vector<EventRow>& rows, QDate today,
                              const QDateTime& stamp)
{
    IcalComponent calendar(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT,
                                               icalproperty_new_version("2.0"),
                                               icalproperty_new_prodid(kProductId), nullptr));
    CalendarExport result;
    std::map<std::string, int> copies;
    for (const EventRow& row : rows) {
        if (row.dateText.empty())
            continue;
        const std::optional<Occurrence> o = occurrence(row.dateText, today);
        if (!o) {
            result.unread.push_back(row.description);
            continue;
        }
        const int copy = ++copies[row.dateText + '\n' + row.description];
        icalcomponent_add_component(calendar.get(), eventFor(row, *o, copy, stamp));
        ++result.written;
    }
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    result.text = QByteArray(text);
    icalmemory_free_buffer(text);
    return result;
}

}  // namespace vorundix
