#include "reminders/reminder_scheduler.h"

#include <QTimeZone>

#include <algorithm>

#include "platform/error_guard.h"
#include "reminders/build_reminders.h"

namespace vorundix {

namespace {

// Milliseconds from now until just after the next midnight of now's own time zone; a day of a
// daylight-saving change is an hour shorter or longer.
uint32_t msToNextMidnight(const QDateTime& now)
{
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0), now.timeZone());
    const qint64 ms = now.msecsTo(midnight) + 500;
    return uint32_t(std::clamp<qint64>(ms, 1000, 25 * 3600 * 1000));
}

}  // namespace

ReminderScheduler::ReminderScheduler(Platform& platform, EventList& events, Settings& settings,
                                     EventsFile& eventsFile, QObject* parent)
    : QObject(parent),
      m_platform(platform),
      m_events(events),
      m_settings(settings),
      m_eventsFile(eventsFile),
      m_cycle(platform, platform.today()),
      m_timers(platform)
{
    const auto guardedCall = [this](void (ReminderScheduler::*handler)()) {
        return [this, handler] { guarded(m_platform, [this, handler] { (this->*handler)(); }); };
    };
    m_clock = &m_timers.add(1000, guardedCall(&ReminderScheduler::TimerEvent1Timer));
    m_check = &m_timers.add(30000, guardedCall(&ReminderScheduler::TimerEvent2Timer));
    m_display = &m_timers.add(kInitialDisplayPeriod, guardedCall(&ReminderScheduler::TimerEvent3Timer));
    m_midnight = &m_timers.add(msToNextMidnight(platform.now()), [this] {
        guarded(m_platform, [this] { noticeDayChange(); });
        armMidnightTimer();
    });
}

void ReminderScheduler::start()
{
    m_clock->setEnabled(true);  // the alert window shows itself right after
    m_check->setEnabled(true);
    m_midnight->setEnabled(true);
    m_timers.start();
    m_cycle.restartCheckCount();
}

std::vector<ReminderItem> ReminderScheduler::workOutReminders()
{
    ReminderList list;
    const bool built = guarded(m_platform, [&] {
        BuildReminders(m_events, m_platform.today(), m_cycle.AlertShown, list);
    });
    if (built && list.itemCount() <= 1)
        addNoRemindersItems(list);
    return std::move(list.items);
}

void ReminderScheduler::alertShown(bool hasItems)
{
    if (hasItems && m_cycle.firstShowing())
        m_platform.playWave(m_settings.AttentionSound);
}

void ReminderScheduler::pendingShown()
{
    startDisplayTimer();
    m_platform.playWave(m_settings.AttentionSound);
}

void ReminderScheduler::answerPending(const std::string& flag)
{
    m_display->setEnabled(false);
    m_cycle.answerPending(m_events, flag);
    m_eventsFile.SaveEventsFile();
}

void ReminderScheduler::pendingClosed() { m_cycle.restartCheckCount(); }

// Coming into view, the labels are brought up to date at once, and with them a day change is
// noticed.
void ReminderScheduler::setClockWanted(bool wanted)
{
    if (!wanted) {
        m_clock->setEnabled(false);
        return;
    }
    if (m_clock->enabled())
        return;  // the labels are current
    m_clock->setEnabled(true);
    guarded(m_platform, [this] { TimerEvent1Timer(); });
}

void ReminderScheduler::TimerEvent1Timer()
{
    emit clockTicked();
    noticeDayChange();
}

void ReminderScheduler::TimerEvent2Timer()
{
    noticeDayChange();  // the wall clock may have moved while the machine slept
    const int row = m_cycle.pendingCheck(m_events, m_settings);
    if (row >= 0)
        emit pendingDue(pendingMemoLines(m_events.row(row)));
}

void ReminderScheduler::TimerEvent3Timer()
{
    m_display->setEnabled(false);
    emit displayPeriodOver();
}

void ReminderScheduler::noticeDayChange()
{
    if (m_cycle.isNewDay(m_platform.today()) && !m_reloadBlocked())
        dayChange();
}

// A program left running reminds on every day, as a start on that day would: flags are saved
// first so that nothing set earlier is lost, the list is read afresh, and the new day's
// reminders are shown with the sound.
void ReminderScheduler::dayChange()
{
    m_cycle.ReminderDate = m_platform.today();  // once per day, even if a step fails
    armMidnightTimer();
    m_eventsFile.SaveEventsFile();
    m_eventsFile.LoadEventsFile();
    m_cycle.AlertShown = false;
    emit newDay(m_cycle.ReminderDate);
}

void ReminderScheduler::armMidnightTimer()
{
    m_midnight->setEnabled(false);
    m_midnight->setPeriod(msToNextMidnight(m_platform.now()));
    m_midnight->setEnabled(true);
}

void ReminderScheduler::startDisplayTimer()
{
    m_display->setPeriod(
        displayPeriod(m_settings.PendingDuration, m_settings.CheckInterval, m_display->period()));
    m_display->setEnabled(true);
}

}  // namespace vorundix
