#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

#include <sys/types.h>
#include <unistd.h>

#include "exchange/event_changes.h"

class QSocketNotifier;

namespace vorundix {

// The running copy's door for commands that change events: a Unix socket beside its lock that
// only the user can open (the folder is the user's, the socket 0600, and the peer's user is
// checked). A request is the command's arguments and the bytes of the file it names; the answer
// is what the command prints and its exit code, after a word of progress now and then while the
// work goes on. Plain POSIX with a socket notifier, so that the program needs no network
// library.
class CommandServer : public QObject {
    Q_OBJECT
public:
    // Runs the command; `progress` sends a word of progress to the command line waiting.
    using Handler = std::function<CommandOutcome(
        const QStringList& arguments, const QByteArray& file, const ProgressReport& progress)>;

    CommandServer(const QString& lockFolder, Handler handler, QObject* parent = nullptr);
    ~CommandServer() override;
    // False when the socket could not be made; the program then runs without it.
    bool listen();

private:
    struct Connection {
        QSocketNotifier* notifier;
        QByteArray received;
    };
    void accept();
    void read(int fd);
    void close(int fd);

    QString m_path;
    Handler m_handler;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::map<int, Connection> m_connections;
};

// The socket in a lock folder.
QString commandSocketPath(const QString& lockFolder);

// How long the command line waits for the next word from the running copy, progress or the
// answer, before it gives up: the longest step that reports nothing (reading a large calendar,
// saving the whole list) fits in it.
inline constexpr int kAnswerTimeoutMs = 60000;

// Hands the command to the running copy; nothing when none answers at any of `lockFolders`.
// Only a folder no one else can change is tried, and nothing is sent to a socket whose server
// is not run by `serverUser`: another user could have made the folder or the socket first.
std::optional<CommandOutcome> askRunningCopy(const QStringList& lockFolders,
                                             const QStringList& arguments, const QByteArray& file,
                                             int answerTimeoutMs = kAnswerTimeoutMs,
                                             uid_t serverUser = ::getuid());

// Whether a running copy listens at any of `lockFolders`: it holds the lock for good, while a
// command that works on the list alone lets it go when done.
bool runningCopyListens(const QStringList& lockFolders, uid_t serverUser = ::getuid());

}  // namespace vorundix
