/*
 * Runs a callback once, after a widget's next paint or after a timeout, whichever comes first. A
 * watch object, parented to the widget, filters its events, then runs the callback and deletes
 * itself; being the widget's child, it and its timers go with the widget.
 */
#include "widgets/after_next_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vorundix {

namespace {

class NextPaintWatch : public QObject {
public:
    NextPaintWatch(QWidget& widget, std::function<void()> then, std::chrono::milliseconds latest)
        : QObject(&widget), m_then(std::move(then))
    {
        widget.installEventFilter(this);
        QTimer::singleShot(latest, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });  // once this paint is flushed
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        // The paint and the timeout both reach run; the emptied m_then makes the later call do
        // nothing.
        if (!m_then)
            return;
        parent()->removeEventFilter(this);
        const std::function<void()> then = std::exchange(m_then, nullptr);
        deleteLater();
        then();
    }

    std::function<void()> m_then;
};

}  // namespace

void afterNextPaint(QWidget& widget, std::function<void()> then, std::chrono::milliseconds latest)
{
    new NextPaintWatch(widget, std::move(then), latest);
}

}  // namespace vorundix
