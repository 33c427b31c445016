#pragma once

#include <QDate>

#include "events/date_text.h"
#include "events/event_list.h"
#include "reminders/reminder_items.h"

namespace vorundix {

// Writes the reminders due as of `today` into `view` and marks today's events pending.
// A hand-edited row that cannot be read stops it with an AppError; what was written for the
// rows before stays.
void buildReminders(EventList& list, QDate today, bool alertShown, ReminderSink& view);

// The lines under a heading: the description as of the occurrence on `day`, then a break line.
void addDescriptionLines(ReminderSink& view, const EventRow& row, QDate day);

// Items one event due takes at most: its heading and the lines under it.
inline constexpr size_t kItemsPerReminder = 4;

// Items shown when nothing is due: eight blank lines and the centred notice.
void addNoRemindersItems(ReminderSink& view);

// The weekday numbering of stored rows: 1 = Sunday .. 7 = Saturday.
int weekdayNumber(QDate date);

// The next date of a Once, Monthly or Yearly row as seen from today (today included; a Once row
// its own date). A part that cannot be read, or a day the month lacks, throws an AppError.
QDate nextOccurrence(const DateTextParts& parts, QDate today);

}  // namespace vorundix
