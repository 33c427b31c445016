#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <functional>

namespace vorundix {

// A wait for something another program is finishing: each call pauses a moment and says
// whether to look again, until `patience` has passed since the wait was made.
inline std::function<bool()> waitWithin(
    std::chrono::milliseconds patience,
    std::chrono::milliseconds pause = std::chrono::milliseconds(100))
{
    return [deadline = QDeadlineTimer(patience), pause] {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(
            ulong(std::min(pause, std::chrono::milliseconds(deadline.remainingTime())).count()));
        return true;
    };
}

}  // namespace vorundix
