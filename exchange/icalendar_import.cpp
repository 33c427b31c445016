/*
 * Turns iCalendar text into event entries a row can hold. readCalendar parses the text with
 * libical and walks each VCALENDAR, whether it is the root or one of several under an XROOT.
 * readComponents passes each VEVENT to entryFor, which refuses overrides, cancelled events and
 * undated events. dateEntry then picks a once, weekly, monthly or yearly entry from the single
 * RRULE, after takeSetPosition has folded BYSETPOS and checkRuleLimits has passed the rule. Every
 * refusal is one sentence, stored in `skipped` with the summary and UID. An accepted entry goes
 * into `events`, with its UID at the same index in `uids`.
 */
#include "exchange/icalendar_import.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>

#include <libical/ical.h>

#include "events/ini_file.h"
#include "events/repeat_rule.h"
#include "events/row_repeat.h"
#include "exchange/ical_component.h"
#include "exchange/icalendar_names.h"
#include "platform/regional_settings.h"
#include "reminders/build_reminders.h"

namespace vorundix {

namespace {

constexpr int kSecondsPerDay = 86400;

// Why an event cannot become a row; empty when it can.
using Reason = std::string;

// libical fills the unused slots of each BY* array with ICAL_RECURRENCE_ARRAY_MAX, so this value
// marks the end of a list.
bool isUnset(short value) { return value == ICAL_RECURRENCE_ARRAY_MAX; }

int countSet(const short* values, int size)
{
    // Counts the set slots before the first unset one or the array's end; BYDAY=TU,FR gives 2, and
    // no BYDAY gives 0.
    int n = 0;
    while (n < size && !isUnset(values[n]))
        ++n;
    return n;
}

std::string describeComponent(icalcomponent_kind kind)
{
    // The sentence becomes the skip reason for anything other than a VEVENT; unlisted kinds use
    // libical's own name for the kind.
    switch (kind) {
    case ICAL_VTODO_COMPONENT: return "it is a to-do, not an event";
    case ICAL_VJOURNAL_COMPONENT: return "it is a journal entry, not an event";
    case ICAL_VFREEBUSY_COMPONENT: return "it is free/busy time, not an event";
    default: return std::string("it is a ") + icalcomponent_kind_to_string(kind) + ", not an event";
    }
}

std::string oneLine(const char* text)
{
    // simplified() turns runs of whitespace, line breaks included, into single spaces and trims
    // the ends; a missing summary gives an empty string.
    QString s = QString::fromUtf8(text ? text : "").simplified();
    // The text is then cut to IniFile::kMaxValueLength characters.
    return s.left(int(IniFile::kMaxValueLength)).toStdString();
}

// The start's date as the user's clock reads it; an all-day or floating start as written.
QDate localDate(const icaltimetype& t)
{
    // A date-only or floating value has no zone to convert from, so its fields are taken as they
    // stand; a zoned or UTC time goes through epoch seconds to the local QDateTime.
    if (t.is_date || (t.zone == nullptr && !icaltime_is_utc(t)))
        return QDate(t.year, t.month, t.day);
    // A UTC value is converted with libical's UTC zone; any other value uses the zone it carries.
    const icaltimezone* zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : t.zone;
    return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, zone)).date();
}

// Rounds up to whole days: 90000 s is 1.04 days and gives 2. A small negative value such as -3600
// gives 0.
int daysUpTo(int seconds) { return int(std::ceil(double(seconds) / kSecondsPerDay)); }

// An all-day or floating time counts as UTC, as the start it is set against does.
time_t secondsOf(const icaltimetype& t)
{
    return icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
}

// From the start to the end: DTEND, or DURATION, or a day for an all-day start without either
// (libical reads them so).
int lengthOf(icalcomponent* event, const icaltimetype& start)
{
    // For an all-day start with neither DTEND nor DURATION this is 86400.
    return int(secondsOf(icalcomponent_get_dtend(event)) - secondsOf(start));
}

bool relatedToEnd(icalproperty* trigger)
{
    const icalparameter* related =
        icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    // A missing RELATED parameter counts as related to the start.
    return related && icalparameter_get_related(related) == ICAL_RELATED_END;
}

