#include "tests/support/caldav_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace vorundix::test {

namespace {

constexpr int kStartWithinMs = 10'000;
constexpr int kPollMs = 20;
constexpr int kStopWithinMs = 5'000;
const QString kHost = QStringLiteral("127.0.0.1");
const QString kLoginFront = QStringLiteral(VORUNDIX_DAV_LOGIN_FRONT);
const QString kPython = QStringLiteral(VORUNDIX_SYSTEM_PYTHON);

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A port nothing listens on now; the server takes it right after.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(kPollMs);
}

// Empty once `process` answers on `port`; otherwise why it does not.
QString startListening(QProcess& process, const QString& what, const QString& program,
                       const QStringList& arguments, quint16 port)
{
    process.start(program, arguments);
    if (!process.waitForStarted())
        return process.errorString();
    const QDeadlineTimer deadline(kStartWithinMs);
    while (!answers(port)) {
        // Waiting for the end of a server that failed doubles as the pause between tries.
        if (process.waitForFinished(kPollMs) || deadline.hasExpired()) {
            return QStringLiteral("%1 did not answer: %2")
                .arg(what, QString::fromUtf8(process.readAll()));
        }
    }
    return {};
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kStopWithinMs)) {
        process.kill();
        process.waitForFinished(kStopWithinMs);
    }
}

QString userPath() { return QStringLiteral("/%1/").arg(QLatin1String(CalDavServer::kUser)); }

}  // namespace

DavServerKind radicale()
{
    const auto setUp = [](const QDir& folder, quint16 port) {
        const QString users = folder.filePath(QStringLiteral("users"));
        const QString config = folder.filePath(QStringLiteral("config"));
        writeFile(users, QByteArray(CalDavServer::kUser) + ':' + CalDavServer::kPassword);
        // No delay after a wrong password: the test of one stays quick.
        const QString text = QStringLiteral(
                                 "[server]\nhosts = %1:%2\n"
                                 "[auth]\ntype = htpasswd\nhtpasswd_filename = %3\n"
                                 "htpasswd_encryption = plain\ndelay = 0\n"
                                 "[rights]\ntype = owner_only\n"
                                 "[storage]\nfilesystem_folder = %4\n"
                                 "[logging]\nlevel = warning\n")
                                 .arg(kHost)
                                 .arg(port)
                                 .arg(users, folder.filePath(QStringLiteral("storage")));
        writeFile(config, text.toUtf8());
        return QStringList{QStringLiteral("--config"), config};
    };
    // Radicale's calendars sit right in the user's own folder.
    return {QStringLiteral("Radicale"), QStringLiteral("radicale"), setUp, userPath()};
}

DavServerKind xandikos()
{
    const auto setUp = [](const QDir& folder, quint16 port) {
        return QStringList{QStringLiteral("--directory"),
                           folder.filePath(QStringLiteral("storage")),
                           QStringLiteral("--listen-address"),
                           kHost,
                           QStringLiteral("--port"),
                           QString::number(port),
                           QStringLiteral("--autocreate"),
                           QStringLiteral("--current-user-principal"),
                           userPath()};
    };
    // It makes the principal's calendar home in a folder of its own.
    return {QStringLiteral("Xandikos"), QStringLiteral("xandikos"), setUp,
            userPath() + QStringLiteral("calendars/"), true};
}

CalDavServer::CalDavServer(DavServerKind kind) : m_kind(std::move(kind))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_front.setProcessChannelMode(QProcess::MergedChannels);
}

CalDavServer::~CalDavServer()
{
    stop(m_front);
    stop(m_process);
}

bool CalDavServer::installed() const
{
    if (QStandardPaths::findExecutable(m_kind.program).isEmpty())
        return false;
    return !m_kind.behindLoginFront ||
           (QFileInfo(kPython).isExecutable() && QFileInfo::exists(kLoginFront));
}

QString CalDavServer::start()
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    m_port = freePort();
    const QStringList arguments = m_kind.setUp(QDir(m_folder.path()), m_port);
    if (QString why = startListening(m_process, m_kind.program, m_kind.program, arguments, m_port);
        !why.isEmpty() || !m_kind.behindLoginFront) {
        return why;
    }
    // Chosen once the server listens, so it cannot be the server's port.
    m_frontPort = freePort();
    const QStringList frontArguments{kLoginFront, QString::number(m_frontPort),
                                     QString::number(m_port), QLatin1String(kUser),
                                     QLatin1String(kPassword)};
    return startListening(m_front, QFileInfo(kLoginFront).fileName(), kPython, frontArguments,
                          m_frontPort);
}

QUrl CalDavServer::url() const
{
    const quint16 port = m_kind.behindLoginFront ? m_frontPort : m_port;
    return QUrl(QStringLiteral("http://%1:%2/").arg(kHost).arg(port));
}

}  // namespace vorundix::test
