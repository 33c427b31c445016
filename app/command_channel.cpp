/*
 * Carries commands from a command-line copy to the running copy over a Unix stream socket beside
 * the lock. Each message is a four-byte length followed by a QDataStream body that starts with the
 * protocol number. The server takes connections only from its own user and reads one request per
 * connection. It sends a progress word at once and queues the work to the event loop. A
 * CommandReply, shared by its copies, sends later progress and a single answer, after which the
 * connection closes. The client waits with a timeout that each progress word renews.
 */
#include "app/command_channel.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/instance_lock.h"

namespace vorundix {

namespace {

constexpr quint32 kProtocol = 2;                        // 2: progress before the answer
constexpr quint32 kMaxMessageBytes = 64 * 1024 * 1024;  // a calendar far above any real one
// The length is a quint32 written by QDataStream, big-endian by default.
constexpr int kLengthBytes = 4;

// What a message from the running copy carries.
enum class Reply : quint8 { Progress = 0, Answer = 1 };

// A message on the socket: its length, then the protocol and the fields in a QDataStream.
template <typename Write>
QByteArray message(Write write)
{
    // The body is built first so its size is known. A progress message's body is 4 protocol bytes
    // plus 1 kind byte, so its frame is the length 5 followed by those 5 bytes.
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << kProtocol;
    write(out);
    QByteArray framed;
    QDataStream(&framed, QIODevice::WriteOnly) << quint32(body.size());
    return framed + body;
}

// The body of the first whole message in `bytes`; nothing while it is incomplete. `tooLong`
// says the sender announced more than a message may hold.
std::optional<QByteArray> body(const QByteArray& bytes, bool& tooLong)
{
    if (bytes.size() < kLengthBytes)
        return std::nullopt;
    quint32 length = 0;
    QDataStream(bytes.left(kLengthBytes)) >> length;
    // `tooLong` is known as soon as the length arrives, so an oversized sender can be dropped
    // before its body is buffered.
    tooLong = length > kMaxMessageBytes;
    if (tooLong || bytes.size() < qsizetype(kLengthBytes + length))
        return std::nullopt;
    return bytes.mid(kLengthBytes, length);
}

// Takes the first whole message off the front of `bytes`.
std::optional<QByteArray> takeBody(QByteArray& bytes, bool& tooLong)
{
    std::optional<QByteArray> whole = body(bytes, tooLong);
    // Removing exactly the prefix and body leaves the bytes of any following message for the next
    // call.
    if (whole)
        bytes.remove(0, kLengthBytes + whole->size());
    return whole;
}

// The reader runs even when the protocol differs. The result is true only when the protocol
// matches and the stream read everything without error, so a short or foreign body is refused.
template <typename Read>
bool readBody(const QByteArray& body, Read read)
{
    QDataStream in(body);
    quint32 protocol = 0;
    in >> protocol;
    read(in);
    return protocol == kProtocol && in.status() == QDataStream::Ok;
}

bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    // The path must fit with a terminating zero in the fixed-size `sun_path`. A longer path makes
    // the socket fail rather than be cut short.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    // Zeroing first leaves the byte after the copied name as its terminator.
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return true;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    // EINTR retries. EAGAIN on a non-blocking socket waits up to a second for room and tries
    // again. Any other error or a zero-byte send gives false. MSG_NOSIGNAL keeps a closed peer
    // from raising SIGPIPE.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Whether the process at the other end of `fd` runs as `user`.
bool peerIs(int fd, uid_t user)
{
    // SO_PEERCRED gives the connected peer's credentials; a failed call counts as another user.
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == user;
}

QByteArray progressMessage()
{
    return message([](QDataStream& out) { out << quint8(Reply::Progress); });
}

QByteArray answerMessage(const CommandOutcome& outcome)
{
    return message([&](QDataStream& out) {
        out << quint8(Reply::Answer) << qint32(outcome.exitCode)
            << QByteArray::fromStdString(outcome.output)
            << QByteArray::fromStdString(outcome.error);
    });
}

// The answer, waited for as long as each message comes within `timeoutMs` of the one before.
CommandOutcome awaitAnswer(int fd, int timeoutMs)
{
    const CommandOutcome noAnswer{kExitRefused, {}, kNoAnswerError};
    QByteArray received;
    // The deadline starts over after each progress word, so a long job keeps the client waiting as
    // long as each word comes within `timeoutMs`.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        pollfd p{fd, POLLIN, 0};
        // A poll timeout or error ends the wait with no answer.
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            break;
        char chunk[65536];
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A connection closed before the answer also ends in no answer.
        if (n <= 0)
            break;
        received.append(chunk, n);
        bool tooLong = false;
        // One chunk may carry several messages; each whole one is taken in turn.
        while (const std::optional<QByteArray> reply = takeBody(received, tooLong)) {
            quint8 kind = 0;
            qint32 code = kExitRefused;
            QByteArray output, error;
            const bool read = readBody(*reply, [&](QDataStream& in) {
                in >> kind;
                if (Reply(kind) == Reply::Answer)
                    in >> code >> output >> error;
            });
            // An answer returns at once, and a progress word only renews the deadline. Anything
            // unreadable or of another kind ends the wait.
            if (read && Reply(kind) == Reply::Answer)
                return {code, output.toStdString(), error.toStdString()};
            if (!read || Reply(kind) != Reply::Progress)
                return noAnswer;
            deadline.setRemainingTime(timeoutMs);
        }
        // An announced length over the limit is never waited for.
        if (tooLong)
            break;
    }
    return noAnswer;
}

}  // namespace