// Days of notice from the first display alarm: the time before the start, in whole days
// rounded up.
int noticeDays(icalcomponent* event, const icaltimetype& start)
{
    // Only the first alarm that has an ACTION of DISPLAY and a TRIGGER is used; audio or email
    // alarms, and every later display alarm, are ignored.
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!action || !trigger || icalproperty_get_action(action) != ICAL_ACTION_DISPLAY)
            continue;
        const icaltriggertype when = icalproperty_get_trigger(trigger);
        int before = 0;
        if (icaltime_is_null_time(when.time)) {
            // A relative trigger is held as a duration with a null time, negative when it is
            // before the anchor, so it is negated: -P1D gives 86400 seconds.
            before = -icaldurationtype_as_int(when.duration);
            // Counted from the end, the event's length is taken off so it counts from the start:
            // -PT1H on a one-day event gives 3600 - 86400 = -82800, so no notice.
            if (relatedToEnd(trigger))
                before -= lengthOf(event, start);
        } else {
            // An absolute trigger gives the seconds between the alarm's moment and the start.
            before = int(icaltime_as_timet(start) - icaltime_as_timet(when.time));
        }
        // An alarm after the start gives 0, and 36 hours before gives 2 days.
        return std::max(0, daysUpTo(before));
    }
    // An event without a usable display alarm gets no notice.
    return 0;
}

// "weeks" for a weekly rule.
std::string periods(icalrecurrencetype_frequency freq)
{
    switch (freq) {
    case ICAL_SECONDLY_RECURRENCE: return "seconds";
    case ICAL_MINUTELY_RECURRENCE: return "minutes";
    case ICAL_HOURLY_RECURRENCE: return "hours";
    case ICAL_DAILY_RECURRENCE: return "days";
    case ICAL_WEEKLY_RECURRENCE: return "weeks";
    case ICAL_MONTHLY_RECURRENCE: return "months";
    // Yearly, and any frequency not listed, gives "years".
    default: return "years";
    }
}

// The most periods between two occurrences that a row's rule may have.
int mostInterval(icalrecurrencetype_frequency freq)
{
    // Only weekly and monthly rules may skip periods; every other frequency must have an interval
    // of 1.
    switch (freq) {
    case ICAL_WEEKLY_RECURRENCE: return RepeatRule::kMaxWeeks;
    case ICAL_MONTHLY_RECURRENCE: return RepeatRule::kMaxMonths;
    default: return 1;
    }
}

Reason checkRuleLimits(const icalrecurrencetype& rule)
{
    const int most = mostInterval(rule.freq);
    // FREQ=YEARLY;INTERVAL=2 gives "it repeats every 2 years" with no limit clause, because the
    // most is 1.
    if (rule.interval > most) {
        const Reason asked =
            "it repeats every " + std::to_string(rule.interval) + " " + periods(rule.freq);
        if (most == 1)
            return asked;
        return asked + "; a row repeats at most every " + std::to_string(most) + " " +
               periods(rule.freq);
    }
    // COUNT is refused at every frequency.
    if (rule.count > 0)
        return "it repeats a set number of times";
    // UNTIL is kept only for weekly and monthly rules, where keepRule ends the RepeatRule on it.
    if (!icaltime_is_null_time(rule.until) && most == 1)
        return "it repeats only until a date";
    // A BYSETPOS still set here is one takeSetPosition did not fold, so it is refused with the
    // other parts a row cannot express.
    const bool finerParts = !isUnset(rule.by_second[0]) || !isUnset(rule.by_minute[0]) ||
                            !isUnset(rule.by_hour[0]) || !isUnset(rule.by_year_day[0]) ||
                            !isUnset(rule.by_week_no[0]) || !isUnset(rule.by_set_pos[0]);
    if (finerParts)
        return "its rule picks days a row cannot name";
    return {};
}

