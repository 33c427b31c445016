#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "events/event_list.h"
#include "reminders/reminder_items.h"

namespace vorundix {

// How far back reminders missed while the program was not running are caught up.
inline constexpr int kMissedDaysLimit = 31;

// The last day whose reminders were worked out for one events file, kept outside it (a start
// writes nothing to the events file) in a state folder, under a name drawn from the events
// file's path, so that two program folders do not share it. An empty folder keeps nothing.
class LastReminderDay {
public:
    LastReminderDay(const QString& stateDirectory, const QString& eventsPath);

    std::optional<QDate> read() const;
    // Best effort: a day that cannot be kept only means no catch-up next time.
    void write(QDate day) const;
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// The row of the occurrences further back than the limit, which are only counted.
inline constexpr int kUnlisted = -1;

// A row's occurrence on `day`; or, with the row kUnlisted, `count` occurrences before `day`.
struct MissedOccurrence {
    QDate day;
    int row;
    std::int64_t count = 1;
    bool operator==(const MissedOccurrence&) const = default;
};

// Every occurrence of a Once, Monthly (days 1 to 28) or Yearly row after `lastDay` and
// before `today`, no further back than the limit; by day, then in list order. Weekly events
// come back within the week and are left out, as are rows that cannot be read. Occurrences
// further back come first, as one kUnlisted count before the first day listed.
std::vector<MissedOccurrence> missedOccurrences(const EventList& list, QDate lastDay, QDate today);

// Each occurrence under " Missed, on " + its date as a Once row writes it + ":", then its
// description; its row becomes pending. The count of unlisted ones goes on a line of its own,
// " Missed before " + the first day listed + ": N more".
void addMissedReminders(EventList& list, const std::vector<MissedOccurrence>& missed,
                        char separator, ReminderSink& view);

}  // namespace vorundix