QString commandSocketPath(const QString& lockFolder)
{
    // The socket is named after the lock with ".commands" added, in the same folder.
    return QDir(lockFolder)
        .filePath(QString::fromLatin1(InstanceLock::kLockName) + QStringLiteral(".commands"));
}

// What a command hears when the program ends before its work did.
constexpr char kEnding[] = "vorundix: Vorundix is ending; the command did not end\n";

// Shared by every copy of a CommandReply. When the last copy goes unanswered, the destructor still
// answers with a refusal and `kEnding`. The QPointer turns null once the server is destroyed, so a
// reply that outlives it sends nothing.
struct CommandReply::State {
    QPointer<CommandServer> server;
    quint64 connection = 0;
    bool answered = false;

    ~State()
    {
        if (!answered && server)
            server->sendAnswer(connection, {kExitRefused, {}, kEnding});
    }
};

CommandReply::CommandReply(CommandServer* server, quint64 connection)
    : m_state(std::make_shared<State>())
{
    m_state->server = server;
    m_state->connection = connection;
}

void CommandReply::progress() const
{
    // No progress is sent after the answer.
    if (m_state->server && !m_state->answered)
        m_state->server->sendProgress(m_state->connection);
}

void CommandReply::answer(const CommandOutcome& outcome) const
{
    // `exchange` marks the reply answered and yields the old flag, so only the first answer is
    // sent.
    if (std::exchange(m_state->answered, true))
        return;
    if (m_state->server)
        m_state->server->sendAnswer(m_state->connection, outcome);
}

CommandServer::CommandServer(const QString& lockFolder, Handler handler, QObject* parent)
    : QObject(parent), m_path(commandSocketPath(lockFolder)), m_handler(std::move(handler))
{
    m_stillAtWork.setInterval(kProgressEveryMs);
    connect(&m_stillAtWork, &QTimer::timeout, this, &CommandServer::tellStillAtWork);
}

