/*
 * afterNextPaint creates a helper that filters the watched object's events and also starts a
 * fallback timer; whichever comes first runs the callback once and deletes the helper. The helper
 * is a child of `owner`, so when the owner is destroyed the helper, its timers and the callback go
 * with it.
 */
#include "platform/after_next_paint.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace vorundix {

namespace {

class NextPaintWatch : public QObject {
public:
    NextPaintWatch(QObject& watched, QObject& owner, std::function<void()> then,
                   std::chrono::milliseconds latest)
        : QObject(&owner), m_watched(&watched), m_then(std::move(then))
    {
        watched.installEventFilter(this);
        // The timer is tied to the helper, so it is dropped if the helper is deleted first.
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
        // A later paint or the fallback timer finds m_then empty and does nothing.
        if (!m_then)
            return;
        if (m_watched)
            m_watched->removeEventFilter(this);
        // The callback is taken out before it runs, so any re-entry finds nothing left to run.
        const std::function<void()> then = std::exchange(m_then, nullptr);
        deleteLater();
        then();
    }

    // A QPointer, because the watched object may be destroyed before the owner.
    QPointer<QObject> m_watched;
    std::function<void()> m_then;
};

}  // namespace

void afterNextPaint(QObject& watched, std::function<void()> then, std::chrono::milliseconds latest,
                    QObject* owner)
{
    new NextPaintWatch(watched, owner ? *owner : watched, std::move(then), latest);
}

}  // namespace vorundix
