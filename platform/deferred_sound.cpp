#include "platform/deferred_sound.h"

#include <QCoreApplication>
#include <QObject>

#include "platform/after_next_paint.h"

namespace vorundix {

DeferredSound::DeferredSound(std::function<PlayerMaker()> find)
    : m_find(std::move(find)), m_receiver(std::make_unique<QObject>())
{
}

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
    // Loading libraries on the other core still slows the thread that paints: the window that
    // asked for the sound comes first.
    afterNextPaint(
        *QCoreApplication::instance(), [this] { startFinder(); }, kLatestStart, m_receiver.get());
}

void DeferredSound::startFinder()
{
    m_finder = std::jthread([this, receiver = m_receiver.get()] {
        PlayerMaker make = m_find();
        // dropped with the receiver when this output has gone meanwhile
        QMetaObject::invokeMethod(
            receiver, [this, make] { found(make); }, Qt::QueuedConnection);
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