CommandServer::~CommandServer()
{
    // `close` erases each connection, so the loop takes the first entry until none is left. A
    // connection still waiting hears `kEnding` first.
    while (!m_connections.empty()) {
        const auto& [fd, connection] = *m_connections.begin();
        if (connection.awaitingAnswer)
            writeAll(fd, answerMessage({kExitRefused, {}, kEnding}));
        close(fd);
    }
    // The socket file is unlinked only when this server had made it.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

bool CommandServer::listen()
{
    sockaddr_un address;
    if (!socketAddress(m_path, address))
        return false;
    // A non-blocking socket keeps accept from stalling the event loop, and CLOEXEC keeps the
    // descriptor out of child processes.
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return false;
    // The lock is ours, so a socket left there is from a copy that ended without removing it.
    ::unlink(address.sun_path);
    const mode_t mask = ::umask(0077);  // user-only from the moment it exists
    const bool bound = ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::umask(mask);
    // The backlog holds 8 pending connections. On failure `m_fd` goes back to -1, so the
    // destructor neither closes nor unlinks.
    if (!bound || ::listen(m_fd, 8) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    // Incoming connections are announced through the event loop.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CommandServer::accept);
    return true;
}

void CommandServer::accept()
{
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    // A peer running as another user is closed without a word.
    if (!peerIs(fd, ::getuid())) {
        ::close(fd);
        return;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    // Ids only grow, so a late reply to a closed connection cannot reach a new one that reuses its
    // descriptor number.
    m_connections[fd] = {notifier, {}, m_nextId++};
    connect(notifier, &QSocketNotifier::activated, this, [this, fd] { read(fd); });
}

void CommandServer::read(int fd)
{
    Connection& c = m_connections.at(fd);
    char chunk[65536];
    const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
    // EAGAIN or EINTR only waits for the next notification.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0)
        return close(fd);  // gone before its request was whole
    c.received.append(chunk, n);
    bool tooLong = false;
    // `body` rather than `takeBody` is used, since the whole buffer is cleared once the request is
    // read.
    const std::optional<QByteArray> request = body(c.received, tooLong);
    if (tooLong)
        return close(fd);
    if (!request)
        return;  // the rest comes with the next notification
    QStringList arguments;
    QByteArray file;
    // A request that cannot be read, or that carries another protocol, closes the connection with
    // no answer.
    if (!readBody(*request, [&](QDataStream& in) { in >> arguments >> file; }))
        return close(fd);
    c.notifier->setEnabled(false);  // one request a connection
    c.received.clear();
    c.awaitingAnswer = true;
    // This first progress word tells the client its request was taken before any work starts.
    writeAll(fd, progressMessage());  // taken
    // Handled by the event loop once this notification is over, in the order they came.
    QMetaObject::invokeMethod(
        this, [this, id = c.id, arguments, file] { handle(id, arguments, file); },
        Qt::QueuedConnection);
}

void CommandServer::handle(quint64 id, const QStringList& arguments, const QByteArray& file)
{
    // The connection may have closed while the call was queued; then nothing runs.
    if (fdOf(id) < 0)
        return;
    // The timer is restarted for each request and is stopped by `tellStillAtWork` once no
    // connection waits.
    m_stillAtWork.start();
    // The handler answers now or later through the reply. If it drops every copy unanswered, the
    // shared state answers for it.
    m_handler(arguments, file, CommandReply(this, id));
}

// Returns -1 once the connection is gone, which turns later progress and answers into nothing.
int CommandServer::fdOf(quint64 id) const
{
    for (const auto& [fd, connection] : m_connections) {
        if (connection.id == id)
            return fd;
    }
    return -1;
}

void CommandServer::sendProgress(quint64 id)
{
    if (const int fd = fdOf(id); fd >= 0)
        writeAll(fd, progressMessage());
}

void CommandServer::sendAnswer(quint64 id, const CommandOutcome& outcome)
{
    const int fd = fdOf(id);
    if (fd < 0)
        return;
    // Answering ends the connection: one request and one answer each.
    writeAll(fd, answerMessage(outcome));
    close(fd);
}

void CommandServer::tellStillAtWork()
{
    bool waiting = false;
    for (const auto& [fd, connection] : m_connections) {
        if (connection.awaitingAnswer) {
            writeAll(fd, progressMessage());
            waiting = true;
        }
    }
    if (!waiting)
        m_stillAtWork.stop();
}

void CommandServer::close(int fd)
{
    const auto it = m_connections.find(fd);
    if (it == m_connections.end())
        return;
    // The notifier is disabled at once and deleted later, since this can run inside its own
    // `activated` signal.
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
    m_connections.erase(it);
    ::close(fd);
}

namespace {

// A connection to the running copy's socket in `folder`; -1 where none of ours listens.
int connectToRunningCopy(const QString& folder, uid_t serverUser)
{
    sockaddr_un address;
    // A folder others could change is never tried.
    if (!isPrivateFolder(folder) || !socketAddress(commandSocketPath(folder), address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The server's user is checked after connecting and before anything is sent.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        !peerIs(fd, serverUser)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<CommandOutcome> askRunningCopy(const QStringList& lockFolders,
                                             const QStringList& arguments, const QByteArray& file,
                                             int answerTimeoutMs, uid_t serverUser)
{
    // Folders are tried in order. The first that connects gets the request, and its outcome is
    // returned even when it is no answer.
    for (const QString& folder : lockFolders) {
        const int fd = connectToRunningCopy(folder, serverUser);
        if (fd < 0)
            continue;
        CommandOutcome outcome{kExitRefused, {}, kNoAnswerError};
        // If the request cannot be sent, the outcome stays a refusal with `kNoAnswerError`.
        if (writeAll(fd, message([&](QDataStream& out) { out << arguments << file; })))
            outcome = awaitAnswer(fd, answerTimeoutMs);
        ::close(fd);
        return outcome;
    }
    // No value means no running copy was reached at any folder.
    return std::nullopt;
}

bool runningCopyListens(const QStringList& lockFolders, uid_t serverUser)
{
    for (const QString& folder : lockFolders) {
        const int fd = connectToRunningCopy(folder, serverUser);
        if (fd >= 0) {
            ::close(fd);  // a connection that sends nothing is dropped by the copy
            return true;
        }
    }
    return false;
}

}  // namespace vorundix
