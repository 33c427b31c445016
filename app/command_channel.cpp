#include "app/command_channel.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/instance_lock.h"

namespace vorundix {

namespace {

constexpr quint32 kProtocol = 1;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kAnswerTimeoutMs = 60000;  // an import of a large calendar, with its save
constexpr qint64 kMaxRequestBytes = 64 * 1024 * 1024;  // a calendar far above any real one

struct Request {
    QStringList arguments;
    QByteArray file;
};

enum class Message { Incomplete, Read, Foreign };

// Reads a whole message, however the bytes arrive.
template <typename Read>
Message readMessage(QLocalSocket* socket, Read read)
{
    QDataStream in(socket);
    in.startTransaction();
    quint32 protocol = 0;
    in >> protocol;
    read(in);
    if (!in.commitTransaction())
        return Message::Incomplete;
    return protocol == kProtocol ? Message::Read : Message::Foreign;
}

}  // namespace

QString commandSocketPath(const QString& lockFolder)
{
    return QDir(lockFolder)
        .filePath(QString::fromLatin1(InstanceLock::kLockName) + QStringLiteral(".commands"));
}

CommandServer::CommandServer(const QString& lockFolder, Handler handler, QObject* parent)
    : QObject(parent),
      m_path(commandSocketPath(lockFolder)),
      m_handler(std::move(handler)),
      m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

bool CommandServer::listen()
{
    // The lock is ours, so a socket left there is from a copy that ended without removing it.
    if (!m_server->listen(m_path) &&
        m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(m_path);
        m_server->listen(m_path);
    }
    return m_server->isListening();
}

void CommandServer::answer(QLocalSocket* socket)
{
    if (socket->bytesAvailable() > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    Request request;
    const Message message =
        readMessage(socket, [&](QDataStream& in) { in >> request.arguments >> request.file; });
    if (message == Message::Incomplete)
        return;  // the rest comes with the next readyRead
    if (message == Message::Foreign) {
        socket->abort();
        return;
    }
    const CommandOutcome outcome = m_handler(request.arguments, request.file);
    QDataStream out(socket);
    out << kProtocol << qint32(outcome.exitCode) << QByteArray::fromStdString(outcome.output)
        << QByteArray::fromStdString(outcome.error);
    socket->disconnectFromServer();
}

std::optional<CommandOutcome> askRunningCopy(const QStringList& lockFolders,
                                             const QStringList& arguments, const QByteArray& file)
{
    for (const QString& folder : lockFolders) {
        QLocalSocket socket;
        socket.connectToServer(commandSocketPath(folder));
        if (!socket.waitForConnected(kConnectTimeoutMs))
            continue;
        QDataStream out(&socket);
        out << kProtocol << arguments << file;
        qint32 code = kExitRefused;
        QByteArray output, error;
        const QDeadlineTimer deadline(kAnswerTimeoutMs);
        const auto read = [&](QDataStream& in) { in >> code >> output >> error; };
        Message message = Message::Incomplete;
        while ((message = readMessage(&socket, read)) == Message::Incomplete) {
            if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
                break;
        }
        if (message != Message::Read)
            return CommandOutcome{
                kExitRefused, {}, "vorundix: the running Vorundix did not answer\n"};
        return CommandOutcome{code, output.toStdString(), error.toStdString()};
    }
    return std::nullopt;
}

}  // namespace vorundix
