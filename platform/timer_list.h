#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace vorundix {

// Several timer events on the user-interface thread. A timer event fires one period after its
// previous firing while it is enabled; enabling a disabled event restarts its count, enabling
// an enabled one changes nothing, and a new period does not restart the count. Time comes
// from an injected tick counter, so tests step it. One single-shot system timer is armed for
// the earliest due event only: with nothing due soon, the program sleeps.
class TimerList : public QObject {
    Q_OBJECT
public:
    class TimerEvent {
    public:
        uint32_t period() const { return m_period; }
        bool enabled() const { return m_enabled; }
        void setPeriod(uint32_t period);
        void setEnabled(bool enabled);

    private:
        friend class TimerList;
        TimerEvent(TimerList& list, uint32_t period, std::function<void()> action)
            : m_list(list), m_period(period), m_action(std::move(action))
        {
        }
        uint32_t dueIn(uint32_t now) const;

        TimerList& m_list;
        uint32_t m_period;
        std::function<void()> m_action;
        bool m_enabled = false;
        bool m_running = false;
        uint32_t m_lastFired = 0;
    };

    explicit TimerList(const TickCounter& ticks, QObject* parent = nullptr);

    TimerEvent& add(uint32_t period, std::function<void()> action);
    // Starts the list; the enabled events count from now.
    void start();
    // Fires every event that is due; the system timer calls this, and a stepped tick counter
    // after each step.
    void poll();
    // Milliseconds until the earliest enabled event that is not running falls due; -1 when
    // nothing is armed.
    int armedInterval() const;

private:
    void rearm();

    const TickCounter& m_ticks;
    std::vector<std::unique_ptr<TimerEvent>> m_events;
    QTimer m_timer;
    bool m_started = false;
};

}  // namespace vorundix
