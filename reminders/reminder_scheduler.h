#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/event_list.h"
#include "events/events_file.h"
#include "events/settings.h"
#include "platform/platform.h"
#include "platform/timer_list.h"
#include "reminders/missed_reminders.h"
#include "reminders/reminder_cycle.h"
#include "reminders/reminder_items.h"

namespace vorundix {

// The program's heart, without a window: the timers, the pending check, the display period of
// the still-pending window and the day change. It tells the windows what to show through its
// signals; the windows tell it what the user did.
class ReminderScheduler : public QObject {
    Q_OBJECT
public:
    // The check interval counts from now; today is the day the reminders belong to.
    ReminderScheduler(Platform& platform, EventList& events, Settings& settings,
                      EventsFile& eventsFile, QObject* parent = nullptr);

    // Starts the clock, the pending check and the midnight timer; the interval counts anew.
    void start();
    // Today's reminders, with today's events marked pending, then what fell on the days since
    // the last day worked out (marked pending too); "No reminders for today." when nothing is
    // due. An error is shown and ends today's list where it stopped. Today is remembered.
    std::vector<ReminderItem> workOutReminders();

    // The alert window came into view: the first showing with reminders plays the sound.
    void alertShown(bool hasItems);
    // The still-pending window came into view: its display period starts, the sound plays.
    void pendingShown();
    // The user's answer to the event on screen; saved at once.
    void answerPending(PendingAnswer answer);
    // The still-pending window closed, whichever way: the next check is one interval away.
    void pendingClosed();
    // Shows a pending row in the still-pending window as the pending check would.
    void showPendingRow(int row);
    // Keeps the event on screen pending, as "Remind me Later" does, and shows it again at the
    // first check `ms` from now, whatever the check interval. Kept in memory only.
    void snoozePending(uint32_t ms);
    // Every pending row becomes not pending, with one save.
    void discardAllPending();

    // The one-second clock runs only while someone reads it; starting, it ticks at once.
    void setClockWanted(bool wanted);
    // While this says so (a dialog holds a row), the day change waits.
    void setReloadBlocked(std::function<bool()> blocked) { m_reloadBlocked = std::move(blocked); }

signals:
    void clockTicked();
    // A new day began while the program ran: its reminders are worked out and shown anew.
    void newDay(QDate day);
    // A pending event is due: the still-pending window shows these lines.
    void pendingDue(const QStringList& lines);
    // The display period ran out: the still-pending window closes.
    void displayPeriodOver();
    // The still-pending window closed, whichever way.
    void pendingEnded();

private:
    struct Snooze {
        EventRow row;  // the row as it was, found again should the list change
        int index;
        uint32_t fromTick, delay;
    };
    // The one-second clock of the date labels.
    void onClockTick();
    // Every 30 seconds: a due snooze, or once the check interval has passed, a pending event.
    void checkPending();
    // The still-pending window's display period ran out.
    void onDisplayTimeout();
    bool showDueSnooze();
    // True when a new day began and its reminders were announced.
    bool noticeDayChange();
    void dayChange();
    void armMidnightTimer();
    void startDisplayTimer();

    Platform& m_platform;
    EventList& m_events;
    Settings& m_settings;
    EventsFile& m_eventsFile;
    ReminderCycle m_cycle;
    TimerList m_timers;
    TimerList::TimerEvent* m_clock;
    TimerList::TimerEvent* m_check;
    TimerList::TimerEvent* m_display;
    TimerList::TimerEvent* m_midnight;  // wakes the program at midnight, unwatched
    std::function<bool()> m_reloadBlocked = [] { return false; };
    LastReminderDay m_lastDayStore;
    std::optional<QDate> m_lastDay;  // the last day whose reminders were worked out
    std::vector<Snooze> m_snoozes;
};

}  // namespace vorundix