// Outlook writes "the 2nd Tuesday" and "the last Friday" as one weekday with one position
// (BYDAY=TU;BYSETPOS=2): that is the rule with the position on the weekday. Several weekdays
// with a position pick one of them, which a row cannot.
Reason takeSetPosition(icalrecurrencetype& rule)
{
    // Changes `rule` in place, and only for monthly rules with a set position; every other rule
    // passes through untouched.
    if (isUnset(rule.by_set_pos[0]) || rule.freq != ICAL_MONTHLY_RECURRENCE)
        return {};
    const int days = countSet(rule.by_day, ICAL_BY_DAY_SIZE);
    if (days > 1)
        return "it repeats on one of several weekdays of the month";
    // In these cases BYSETPOS stays set and checkRuleLimits refuses the rule.
    if (days == 0 || countSet(rule.by_set_pos, ICAL_BY_SETPOS_SIZE) > 1 ||
        icalrecurrencetype_day_position(rule.by_day[0]) != 0 || !isUnset(rule.by_month_day[0]))
        return {};  // told by the limits
    const int position = rule.by_set_pos[0];
    const int weekday = icalrecurrencetype_day_day_of_week(rule.by_day[0]);
    // Uses libical's BYDAY encoding of position * 8 + weekday, signed. TU (3) with BYSETPOS=2
    // gives 19, which is 2TU; FR (6) with BYSETPOS=-1 gives -14, which is -1FR.
    rule.by_day[0] = short((position < 0 ? -1 : 1) * (std::abs(position) * 8 + weekday));
    // Marks BYSETPOS empty so checkRuleLimits no longer sees it.
    rule.by_set_pos[0] = ICAL_RECURRENCE_ARRAY_MAX;
    return {};
}

// "2nd", "2nd last".
std::string ordinalWord(int n)
{
    const int a = std::abs(n);
    // 11 to 13 in each hundred take "th": 12 gives "12th", 22 gives "22nd", 113 gives "113th", and
    // -2 gives "2nd last".
    const bool teen = a % 100 >= 11 && a % 100 <= 13;
    const char* suffix = teen          ? "th"
                         : a % 10 == 1 ? "st"
                         : a % 10 == 2 ? "nd"
                         : a % 10 == 3 ? "rd"
                                       : "th";
    return std::to_string(a) + suffix + (n < 0 ? " last" : "");
}

// The intervals count from the start's own week (from Monday, the weeks' default start) or
// month, and a day of that period before the start is left out, as calendar programs do.
template <class Make>
std::optional<RepeatRule> fromStart(QDate start, bool weekly, int interval, Make make)
{
    // dayOfWeek() counts Monday as 1, so this is the Monday of the start's week; a monthly rule
    // uses the 1st of the start's month.
    const QDate period =
        weekly ? start.addDays(1 - start.dayOfWeek()) : QDate(start.year(), start.month(), 1);
    std::optional<RepeatRule> rule = make(period);
    // When the rule made from that period is anchored before the start, it is made again from
    // `interval` weeks or months later. A make that returns nothing is passed on as it is.
    if (rule && rule->anchor() < start)
        rule = make(weekly ? period.addDays(7 * interval) : period.addMonths(interval));
    return rule;
}

// The entry keeps its rule, ended where the event's ends.
Reason keepRule(std::optional<RepeatRule> held, const icalrecurrencetype& rule, EventEntry& e)
{
    // UNTIL is taken as a local date; endingOn can return nothing, which is refused like a rule
    // that could not be made.
    if (held && !icaltime_is_null_time(rule.until))
        held = held->endingOn(localDate(rule.until));
    if (!held)
        return "its rule ends before its first date";
    // The entry keeps the rule in its text form.
    e.repeatRule = held->text();
    return {};
}

Reason weeklyEntry(const icalrecurrencetype& rule, QDate start, EventEntry& e)
{
    // Without BYDAY the weekday is the start's; a single plain BYDAY names it; a numbered one such
    // as 2MO is refused.
    const int days = countSet(rule.by_day, ICAL_BY_DAY_SIZE);
    if (days > 1)
        return "it repeats on several weekdays";
    if (!isUnset(rule.by_month_day[0]) || !isUnset(rule.by_month[0]))
        return "its weekly rule names days of the month";
    int weekday = weekdayNumber(start);  // Sunday = 1, as libical counts
    if (days == 1) {
        if (icalrecurrencetype_day_position(rule.by_day[0]) != 0)
            return "it repeats on a numbered weekday";
        weekday = icalrecurrencetype_day_day_of_week(rule.by_day[0]);
    }
    e.kind = RecurrenceKind::Weekly;
    // kDayNames is indexed from Sunday, following libical's numbering.
    e.weekday = kDayNames[size_t(weekday - 1)];
    return keepRule(fromStart(start, true, rule.interval,
                              [&](QDate from) {
                                  return RepeatRule::weekly(rule.interval, qtWeekdayOf(weekday),
                                                            from);
                              }),
                    rule, e);
}

