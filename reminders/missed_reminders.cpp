#include "reminders/missed_reminders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "events/date_text.h"
#include "events/ini_file.h"
#include "events/row_repeat.h"
#include "platform/regular_file.h"
#include "reminders/build_reminders.h"
#include "events/whole_file.h"

namespace vorundix {

namespace {

// The day on which a row falls in `year` and `month`, if it falls in that month at all.
std::optional<QDate> dayIn(const DateTextParts& parts, int year, int month)
{
    const int day = readDatePart(parts.dayText);
    switch (parts.kind) {
    case RecurrenceKind::Once:
        if (readDatePart(parts.yearText) != year || readDatePart(parts.monthText) != month)
            return std::nullopt;
        break;
    case RecurrenceKind::Monthly:
        if (day > 28)
            return std::nullopt;  // never held monthly
        break;
    case RecurrenceKind::Yearly:
        if (readDatePart(parts.monthText) != month)
            return std::nullopt;
        break;
    case RecurrenceKind::Weekly: return std::nullopt;
    }
    const QDate date(year, month, day);  // 29 February only in leap years
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Months since the start of the era, so that a span of months is one subtraction.
std::int64_t monthNumber(QDate date) { return std::int64_t(date.year()) * 12 + date.month(); }

// Leap years from year 1 to `year`.
std::int64_t leapYearsUpTo(int year) { return year / 4 - year / 100 + year / 400; }

// How often a row falls from `from` to `to`, both included: counted, not walked, so that a
// gap of years costs no more than one of days.
std::int64_t occurrencesBetween(const DateTextParts& parts, QDate from, QDate to)
{
    const int day = readDatePart(parts.dayText);
    switch (parts.kind) {
    case RecurrenceKind::Once: {
        const QDate date(readDatePart(parts.yearText), readDatePart(parts.monthText), day);
        return date.isValid() && date >= from && date <= to ? 1 : 0;
    }
    case RecurrenceKind::Monthly:
        if (day < 1 || day > 28)
            return 0;
        return std::max<std::int64_t>(0, monthNumber(to) - monthNumber(from) + 1 -
                                             (from.day() > day) - (to.day() < day));
    case RecurrenceKind::Yearly: {
        const int month = readDatePart(parts.monthText);
        if (!QDate(2000, month, day).isValid())  // a leap year: 29 February counts
            return 0;
        const bool leapDay = month == 2 && day == 29;
        std::int64_t years = leapDay ? leapYearsUpTo(to.year()) - leapYearsUpTo(from.year() - 1)
                                     : to.year() - from.year() + 1;
        const QDate firstYears(from.year(), month, day), lastYears(to.year(), month, day);
        years -= firstYears.isValid() && firstYears < from;
        years -= lastYears.isValid() && lastYears > to;
        return std::max<std::int64_t>(0, years);
    }
    case RecurrenceKind::Weekly: return 0;
    }
    return 0;
}

}  // namespace

LastReminderDay::LastReminderDay(const QString& stateDirectory, const QString& eventsPath)
{
    if (stateDirectory.isEmpty())
        return;
    const QByteArray key = QCryptographicHash::hash(
        QFileInfo(eventsPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    m_path = QDir(stateDirectory)
                 .filePath(QStringLiteral("last-day-") + QString::fromLatin1(key.toHex().left(16)));
}

std::optional<QDate> LastReminderDay::read() const
{
    QFile file;
    if (m_path.isEmpty() || !RegularFile(m_path).handTo(file))
        return std::nullopt;
    const QDate day =
        QDate::fromString(QString::fromLatin1(file.readLine(32).trimmed()), Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

void LastReminderDay::write(QDate day) const
{
    if (m_path.isEmpty() || !QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return;
    try {
        writeWholeFile(m_path, day.toString(Qt::ISODate).toLatin1() + '\n');
    } catch (const std::exception&) {
        // best effort: the day is only needed for the next catch-up
    }
}

std::vector<MissedOccurrence> missedOccurrences(const EventList& list, QDate lastDay, QDate today)
{
    const QDate first = std::max(lastDay.addDays(1), today.addDays(-kMissedDaysLimit));
    std::vector<MissedOccurrence> missed;
    if (first >= today)
        return missed;
    const bool beyondLimit = lastDay.addDays(1) < first;
    std::int64_t unlisted = 0;
    for (int r = 0; r < list.scanCount(); ++r) {
        const EventRow& row = list.row(r);
        if (row.isBlank())
            continue;
        const std::optional<RepeatRule> rule = rowRule(row);
        if (rule && rule->kind() != RepeatRule::Kind::Weekly) {  // weekly ones as weekly rows
            if (beyondLimit)
                unlisted += rule->countBetween(lastDay.addDays(1), first.addDays(-1));
            for (const QDate day : rule->occurrences(first, today.addDays(-1)))
                missed.push_back({day, r});
            continue;
        }
        if (rule)
            continue;
        try {
            const DateTextParts parts = classifyDateText(row.dateText);
            if (beyondLimit)
                unlisted += occurrencesBetween(parts, lastDay.addDays(1), first.addDays(-1));
            for (QDate month(first.year(), first.month(), 1); month < today;
                 month = month.addMonths(1)) {
                const std::optional<QDate> day = dayIn(parts, month.year(), month.month());
                if (day && *day >= first && *day < today)
                    missed.push_back({*day, r});
            }
        } catch (const std::exception&) {
            // a row that cannot be read is reported where today's reminders are worked out
        }
    }
    std::stable_sort(
        missed.begin(), missed.end(),
        [](const MissedOccurrence& a, const MissedOccurrence& b) { return a.day < b.day; });
    if (unlisted > 0)
        missed.insert(missed.begin(), {first, kUnlisted, unlisted});
    return missed;
}

void addMissedReminders(EventList& list, const std::vector<MissedOccurrence>& missed,
                        char separator, ReminderSink& view)
{
    for (const MissedOccurrence& m : missed) {
        if (m.row == kUnlisted) {
            // plain, not a heading: no event of its own follows it
            view.addItem({ItemPlacement::NewLine,
                          " Missed before " + onceDateText(m.day, separator) + ": " +
                              std::to_string(m.count) + " more",
                          kPlain});
            view.addItem({ItemPlacement::BreakLine, "", kPlain});
            continue;
        }
        view.addItem({ItemPlacement::NewLine, " Missed, on " + onceDateText(m.day, separator) + ":",
                      kMissed});
        addDescriptionLines(view, list.row(m.row), m.day);
        list.setPendingFlag(m.row, kPending);
    }
    if (!missed.empty())
        view.layOut();
}

}  // namespace vorundix
