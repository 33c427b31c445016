#include "app/events_file_watch.h"

#include <QFileInfo>

#include <utility>

#include "app/change_report.h"
#include "platform/error_guard.h"
#include "ui/app_context.h"

namespace vorundix {

namespace {

constexpr int kSettleMs = 300;
constexpr int kRetryMs = 500;  // a file not whole yet, and a dialog that holds the list

}  // namespace

EventsFileWatch::EventsFileWatch(AppContext& ctx, std::function<bool()> reloadBlocked,
                                 QObject* parent)
    : QObject(parent), m_ctx(ctx), m_reloadBlocked(std::move(reloadBlocked))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_settle, &QTimer::timeout, this, &EventsFileWatch::check);
    connect(&m_retry, &QTimer::timeout, this, &EventsFileWatch::check);
    // Read whole by anyone (a save, a command): the wait for a whole file starts afresh.
    connect(&m_ctx.events, &EventList::wasReset, this, [this] { m_notWholeSince.invalidate(); });
    // The folder too: a file replaced by a rename is a new file, which a watch on the old
    // one does not follow.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle,
            qOverload<>(&QTimer::start));
    watch();
}

void EventsFileWatch::watch()
{
    const QString path = m_ctx.eventsFile.path();
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watcher.directories().contains(folder) && QFileInfo::exists(folder))
        m_watcher.addPath(folder);
    if (!m_watcher.files().contains(path) && QFileInfo::exists(path))
        m_watcher.addPath(path);
}

void EventsFileWatch::check()
{
    watch();
    if (!m_ctx.eventsFile.changedOnDisk()) {
        m_notWholeSince.invalidate();
        return;
    }
    if (m_reloadBlocked()) {
        m_retry.start();
        return;
    }
    guarded(m_ctx.platform, [this] { readAgain(); });
}

bool EventsFileWatch::catchUp()
{
    if (m_ctx.eventsFile.catchUp() != EventsFile::Reading::NotWhole)
        return true;
    if (!m_retry.isActive() && !m_settle.isActive())
        m_retry.start();
    return false;
}

void EventsFileWatch::readAgain()
{
    if (m_ctx.eventsFile.catchUp() != EventsFile::Reading::NotWhole) {
        m_notWholeSince.invalidate();
        // what was changed here while the file could not be read goes in now
        if (m_ctx.eventsFile.hasUnsavedChanges())
            m_ctx.eventsFile.save();
        return;
    }
    if (!m_notWholeSince.isValid())
        m_notWholeSince.start();
    if (m_notWholeSince.hasExpired(m_giveUpMs))
        return giveUp();
    m_retry.start();
}

void EventsFileWatch::giveUp()
{
    m_notWholeSince.invalidate();
    m_ctx.eventsFile.giveUpWaiting();
    m_ctx.platform.message(MessageIcon::Warning, QStringLiteral("Warning"),
                           unreadableFileMessage(m_ctx.eventsFile), MessageButtons::Ok);
    if (m_ctx.eventsFile.hasUnsavedChanges())
        m_ctx.eventsFile.save();
}

}  // namespace vorundix
