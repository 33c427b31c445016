#include "reminders/missed_reminders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "events/date_text.h"
#include "events/ini_file.h"
#include "platform/regular_file.h"
#include "reminders/build_reminders.h"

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
    for (int r = 0; r < list.scanCount(); ++r) {
        const EventRow& row = list.row(r);
        if (row.isBlank())
            continue;
        try {
            const DateTextParts parts = classifyDateText(row.dateText);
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
    return missed;
}

void addMissedReminders(EventList& list, const std::vector<MissedOccurrence>& missed,
                        char separator, ReminderSink& view)
{
    for (const MissedOccurrence& m : missed) {
        view.addItem({ItemPlacement::NewLine, " Missed, on " + onceDateText(m.day, separator) + ":",
                      kMissed});
        addDescriptionLines(view, list.row(m.row));
        list.setPendingFlag(m.row, kPending);
    }
    if (!missed.empty())
        view.layOut();
}

}  // namespace vorundix
