#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace vorundix {

// Runs `then` once, at the turn of the event loop after `watched` is next painted (the
// application object: after any window's paint), so that work nobody sees yet waits until what
// they do see is on the screen; or after `latest`, should nothing paint (minimised at once, a
// display that never exposes it). Nothing runs once `owner` (by default `watched`) is gone.
void afterNextPaint(QObject& watched, std::function<void()> then, std::chrono::milliseconds latest,
                    QObject* owner = nullptr);

}  // namespace vorundix
