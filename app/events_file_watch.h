#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vorundix {

struct AppContext;

// Notices when another program replaces or changes Events.dat while Vorundix runs, and reads
// it again; today's pending marks stay on the rows that are still there. The program's own
// saves change nothing. A reload waits while a modal window is open.
class EventsFileWatch : public QObject {
    Q_OBJECT
public:
    EventsFileWatch(AppContext& ctx, std::function<bool()> reloadBlocked,
                    QObject* parent = nullptr);

    // Reads the file now if another program changed it, before the list is changed and saved;
    // false when that has to wait for an open dialog.
    bool catchUp();

private:
    void watch();
    void check();
    void reload();

    AppContext& m_ctx;
    std::function<bool()> m_reloadBlocked;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;  // a writer may need a moment to finish the file
};

}  // namespace vorundix
