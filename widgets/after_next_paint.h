#pragma once

#include <chrono>
#include <functional>

class QWidget;

namespace vorundix {

// Runs `then` once, at the turn of the event loop after `widget` is next painted, so that work
// nobody sees yet waits until what they do see is on the screen; or after `latest`, should the
// widget not paint (minimised at once, a display that never exposes it). Nothing runs once the
// widget is gone.
void afterNextPaint(QWidget& widget, std::function<void()> then, std::chrono::milliseconds latest);

}  // namespace vorundix