Reason monthlyWeekdayEntry(const icalrecurrencetype& rule, QDate start, EventEntry& e)
{
    if (countSet(rule.by_day, ICAL_BY_DAY_SIZE) > 1)
        return "it repeats on several weekdays of the month";
    if (!isUnset(rule.by_month_day[0]))
        return "its rule picks days a row cannot name";
    // A position of 0 is a plain weekday: BYDAY=FR alone asks for every Friday, and the message
    // then says "every Friday".
    const int ordinal = icalrecurrencetype_day_position(rule.by_day[0]);
    const int weekday = icalrecurrencetype_day_day_of_week(rule.by_day[0]);
    const std::string name = kDayNames[size_t(weekday - 1)];
    const std::optional<RepeatRule> held = fromStart(start, false, rule.interval, [&](QDate from) {
        return RepeatRule::monthlyWeekday(rule.interval, ordinal, qtWeekdayOf(weekday), from);
    });
    // RepeatRule::monthlyWeekday returning nothing means the position or plain weekday cannot be
    // held; 5FR reads "the 5th Friday".
    if (!held) {
        const std::string asked =
            ordinal == 0 ? "every " + name : "the " + ordinalWord(ordinal) + " " + name;
        return "it repeats on " + asked +
               " of the month; a row can repeat on the 1st to 4th or the last " + name;
    }
    e.kind = RecurrenceKind::Monthly;
    // The row's day is the anchor's day of the month, held to kLastMonthlyDay at most.
    e.day = std::to_string(std::min(held->anchor().day(), kLastMonthlyDay));
    return keepRule(held, rule, e);
}

Reason monthlyEntry(const icalrecurrencetype& rule, QDate start, EventEntry& e)
{
    if (!isUnset(rule.by_month[0]))
        return "it repeats in some months only";
    if (!isUnset(rule.by_day[0]))
        return monthlyWeekdayEntry(rule, start, e);
    const int days = countSet(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    if (days > 1)
        return "it repeats on several days of the month";
    // With no BYMONTHDAY the rule repeats on the start's day of the month.
    const int day = days == 1 ? rule.by_month_day[0] : start.day();
    e.kind = RecurrenceKind::Monthly;
    // A RepeatRule::kLast day is stored as kLastMonthlyDay and kept as a last-day rule.
    if (day == RepeatRule::kLast) {
        e.day = std::to_string(kLastMonthlyDay);
        return keepRule(
            fromStart(start, false, rule.interval,
                      [&](QDate from) { return RepeatRule::monthlyLastDay(rule.interval, from); }),
            rule, e);
    }
    // Any other day counted from the month's end is refused: BYMONTHDAY=-2 reads "the 2nd last
    // day".
    if (day < 1)
        return "it repeats on the " + ordinalWord(day) +
               " day of the month; a row can repeat on the 1st to the 28th or the last day";
    e.day = std::to_string(day);
    // No rule is built here; the entry goes on, with its day as written, to the checks in
    // entryFor.
    if (day > kLastMonthlyDay)  // refused as the manager does
        return {};
    return keepRule(
        fromStart(start, false, rule.interval,
                  [&](QDate from) { return RepeatRule::monthlyDay(rule.interval, day, from); }),
        rule, e);
}

Reason yearlyEntry(const icalrecurrencetype& rule, QDate start, EventEntry& e)
{
    if (!isUnset(rule.by_day[0]))
        return "it repeats on a weekday of the year";
    const int days = countSet(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int months = countSet(rule.by_month, ICAL_BY_MONTH_SIZE);
    // A yearly rule with one BYMONTHDAY and no BYMONTH repeats on that day in every month, so it
    // is read as monthly.
    if (days == 1 && months == 0)  // a day of the month in every month of the year
        return monthlyEntry(rule, start, e);
    if (days > 1 || months > 1)
        return "it repeats on several dates a year";
    // A missing day or month comes from the start; a yearly entry keeps no RepeatRule, only its
    // day and month name.
    const int day = days == 1 ? rule.by_month_day[0] : start.day();
    const int month = months == 1 ? rule.by_month[0] : start.month();
    if (day < 1 || month < 1 || month > 12)
        return "it repeats on a day counted from the month's end";
    e.kind = RecurrenceKind::Yearly;
    e.day = std::to_string(day);
    e.monthName = kMonthNames[size_t(month - 1)];
    return {};
}

Reason onceEntry(QDate start, EventEntry& e)
{
    // The year must lie between kFirstYear and kLastYear, inclusive.
    if (start.year() < kFirstYear || start.year() > kLastYear)
        return "its year is not between " + std::to_string(kFirstYear) + " and " +
               std::to_string(kLastYear);
    e.kind = RecurrenceKind::Once;
    e.day = std::to_string(start.day());
    e.monthName = kMonthNames[size_t(start.month() - 1)];
    e.year = std::to_string(start.year());
    return {};
}

// A rule by days or shorter, every one of them ("every 2 days" is told by the limits):
// "it repeats every day".
Reason repeatsTooOften(const icalrecurrencetype& rule)
{
    const std::string units = periods(rule.freq);
    // Drops the plural "s": "days" becomes "every day". Secondly through daily rules reach here
    // only after the limits passed them with an interval of 1.
    return "it repeats every " + units.substr(0, units.size() - 1);
}

// libical drops a rule it cannot read (INTERVAL=0, BYMONTHDAY=99, ...) and notes it in an
// X-LIC-ERROR: without the rule the event would pass for a single day.
bool hasUnreadableRule(icalcomponent* event)
{
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY)) {
        const char* error = icalproperty_get_xlicerror(p);
        // Any X-LIC-ERROR whose text mentions RRULE counts as a lost rule.
        if (error && std::strstr(error, "RRULE"))
            return true;
    }
    return false;
}

