#include "tests/support/caldav_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace vorundix::test {

namespace {

constexpr int kStartWithinMs = 10'000;
constexpr int kPollMs = 20;
constexpr int kStopWithinMs = 5'000;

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

}  // namespace

DavServerKind radicale()
{
    return {QStringLiteral("radicale"), [](const QDir& folder, quint16 port) {
                const QString users = folder.filePath(QStringLiteral("users"));
                const QString config = folder.filePath(QStringLiteral("config"));
                writeFile(users, QByteArray(CalDavServer::kUser) + ':' + CalDavServer::kPassword);
                // No delay after a wrong password: the test of one stays quick.
                const QString text = QStringLiteral(
                                         "[server]\nhosts = 127.0.0.1:%1\n"
                                         "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                         "htpasswd_encryption = plain\ndelay = 0\n"
                                         "[rights]\ntype = owner_only\n"
                                         "[storage]\nfilesystem_folder = %3\n"
                                         "[logging]\nlevel = warning\n")
                                         .arg(port)
                                         .arg(users, folder.filePath(QStringLiteral("storage")));
                writeFile(config, text.toUtf8());
                return QStringList{QStringLiteral("--config"), config};
            }};
}

CalDavServer::CalDavServer(DavServerKind kind) : m_kind(std::move(kind))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

CalDavServer::~CalDavServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStopWithinMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopWithinMs);
    }
}

bool CalDavServer::installed() const
{
    return !QStandardPaths::findExecutable(m_kind.program).isEmpty();
}

QString CalDavServer::start()
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    m_port = freePort();
    m_process.start(m_kind.program, m_kind.setUp(QDir(m_folder.path()), m_port));
    if (!m_process.waitForStarted())
        return m_process.errorString();
    const QDeadlineTimer deadline(kStartWithinMs);
    while (!answers(m_port)) {
        // Waiting for the end of a server that failed doubles as the pause between tries.
        if (m_process.waitForFinished(kPollMs) || deadline.hasExpired()) {
            return QStringLiteral("%1 did not answer: %2")
                .arg(m_kind.program, QString::fromUtf8(m_process.readAll()));
        }
    }
    return {};
}

QUrl CalDavServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port)); }

}  // namespace vorundix::test
