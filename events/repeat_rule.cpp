/*
 * Parses, builds and evaluates repeat rules held as a small subset of RRULE text. The public
 * builders check their ranges and then pass through anchoredFrom, which moves the start forward to
 * the rule's first day, so the anchor is always an occurrence. parse splits the text into keys,
 * picks a builder by FREQ, BYDAY and BYMONTHDAY, and adds UNTIL through endingOn; text writes the
 * same keys back with the anchor as DTSTART. nextOnOrAfter finds occurrences by arithmetic from
 * the anchor, by day counts for weeks and through inMonth for months, and occurrences,
 * countBetween and hasEndedBy build on it.
 */
#include "events/repeat_rule.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

#include "platform/regional_settings.h"

namespace vorundix {

namespace {

constexpr std::array<std::string_view, 7> kDayCodes = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
constexpr char kDateFormat[] = "yyyyMMdd";
constexpr std::array<std::string_view, 6> kKeys = {"FREQ",       "INTERVAL", "BYDAY",
                                                   "BYMONTHDAY", "UNTIL",    "DTSTART"};

// The whole text must be a decimal integer, with a leading minus allowed as in "-1"; "", "3x" and
// "+2" give nothing.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// "MO" -> 1 .. "SU" -> 7; 0 for anything else.
int weekdayOfCode(std::string_view code)
{
    const auto at = std::find(kDayCodes.begin(), kDayCodes.end(), code);
    return at == kDayCodes.end() ? 0 : int(at - kDayCodes.begin()) + 1;
}

QDate dateOf(std::string_view text)
{
    if (text.size() != 8)
        return {};
    return QDate::fromString(QString::fromLatin1(text.data(), qsizetype(text.size())),
                             QString::fromLatin1(kDateFormat));
}

std::string dateText(QDate date)
{
    return date.toString(QString::fromLatin1(kDateFormat)).toStdString();
}

// "KEY=VALUE;..." with each key once; nothing for anything else.
std::optional<std::map<std::string_view, std::string_view>> fields(std::string_view text)
{
    // Keys and values are views into `text`, good only while it lives. A trailing ';' ends the
    // loop cleanly, while an empty field, as in ";;", has no '=' and fails.
    std::map<std::string_view, std::string_view> result;
    while (!text.empty()) {
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view field = text.substr(0, end);
        const size_t equals = field.find('=');
        if (equals == std::string_view::npos ||
            !result.emplace(field.substr(0, equals), field.substr(equals + 1)).second)
            return std::nullopt;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return result;
}

// A BYDAY value: "FR" (no ordinal, 0), "2TU", "-1FR".
std::optional<std::pair<int, int>> byDay(std::string_view value)
{
    if (value.size() < 2)
        return std::nullopt;
    // The last two characters are the day code and all before them the ordinal: "-1FR" gives (-1,
    // 5).
    const int weekday = weekdayOfCode(value.substr(value.size() - 2));
    const std::string_view ordinalText = value.substr(0, value.size() - 2);
    const std::optional<int> ordinal =
        ordinalText.empty() ? std::optional<int>(0) : number(ordinalText);
    if (weekday == 0 || !ordinal)
        return std::nullopt;
    return std::pair{*ordinal, weekday};
}

bool isWeekday(int weekday) { return weekday >= 1 && weekday <= 7; }

bool isMonthInterval(int interval) { return interval >= 1 && interval <= RepeatRule::kMaxMonths; }

}  // namespace

RepeatRule::RepeatRule(Kind kind, int interval, int weekday, int monthDay, int ordinal)
    : m_kind(kind),
      m_interval(interval),
      m_weekday(weekday),
      m_monthDay(monthDay),
      m_ordinal(ordinal)
{
}

std::optional<RepeatRule> RepeatRule::weekly(int interval, int weekday, QDate from)
{
    if (interval < 1 || interval > kMaxWeeks || !isWeekday(weekday))
        return std::nullopt;
    return RepeatRule(Kind::Weekly, interval, weekday, 0, 0).anchoredFrom(from);
}

std::optional<RepeatRule> RepeatRule::monthlyDay(int interval, int day, QDate from)
{
    if (!isMonthInterval(interval) || day < 1 || day > kLastMonthDay)
        return std::nullopt;
    return RepeatRule(Kind::MonthlyDay, interval, 0, day, 0).anchoredFrom(from);
}

std::optional<RepeatRule> RepeatRule::monthlyWeekday(int interval, int ordinal, int weekday,
                                                     QDate from)
{
    const bool ordinalHeld = ordinal == kLast || (ordinal >= 1 && ordinal <= 4);
    if (!isMonthInterval(interval) || !ordinalHeld || !isWeekday(weekday))
        return std::nullopt;
    return RepeatRule(Kind::MonthlyWeekday, interval, weekday, 0, ordinal).anchoredFrom(from);
}

std::optional<RepeatRule> RepeatRule::monthlyLastDay(int interval, QDate from)
{
    if (!isMonthInterval(interval))
        return std::nullopt;
    return RepeatRule(Kind::MonthlyLastDay, interval, 0, 0, 0).anchoredFrom(from);
}

// The last day the stored form can write: its dates have four-digit years. Nothing is counted
// beyond it, so that month arithmetic stays small.
QDate RepeatRule::lastDay() { return QDate(9999, 12, 31); }

// The first day on or after `from` that is the rule's day; the intervals count from there.
std::optional<RepeatRule> RepeatRule::anchoredFrom(QDate from) const
{
    // Refusing years below 1 keeps inMonth's month index non-negative; the upper bound leaves
    // kMaxMonths of room for months counted past the anchor.
    if (!from.isValid() || from.year() < 1 || from > lastDay().addMonths(-kMaxMonths))
        return std::nullopt;
    RepeatRule rule = *this;
    if (m_kind == Kind::Weekly) {
        // From a Saturday (6) to Friday (5) is (5 - 6 + 7) % 7 = 6 days forward; on the weekday
        // itself it is 0.
        rule.m_anchor = from.addDays((m_weekday - from.dayOfWeek() + 7) % 7);
        return rule;
    }
    rule.m_anchor = QDate(from.year(), from.month(), 1);
    const QDate first = rule.inMonth(0);
    // If this month's occurrence is before `from`, next month's becomes the anchor: one month on
    // whatever the interval, since the anchor is where the counting starts.
    rule.m_anchor = first < from ? rule.inMonth(1) : first;
    return rule;
}

bool RepeatRule::startsLaterThanFrom(QDate day) const
{
    const std::optional<RepeatRule> plain = anchoredFrom(day);
    return plain && m_anchor > plain->anchor();
}

const char* weekdayName(int qtWeekday) { return kDayNames[size_t(qtWeekday % 7)]; }

int qtWeekdayNamed(std::string_view name)
{
    const auto at = std::find(kDayNames.begin(), kDayNames.end(), name);
    // The name's place counts from Sunday = 1, and qtWeekdayOf turns it into Qt's count: "Monday"
    // at place 1 gives 2, then (2 + 5) % 7 + 1 = 1.
    return at == kDayNames.end() ? 0 : qtWeekdayOf(int(at - kDayNames.begin()) + 1);
}

std::optional<RepeatRule> RepeatRule::parse(std::string_view text)
{
    const auto given = fields(text);
    if (!given)
        return std::nullopt;
    const auto field = [&given](std::string_view key) -> std::optional<std::string_view> {
        const auto at = given->find(key);
        return at == given->end() ? std::nullopt : std::optional(at->second);
    };
    // Any key outside kKeys refuses the whole text, so no rule is only half read.
    for (const auto& [key, value] : *given) {
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
            return std::nullopt;
    }
    const QDate start = field("DTSTART") ? dateOf(*field("DTSTART")) : QDate();
    const std::optional<int> interval = field("INTERVAL") ? number(*field("INTERVAL")) : 1;
    if (!start.isValid() || !interval)
        return std::nullopt;
    const auto day = field("BYDAY") ? byDay(*field("BYDAY")) : std::nullopt;
    const auto monthDay = field("BYMONTHDAY") ? number(*field("BYMONTHDAY")) : std::nullopt;
    if ((field("BYDAY") && !day) || (field("BYMONTHDAY") && !monthDay) || (day && monthDay))
        return std::nullopt;

    std::optional<RepeatRule> rule;
    const std::optional<std::string_view> frequency = field("FREQ");
    // WEEKLY takes BYDAY only without an ordinal, falling back to DTSTART's weekday. MONTHLY with
    // BYDAY is an ordinal weekday, and monthlyWeekday refuses an ordinal of 0. BYMONTHDAY=-1 is
    // the last day; otherwise the day is BYMONTHDAY or DTSTART's own day. Any other FREQ leaves no
    // rule.
    if (frequency == "WEEKLY" && !monthDay && (!day || day->first == 0))
        rule = weekly(*interval, day ? day->second : start.dayOfWeek(), start);
    else if (frequency == "MONTHLY" && day)
        rule = monthlyWeekday(*interval, day->first, day->second, start);
    else if (frequency == "MONTHLY" && monthDay == kLast)
        rule = monthlyLastDay(*interval, start);
    else if (frequency == "MONTHLY")
        rule = monthlyDay(*interval, monthDay.value_or(start.day()), start);
    // An UNTIL that is no date, or one before the anchor, makes endingOn give nothing, which
    // refuses the whole text.
    if (!rule || !field("UNTIL"))
        return rule;
    return rule->endingOn(dateOf(*field("UNTIL")));
}

std::optional<RepeatRule> RepeatRule::endingOn(QDate until) const
{
    if (!until.isValid() || until < m_anchor)
        return std::nullopt;
    RepeatRule rule = *this;
    rule.m_until = until;
    return rule;
}

QDate RepeatRule::inMonth(int months) const
{
    // Months are counted on one line: an anchor in March, index 12y + 2, plus 11 gives 12y + 13,
    // that is year y + 1, month 2.
    const int index = m_anchor.year() * 12 + m_anchor.month() - 1 + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int lastDay = QDate(year, month, 1).daysInMonth();
    switch (m_kind) {
    case Kind::MonthlyDay: return QDate(year, month, m_monthDay);
    case Kind::MonthlyLastDay: return QDate(year, month, lastDay);
    case Kind::MonthlyWeekday:
        if (m_ordinal == kLast) {
            const QDate last(year, month, lastDay);
            // Steps back from the month's last day: a last day on a Wednesday (3) with Friday (5)
            // asked goes back (3 - 5 + 7) % 7 = 5 days.
            return last.addDays(-((last.dayOfWeek() - m_weekday + 7) % 7));
        } else {
            const QDate first(year, month, 1);
            // Goes forward from the 1st to the first `weekday`, then ordinal - 1 whole weeks; with
            // the ordinal at most 4 that is at most 27 days on, still within the month.
            return first.addDays((m_weekday - first.dayOfWeek() + 7) % 7 + 7 * (m_ordinal - 1));
        }
    case Kind::Weekly: break;
    }
    return {};
}

QDate RepeatRule::nextOnOrAfter(QDate day) const
{
    if (!day.isValid() || day > lastDay())
        return {};
    QDate next = m_anchor;
    // The days from the anchor are rounded up to whole steps: with interval 2 (step 14) and `day`
    // 15 days after the anchor, (15 + 13) / 14 * 14 = 28.
    if (day > m_anchor && m_kind == Kind::Weekly) {
        const qint64 step = 7 * m_interval;
        next = m_anchor.addDays((m_anchor.daysTo(day) + step - 1) / step * step);
    } else if (day > m_anchor) {
        // With interval 3 and `day` 7 months after the anchor's month, periods is 2 and month 6 is
        // tried; if its occurrence is before `day`, month 9 is taken.
        const int months = (day.year() - m_anchor.year()) * 12 + day.month() - m_anchor.month();
        const int periods = months / m_interval;
        next = inMonth(periods * m_interval);
        if (next < day)
            next = inMonth((periods + 1) * m_interval);
    }
    return m_until && next > *m_until ? QDate() : next;
}

std::vector<QDate> RepeatRule::occurrences(QDate first, QDate last) const
{
    std::vector<QDate> result;
    for (QDate day = nextOnOrAfter(first); day.isValid() && day <= last;
         day = nextOnOrAfter(day.addDays(1)))
        result.push_back(day);
    return result;
}

qint64 RepeatRule::countBetween(QDate first, QDate last) const
{
    const QDate from = nextOnOrAfter(first);
    last = std::min(last, lastDay());
    if (m_until && *m_until < last)
        last = *m_until;
    if (!from.isValid() || !last.isValid() || from > last)
        return 0;
    if (m_kind == Kind::Weekly)
        return from.daysTo(last) / (7 * m_interval) + 1;
    // `from` is an occurrence, so its month and each interval on hold one. With interval 3, `from`
    // in month 0 and `last` in month 6, periods is 2 and covers months 0 and 3; month 6 adds 1
    // only if its occurrence is on or before `last`.
    const int months = (last.year() - from.year()) * 12 + last.month() - from.month();
    const int periods = months / m_interval;
    // the occurrence in the last whole period's month may still come after `last`
    const QDate lastMonth = from.addMonths(periods * m_interval);
    const QDate inLastMonth = nextOnOrAfter(QDate(lastMonth.year(), lastMonth.month(), 1));
    return periods + (inLastMonth.isValid() && inLastMonth <= last ? 1 : 0);
}

std::string RepeatRule::text() const
{
    std::string text = m_kind == Kind::Weekly ? "FREQ=WEEKLY" : "FREQ=MONTHLY";
    if (m_interval > 1)
        text += ";INTERVAL=" + std::to_string(m_interval);
    // Monthly kinds other than MonthlyWeekday keep weekday 0; max with 1 keeps the index in range,
    // though their code goes unused.
    const std::string dayCode(kDayCodes[size_t(std::max(m_weekday, 1) - 1)]);
    switch (m_kind) {
    case Kind::Weekly: text += ";BYDAY=" + dayCode; break;
    case Kind::MonthlyDay: text += ";BYMONTHDAY=" + std::to_string(m_monthDay); break;
    case Kind::MonthlyWeekday: text += ";BYDAY=" + std::to_string(m_ordinal) + dayCode; break;
    case Kind::MonthlyLastDay: text += ";BYMONTHDAY=-1"; break;
    }
    if (m_until)
        text += ";UNTIL=" + dateText(*m_until);
    // DTSTART is the anchor, which is an occurrence, so parse anchors it on the same day again.
    return text + ";DTSTART=" + dateText(m_anchor);
}

}  // namespace vorundix