Reason dateEntry(icalcomponent* event, QDate start, EventEntry& e)
{
    if (hasUnreadableRule(event))
        return "its rule cannot be read";
    // RDATE and EXDATE are refused, even when a rule could otherwise be kept.
    if (icalcomponent_count_properties(event, ICAL_RDATE_PROPERTY) > 0 ||
        icalcomponent_count_properties(event, ICAL_EXDATE_PROPERTY) > 0)
        return "it has added or left-out dates";
    const int rules = icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY);
    if (rules > 1)
        return "it has more than one rule";
    if (rules == 0)
        return onceEntry(start, e);
    icalrecurrencetype rule =
        icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY));
    // An all-day start's date-time UNTIL means its date as written: taken in this computer's
    // zone, a "T000000Z" end would lose its last day west of UTC.
    if (icalcomponent_get_dtstart(event).is_date && !icaltime_is_null_time(rule.until) &&
        !rule.until.is_date)
        rule.until = icaltime_from_day_of_year(icaltime_day_of_year(rule.until), rule.until.year);
    // This must run before checkRuleLimits, or a foldable BYSETPOS would be refused as a part a
    // row cannot name.
    if (Reason picked = takeSetPosition(rule); !picked.empty())
        return picked;
    if (Reason limit = checkRuleLimits(rule); !limit.empty())
        return limit;
    switch (rule.freq) {
    case ICAL_WEEKLY_RECURRENCE: return weeklyEntry(rule, start, e);
    case ICAL_MONTHLY_RECURRENCE: return monthlyEntry(rule, start, e);
    case ICAL_YEARLY_RECURRENCE: return yearlyEntry(rule, start, e);
    default: return repeatsTooOften(rule);
    }
}

// The first year the export wrote beside a yearly event; empty where there is none.
std::string sinceOf(icalcomponent* event)
{
    // When a property appears more than once, the last one wins; names are matched ignoring case,
    // and a missing value counts as empty.
    std::string year, birthday;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const QString name = QString::fromUtf8(icalproperty_get_x_name(p));
        const char* value = icalproperty_get_x(p);
        if (name.compare(kSinceProperty, Qt::CaseInsensitive) == 0)
            year = value ? value : "";
        else if (name.compare(kBirthdayProperty, Qt::CaseInsensitive) == 0)
            birthday = value ? value : "";
    }
    std::optional<SinceYear> since = SinceYear::parse(year);
    // A missing or unparsable year gives no since text, and the birthday flag is then not read.
    if (!since)
        return {};
    // The flag is set only when the value equals TRUE, ignoring case.
    since->birthday =
        QString::fromStdString(birthday).compare(kTrueValue, Qt::CaseInsensitive) == 0;
    return since->text();
}

