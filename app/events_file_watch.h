#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

#include "events/events_file.h"

namespace vorundix {

struct AppContext;

// Notices when another program replaces or changes Events.dat while Vorundix runs, and reads
// it again with the changes made here kept on top. The program's own saves change nothing. A
// file its writer is still at work on is read again after a pause; one that stays so is
// reported, and the list on screen stays as it was. A reload waits while a modal window is
// open.
class EventsFileWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kGiveUpMs = int(EventsFile::kWholeFilePatience.count());

    EventsFileWatch(AppContext& ctx, std::function<bool()> reloadBlocked,
                    QObject* parent = nullptr);

    // How long a file may stay unreadable before the user is told.
    void setGiveUpAfter(int ms) { m_giveUpMs = ms; }

    // Reads the file now if another program changed it, before the list is changed and saved;
    // false while it cannot be read whole.
    bool catchUp();

private:
    void watch();
    void check();
    void readAgain();
    void giveUp();

    AppContext& m_ctx;
    std::function<bool()> m_reloadBlocked;
    int m_giveUpMs = kGiveUpMs;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;  // a writer may need a moment to finish the file
    QTimer m_retry;   // a file not whole yet is looked at again
    QElapsedTimer m_notWholeSince;
};

}  // namespace vorundix
