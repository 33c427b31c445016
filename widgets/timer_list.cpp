/*
 * Runs periodic callbacks off one 100 ms QTimer. Each event keeps its period, the tick at which it
 * last fired, and its enabled and running flags; poll fires those whose period has passed. start
 * counts every period from that moment.
 */
#include "widgets/timer_list.h"

namespace vorundix {

namespace {
constexpr int kResolutionMs = 100;
}

void TimerList::TimerEvent::setEnabled(bool enabled)
{
    // Re-enabling restarts the period, so an event that was off does not fire at the next poll.
    if (enabled && !m_enabled)
        m_lastFired = m_ticks.ticks();
    m_enabled = enabled;
}

TimerList::TimerList(const TickCounter& ticks, QObject* parent) : QObject(parent), m_ticks(ticks)
{
    m_timer.setInterval(kResolutionMs);
    connect(&m_timer, &QTimer::timeout, this, &TimerList::poll);
}

TimerList::TimerEvent& TimerList::add(uint32_t period, std::function<void()> action)
{
    // unique_ptr keeps each event at a fixed address as the vector grows, so the returned
    // reference stays valid.
    m_events.push_back(std::unique_ptr<TimerEvent>(new TimerEvent(m_ticks, period, std::move(action))));
    return *m_events.back();
}

void TimerList::start()
{
    for (auto& event : m_events)
        event->m_lastFired = m_ticks.ticks();
    m_timer.start();
}

void TimerList::poll()
{
    for (auto& event : m_events) {
        TimerEvent& e = *event;
        // A handler that lets other events run (a pending check does) is not entered twice.
        if (!e.m_enabled || e.m_running || uint32_t(m_ticks.ticks() - e.m_lastFired) < e.m_period)
            continue;
        e.m_lastFired = m_ticks.ticks();
        e.m_running = true;
        struct Done {
            bool& running;
            // Clears the running flag even when the action throws.
            ~Done() { running = false; }
        } done{e.m_running};
        e.m_action();
    }
}

}  // namespace vorundix
