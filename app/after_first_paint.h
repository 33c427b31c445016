#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace vorundix {

// Runs `then` once, at the turn of the event loop after `window` has first been painted, so
// that work which nobody sees yet waits until the first screen is out; or after `latest`, should
// the window not paint (minimised at once, a display that never exposes it).
void afterFirstPaint(QWidget& window, std::function<void()> then,
                     std::chrono::milliseconds latest);

}  // namespace vorundix
