#include "platform/deferred_sound.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <utility>

namespace vorundix {

namespace {

// Runs `then` once the program next paints something, or after `latest`: loading libraries on
// the other core still slows the thread that paints, and the window that asked for the sound
// comes first.
class NextPaintWatch : public QObject {
public:
    NextPaintWatch(QObject& parent, std::function<void()> then, std::chrono::milliseconds latest)
        : QObject(&parent), m_then(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(latest, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { run(); });  // once this paint is done
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        if (!m_then)
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        std::exchange(m_then, nullptr)();
        deleteLater();
    }

    std::function<void()> m_then;
};

}  // namespace

DeferredSound::DeferredSound(std::function<PlayerMaker()> find)
    : m_find(std::move(find)), m_receiver(std::make_unique<QObject>())
{}

DeferredSound::~DeferredSound() = default;

void DeferredSound::play(const QString& file)
{
    if (m_player)
        m_player->stop();
    m_waiting = file;
    if (file.isEmpty())
        return;
    if (m_player) {
        m_player->play(file);  // a file it cannot decode stays silent
        m_waiting.clear();
        return;
    }
    startFinding();
}

void DeferredSound::startFinding()
{
    if (m_finding)
        return;
    m_finding = true;
    new NextPaintWatch(*m_receiver, [this] { startFinder(); }, kLatestStart);
}

void DeferredSound::startFinder()
{
    m_finder = std::jthread([this, receiver = m_receiver.get()] {
        PlayerMaker make = m_find();
        // dropped with the receiver when this output has gone meanwhile
        QMetaObject::invokeMethod(receiver, [this, make] { found(make); }, Qt::QueuedConnection);
    });
}

void DeferredSound::found(const PlayerMaker& make)
{
    m_finding = false;  // none found: the next sound looks again
    if (make)
        m_player = make();
    if (m_player && !m_waiting.isEmpty())
        m_player->play(m_waiting);
    m_waiting.clear();
}

}  // namespace vorundix
