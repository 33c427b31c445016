#include "app/events_file_watch.h"

#include <QFileInfo>

#include <set>
#include <string>
#include <utility>

#include "platform/error_guard.h"
#include "ui/app_context.h"

namespace vorundix {

namespace {

constexpr int kSettleMs = 300;
constexpr int kBlockedRetryMs = 2000;

using RowKey = std::pair<std::string, std::string>;  // date text, description

std::set<RowKey> pendingRows(const EventList& list)
{
    std::set<RowKey> keys;
    for (int r = 0; r < list.scanCount(); ++r) {
        if (list.row(r).isPending())
            keys.insert({list.row(r).dateText, list.row(r).description});
    }
    return keys;
}

}  // namespace

EventsFileWatch::EventsFileWatch(AppContext& ctx, std::function<bool()> reloadBlocked,
                                 QObject* parent)
    : QObject(parent), m_ctx(ctx), m_reloadBlocked(std::move(reloadBlocked))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &EventsFileWatch::check);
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
    if (!m_ctx.eventsFile.changedOnDisk())
        return;
    if (m_reloadBlocked()) {
        QTimer::singleShot(kBlockedRetryMs, this, &EventsFileWatch::check);
        return;
    }
    guarded(m_ctx.platform, [this] { reload(); });
}

bool EventsFileWatch::catchUp()
{
    if (!m_ctx.eventsFile.changedOnDisk())
        return true;
    if (m_reloadBlocked())
        return false;
    reload();
    return true;
}

void EventsFileWatch::reload()
{
    const std::set<RowKey> pending = pendingRows(m_ctx.events);
    m_ctx.eventsFile.load();
    for (int r = 0; r < m_ctx.events.scanCount(); ++r) {
        const EventRow& row = m_ctx.events.row(r);
        if (!row.isPending() && pending.count({row.dateText, row.description}))
            m_ctx.events.setPendingFlag(r, kPending);
    }
}

}  // namespace vorundix
