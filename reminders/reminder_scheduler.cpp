#include "reminders/reminder_scheduler.h"

#include <QTimeZone>

#include <algorithm>

#include "events/date_text.h"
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
      m_timers(platform),
      m_lastDayStore(platform.stateDirectory(), eventsFile.path()),
      m_lastDay(m_lastDayStore.read())
{
    const auto guardedCall = [this](void (ReminderScheduler::*handler)()) {
        return [this, handler] { guarded(m_platform, [this, handler] { (this->*handler)(); }); };
    };
    m_clock = &m_timers.add(1000, guardedCall(&ReminderScheduler::onClockTick));
    m_check = &m_timers.add(30000, guardedCall(&ReminderScheduler::checkPending));
    m_display =
        &m_timers.add(kInitialDisplayPeriod, guardedCall(&ReminderScheduler::onDisplayTimeout));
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
    const QDate today = m_platform.today();
    ReminderList list;
    // room for every event being due: a long list is not copied as it grows
    list.items.reserve(size_t(m_events.rowCount()) * kItemsPerReminder);
    const bool built =
        guarded(m_platform, [&] { buildReminders(m_events, today, m_cycle.alertShown(), list); });
    // A day remembered ahead of today (a clock once set years on) counts as today, or the
    // catch-up would stay off until that day.
    const bool rememberedAhead = m_lastDay && *m_lastDay > today;
    if (rememberedAhead)
        m_lastDay = today;
    std::vector<MissedOccurrence> missed;
    if (m_settings.showMissed && m_lastDay)
        missed = missedOccurrences(m_events, *m_lastDay, today);
    if (built && list.itemCount() <= 1 && missed.empty())
        addNoRemindersItems(list);
    addMissedReminders(m_events, missed,
                       rowDateSeparator(m_platform.regionalSettings().dateSeparator), list);
    // The marks reach the file before the day moves on: a program killed in between finds
    // the missed events again at its next start.
    const bool saved = guarded(m_platform, [this] { m_eventsFile.saveIfChanged(); }) &&
                       !m_eventsFile.hasUnsavedChanges();
    if (!m_lastDay || *m_lastDay < today || rememberedAhead) {
        m_lastDay = today;
        if (saved)
            m_lastDayStore.write(today);
    }
    return std::move(list.items);
}

void ReminderScheduler::alertShown(bool hasItems)
{
    if (hasItems && m_cycle.firstShowing())
        m_platform.playWave(m_settings.attentionSound);
}

void ReminderScheduler::pendingShown()
{
    startDisplayTimer();
    m_platform.playWave(m_settings.attentionSound);
}

void ReminderScheduler::answerPending(PendingAnswer answer)
{
    m_display->setEnabled(false);
    m_cycle.answerPending(m_events, answer);
    m_eventsFile.save();
}

void ReminderScheduler::pendingClosed()
{
    m_cycle.restartCheckCount();
    emit pendingEnded();
}

void ReminderScheduler::showPendingRow(int row)
{
    if (row < 0 || row >= m_events.scanCount() || !m_events.row(row).isPending())
        return;
    m_cycle.setPendingRow(row, m_events.row(row));
    emit pendingDue(pendingLines(m_events.row(row), m_cycle.reminderDate()));
}

void ReminderScheduler::snoozePending(uint32_t ms)
{
    const int row = m_cycle.pendingRow();
    answerPending(PendingAnswer::Later);
    if (row >= 0 && row < m_events.scanCount())
        m_snoozes.push_back({m_events.row(row), row, m_platform.ticks(), ms});
}

void ReminderScheduler::discardAllPending()
{
    for (int row = 0; row < m_events.scanCount(); ++row) {
        if (m_events.row(row).isPending())
            m_events.setPendingFlag(row, kNotPending);
    }
    m_snoozes.clear();
    m_eventsFile.save();
}

// A snoozed event whose time has come is shown, found by its place or, should the list have
// changed, by its content; one that is no longer pending is dropped.
bool ReminderScheduler::showDueSnooze()
{
    const uint32_t now = m_platform.ticks();
    const auto due = std::find_if(m_snoozes.begin(), m_snoozes.end(), [now](const Snooze& s) {
        return checkIsDue(now, s.fromTick, s.delay);
    });
    if (due == m_snoozes.end())
        return false;
    const int row =
        m_events.findRow(due->index, [&due](const EventRow& r) { return r == due->row; });
    m_snoozes.erase(due);
    if (row < 0 || !m_events.row(row).isPending())
        return false;
    showPendingRow(row);
    return true;
}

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
    guarded(m_platform, [this] { onClockTick(); });
}

void ReminderScheduler::onClockTick()
{
    emit clockTicked();
    noticeDayChange();
}

void ReminderScheduler::checkPending()
{
    // The wall clock may have moved while the machine slept; the new day's list then has its
    // interval before anything pending covers it.
    if (noticeDayChange() || showDueSnooze())
        return;
    // A snoozed event waits for its own time, however soon the interval comes round.
    const int row = m_cycle.pendingCheck(m_events, m_settings, [this](const EventRow& r) {
        return std::any_of(m_snoozes.begin(), m_snoozes.end(),
                           [&r](const Snooze& s) { return s.row == r; });
    });
    if (row >= 0)
        emit pendingDue(pendingLines(m_events.row(row), m_cycle.reminderDate()));
}

void ReminderScheduler::onDisplayTimeout()
{
    m_display->setEnabled(false);
    emit displayPeriodOver();
}

bool ReminderScheduler::noticeDayChange()
{
    if (!m_cycle.isNewDay(m_platform.today()) || m_reloadBlocked())
        return false;
    dayChange();
    return true;
}

// A program left running reminds on every day, as a start on that day would: the list is saved
// over the file as it is now, so that nothing set earlier is lost, and read afresh; the new
// day's reminders are shown with the sound, and the check interval counts from their showing,
// as at a start.
void ReminderScheduler::dayChange()
{
    const QDate today = m_platform.today();
    m_cycle.setReminderDate(today);  // once per day, even if a step fails
    m_cycle.restartCheckCount();
    armMidnightTimer();
    m_eventsFile.save();
    if (!m_eventsFile.hasUnsavedChanges())
        m_eventsFile.load();  // what was just written, without the blank rows of removals
    m_cycle.resetFirstShowing();
    emit newDay(today);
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
        displayPeriod(m_settings.pendingDuration, m_settings.checkInterval, m_display->period()));
    m_display->setEnabled(true);
}

}  // namespace vorundix
