/*
 * Keeps timer events for the user-interface thread and drives one single-shot QTimer, which
 * rearm() sets to the earliest due time. Adding an event, changing one, starting the list and
 * every poll() end in rearm(), so the QTimer follows the current state. Nothing fires before
 * start(). poll() runs due handlers and marks each as running, so a nested poll skips it.
 */
#include "platform/timer_list.h"

#include <algorithm>
#include <limits>

namespace vorundix {

void TimerList::TimerEvent::setEnabled(bool enabled)
{
    // Only a disabled-to-enabled change resets the count; enabling twice keeps the first start.
    if (enabled && !m_enabled)
        m_lastFired = m_list.m_ticks.ticks();
    m_enabled = enabled;
    m_list.rearm();
}

void TimerList::TimerEvent::setPeriod(uint32_t period)
{
    // The count is not reset: a period cut below the time already elapsed makes the event due at
    // once, for example a new period of 2000 after 3000 ms.
    m_period = period;
    m_list.rearm();
}

uint32_t TimerList::TimerEvent::dueIn(uint32_t now) const
{
    // Example: last fired at 0xFFFFFF00 and now 0x100 after the wrap gives an elapsed time of
    // 0x200, that is 512 ms.
    const uint32_t elapsed = now - m_lastFired;  // unsigned: right across the tick wrap
    return elapsed >= m_period ? 0 : m_period - elapsed;
}

TimerList::TimerList(const TickCounter& ticks, QObject* parent) : QObject(parent), m_ticks(ticks)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TimerList::poll);
    ticks.driveTimers(
        this, [this] { poll(); }, [this] { return armedInterval(); });
}

TimerList::TimerEvent& TimerList::add(uint32_t period, std::function<void()> action)
{
    // New events start disabled with a last firing of 0; start() or setEnabled(true) sets their
    // count.
    m_events.push_back(
        std::unique_ptr<TimerEvent>(new TimerEvent(*this, period, std::move(action))));
    rearm();
    return *m_events.back();
}

void TimerList::start()
{
    for (auto& event : m_events)
        event->m_lastFired = m_ticks.ticks();
    m_started = true;
    rearm();
}

void TimerList::poll()
{
    if (!m_started)
        return;
    for (auto& event : m_events) {
        TimerEvent& e = *event;
        // A handler that lets other events run (a modal box does) is not entered twice.
        if (!e.m_enabled || e.m_running || e.dueIn(m_ticks.ticks()) > 0)
            continue;
        // The next period counts from the start of this firing, not from the end of its handler.
        e.m_lastFired = m_ticks.ticks();
        e.m_running = true;
        // The guard clears the running mark and rearms even when the handler throws.
        struct Done {
            TimerEvent& event;
            ~Done()
            {
                event.m_running = false;
                event.m_list.rearm();
            }
        } done{e};
        rearm();  // the others go on while this one's handler runs
        e.m_action();
    }
    rearm();
}

int TimerList::armedInterval() const
{
    if (!m_started)
        return -1;
    const uint32_t now = m_ticks.ticks();
    uint32_t earliest = std::numeric_limits<uint32_t>::max();
    bool any = false;
    for (const auto& event : m_events) {
        if (!event->m_enabled || event->m_running)
            continue;
        earliest = std::min(earliest, event->dueIn(now));
        any = true;
    }
    if (!any)
        return -1;
    // Overdue events give 0; a wait longer than an int can hold is cut to INT_MAX milliseconds for
    // QTimer.
    return int(std::min<uint32_t>(earliest, uint32_t(std::numeric_limits<int>::max())));
}

void TimerList::rearm()
{
    const int interval = armedInterval();
    if (interval < 0)
        m_timer.stop();
    else
        m_timer.start(interval);
}

}  // namespace vorundix
