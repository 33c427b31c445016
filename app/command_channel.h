#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <sys/types.h>
#include <unistd.h>

#include "exchange/event_changes.h"

class QSocketNotifier;

namespace vorundix {

class CommandServer;

// The way back to one command waiting on the socket: words of progress, then its answer, once.
// Copies share it. One dropped unanswered (the work it waited for went with the program's
// end) answers so; one that outlives the server or its connection is dropped.
class CommandReply {
public:
    CommandReply(CommandServer* server, quint64 connection);

    void progress() const;
    void answer(const CommandOutcome& outcome) const;
    ProgressReport progressReport() const
    {
        return [*this] { progress(); };
    }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The running copy's door for commands that change events: a Unix socket beside its lock that
// only the user can open (the folder is the user's, the socket 0600, and the peer's user is
// checked). A request is the command's arguments and the bytes of the file it names; the answer
// is what the command prints and its exit code, after a word of progress now and then while the
// work goes on. Each request is handed to the handler from the event loop, never from inside a
// handler or a window's loop, and answered whenever its work ends: a modal window or a long sync
// holds no other command. Plain POSIX with a socket notifier, so that the program needs no
// network library.
class CommandServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandServer)
public:
    // Starts the command; it is answered through `reply`, now or later.
    using Handler = std::function<void(const QStringList& arguments, const QByteArray& file,
                                       const CommandReply& reply)>;
    // How often a command still at work is told so.
    static constexpr int kProgressEveryMs = 10'000;

    CommandServer(const QString& lockFolder, Handler handler, QObject* parent = nullptr);
    ~CommandServer() override;
    // False when the socket could not be made; the program then runs without it.
    bool listen();

private:
    friend class CommandReply;
    struct Connection {
        QSocketNotifier* notifier;
        QByteArray received;
        quint64 id;
        bool awaitingAnswer = false;
    };
    void accept();
    void read(int fd);
    void handle(quint64 id, const QStringList& arguments, const QByteArray& file);
    void close(int fd);
    int fdOf(quint64 id) const;
    void sendProgress(quint64 id);
    void sendAnswer(quint64 id, const CommandOutcome& outcome);
    void tellStillAtWork();

    QString m_path;
    Handler m_handler;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::map<int, Connection> m_connections;
    quint64 m_nextId = 1;
    QTimer m_stillAtWork;
};

// The socket in a lock folder.
QString commandSocketPath(const QString& lockFolder);

// How long the command line waits for the next word from the running copy, progress or the
// answer, before it gives up: the longest step that reports nothing (reading a large calendar,
// saving the whole list) fits in it.
inline constexpr int kAnswerTimeoutMs = 60000;

// What a command hears when the running copy took it and then said nothing more.
inline constexpr char kNoAnswerError[] = "vorundix: the running Vorundix did not answer\n";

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