std::string withoutBreaks(std::string text)
{
    for (char& c : text) {
        // Only carriage returns become spaces; line feeds are kept.
        if (c == '\r')
            c = ' ';
    }
    return text;
}

// The entry the Events Manager would have been given, or why there is none; `askedNotice`
// is what the alarm asked for, before it is held to what the row may have.
Reason entryFor(icalcomponent* event, EventEntry& e, int& askedNotice)
{
    // The checks run in order and the first reason wins: override, cancelled, no start, bad date,
    // then the rule.
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
        return "it changes one occurrence of another event";
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return "it was cancelled";
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start))
        return "it has no start date";
    // An invalid time is never converted, and the invalid QDate is refused just below.
    const QDate date = icaltime_is_valid_time(start) ? localDate(start) : QDate();
    if (!date.isValid())
        return "its start date is not a real date";
    if (Reason why = dateEntry(event, date, e); !why.empty())
        return why;
    // Only yearly entries read the since year.
    if (e.kind == RecurrenceKind::Yearly)
        e.since = sinceOf(event);
    e.description = oneLine(icalcomponent_get_summary(event));
    if (e.description.empty())
        e.description = kNoDescription;
    // The raw notice is kept in askedNotice; the entry holds it capped at kMaxWeeklyNotice for
    // weekly rows and kMaxNotice for the others.
    const int most = e.kind == RecurrenceKind::Weekly ? kMaxWeeklyNotice : kMaxNotice;
    askedNotice = noticeDays(event, start);
    e.notice = std::to_string(std::min(askedNotice, most));
    // Fault texts from the manager's checks may hold carriage returns, which would break the
    // one-line reason.
    if (const auto fault = checkSelections(e))
        return withoutBreaks(*fault);
    if (const auto fault = checkCalendar(e))
        return withoutBreaks(*fault);
    return {};
}

std::string uidOf(icalcomponent* component)
{
    const char* uid = icalcomponent_get_uid(component);
    return uid ? uid : "";
}

void readComponents(icalcomponent* calendar, CalendarImport& result)
{
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        // Time zones are passed over silently, neither imported nor listed as skipped.
        if (kind == ICAL_VTIMEZONE_COMPONENT)
            continue;
        const std::string summary = oneLine(icalcomponent_get_summary(c));
        if (kind != ICAL_VEVENT_COMPONENT) {
            result.skipped.push_back({summary, describeComponent(kind), uidOf(c)});
            continue;
        }
        EventEntry entry;
        int askedNotice = 0;
        if (Reason why = entryFor(c, entry, askedNotice); !why.empty()) {
            result.skipped.push_back({summary, why, uidOf(c)});
            continue;
        }
        // events.size() before push_back is the new entry's index, so askedNotice lines up with
        // `events`; entry.notice is always a number written by entryFor.
        if (askedNotice > std::stoi(entry.notice))
            result.askedNotice[result.events.size()] = askedNotice;
        result.events.push_back(entry);
        result.uids.push_back(uidOf(c));
    }
}

}  // namespace

CalendarImport readCalendar(const QByteArray& text)
{
    CalendarImport result;
    // Cheap text checks come before parsing: with no END:VCALENDAR the text is not parsed, and
    // `root` stays empty.
    if (!text.contains("BEGIN:VCALENDAR")) {
        result.error = "This is not an iCalendar file: no calendar (BEGIN:VCALENDAR) in it.";
        return result;
    }
    IcalComponent root(text.contains("END:VCALENDAR") ? icalparser_parse_string(text.constData())
                                                      : nullptr);
    // libical returns a VCALENDAR for one calendar and an XROOT for several top-level components;
    // anything else, such as a bare VEVENT, is reported as damaged.
    if (!root || (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT &&
                  icalcomponent_isa(root.get()) != ICAL_XROOT_COMPONENT)) {
        result.error =
            "This iCalendar file is damaged or cut off: its calendar does not end "
            "(END:VCALENDAR).";
        return result;
    }
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        readComponents(root.get(), result);
        return result;
    }
    // Every VCALENDAR under the XROOT adds to the same result, so their events, uids and skips run
    // on in order.
    for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
         c; c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
        readComponents(c, result);
    return result;
}

}  // namespace vorundix
