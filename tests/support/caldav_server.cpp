/*
 * Runs a real CalDAV server for tests as a child process on a free local port, with its data in a
 * temporary folder. Kinds that carry a front also get a Python login front that forwards to the
 * server from a second port. Each kind supplies the server program, a setUp that writes any config
 * and returns the command-line arguments, and the path of the user's calendar home. start launches
 * the server and then the front, waiting until each is ready. url points at the front when there
 * is one, frontLog reads what the front recorded, and stop ends the front before the server.
 */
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

// How long each process has to become ready after starting before start gives up on it.
constexpr int kStartWithinMs = 10'000;
// Serves both as the connect timeout of each probe and as the wait between tries, so one readiness
// poll takes about 20 ms.
constexpr int kPollMs = 20;
constexpr int kStopWithinMs = 5'000;
const QString kHost = QStringLiteral("127.0.0.1");
const QString kLoginFront = QStringLiteral(VORUNDIX_DAV_LOGIN_FRONT);
const QString kPython = QStringLiteral(VORUNDIX_SYSTEM_PYTHON);
const QString kFrontLogFile = QStringLiteral("front.log");
// The front is ready once it says so: a probe connection, as the server gets, would show in
// the front's log.
const QByteArray kFrontListening = "listening on";
// Only the first 4096 bytes of the front's merged output are searched for the ready line. peek
// leaves them unread, so a later failure message still includes them.
constexpr qint64 kFrontSaysAtMost = 4096;

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A port nothing listens on now; the server takes it right after.
quint16 freePort()
{
    // Listening on port 0 lets the system pick a port. The probe closes when it goes out of scope,
    // which frees the port again.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A connection made within kPollMs counts as the server answering; a refusal or a timeout
    // reads as not yet.
    return socket.waitForConnected(kPollMs);
}

// Empty once `process` is `ready`; otherwise why it is not.
QString startListening(QProcess& process, const QString& what, const QString& program,
                       const QStringList& arguments, const std::function<bool()>& ready)
{
    process.start(program, arguments);
    // A program that cannot be launched reports the process error at once, without waiting for the
    // deadline.
    if (!process.waitForStarted())
        return process.errorString();
    const QDeadlineTimer deadline(kStartWithinMs);
    while (!ready()) {
        // Waiting for the end of a server that failed doubles as the pause between tries.
        if (process.waitForFinished(kPollMs) || deadline.hasExpired()) {
            // The message carries all output so far, which is why both processes merge their
            // channels.
            return QStringLiteral("%1 did not answer: %2")
                .arg(what, QString::fromUtf8(process.readAll()));
        }
    }
    return {};
}

void end(QProcess& process)
{
    // A process that never started or has already ended needs nothing, so stop can run twice, as
    // the destructor does after an explicit stop.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // Asks the process to terminate first, and kills it only if it has not ended within five
    // seconds.
    if (!process.waitForFinished(kStopWithinMs)) {
        process.kill();
        process.waitForFinished(kStopWithinMs);
    }
}

QString userPath() { return QStringLiteral("/%1/").arg(QLatin1String(CalDavServer::kUser)); }

DavServerKind xandikosBehind(LoginFront front)
{
    DavServerKind kind = xandikos();
    kind.front = std::move(front);
    return kind;
}

}  // namespace

DavServerKind radicale()
{
    // Writes a plain-text users file and a config naming the host, port, users file and storage
    // folder, then hands Radicale only the config path.
    const auto setUp = [](const QDir& folder, quint16 port) {
        const QString users = folder.filePath(QStringLiteral("users"));
        const QString config = folder.filePath(QStringLiteral("config"));
        // A single "user:password" line, read as plain htpasswd according to the config below.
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
    return {QStringLiteral("Radicale"), QStringLiteral("radicale"), setUp, userPath(),
            std::nullopt};
}

DavServerKind xandikos()
{
    const auto setUp = [](const QDir& folder, quint16 port) {
        // Xandikos gets no config file: storage, address, port, autocreation and the user's
        // principal path all go on its command line.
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
            userPath() + QStringLiteral("calendars/"), LoginFront{}};
}

DavServerKind xandikosWithDigest()
{
    // Copies the plain kind with a front that asks for digest login and has no certificate, so its
    // url stays http.
    DavServerKind kind = xandikosBehind({LoginFront::Login::Digest, {}, {}});
    kind.name = QStringLiteral("XandikosWithDigest");
    return kind;
}

DavServerKind xandikosOverHttps(const QString& certificate, const QString& key)
{
    // Basic login with the given certificate and key, which makes url use https on the front's
    // port.
    DavServerKind kind = xandikosBehind({LoginFront::Login::Basic, certificate, key});
    kind.name = QStringLiteral("XandikosOverHttps");
    return kind;
}

CalDavServer::CalDavServer(DavServerKind kind) : m_kind(std::move(kind))
{
    // Merged channels let failure messages, and the check for the front's ready line, see
    // everything the process prints.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_front.setProcessChannelMode(QProcess::MergedChannels);
}

CalDavServer::~CalDavServer() { stop(); }

void CalDavServer::stop()
{
    end(m_front);
    end(m_process);
}

bool CalDavServer::installed() const
{
    if (QStandardPaths::findExecutable(m_kind.program).isEmpty())
        return false;
    // Plain xandikos also carries a default front, so it too needs the Python interpreter and the
    // front script.
    return !m_kind.front || (QFileInfo(kPython).isExecutable() && QFileInfo::exists(kLoginFront));
}

QString CalDavServer::start()
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    // The port is chosen only once, so a start after stop reuses it and the url stays the same.
    if (m_port == 0)
        m_port = freePort();
    const QDir folder(m_folder.path());
    const QStringList arguments = m_kind.setUp(folder, m_port);
    // Ends here on an error, or on success for a kind with no front; an empty string means the
    // server is running.
    if (QString why = startListening(m_process, m_kind.program, m_kind.program, arguments,
                                     [port = m_port] { return answers(port); });
        !why.isEmpty() || !m_kind.front) {
        return why;
    }
    // Chosen once the server listens, so it cannot be the server's port.
    if (m_frontPort == 0)
        m_frontPort = freePort();
    const LoginFront& front = *m_kind.front;
    // The front script's arguments are its own port, the server port it forwards to, the login it
    // accepts, and where to write its log.
    QStringList frontArguments{kLoginFront,
                               QString::number(m_frontPort),
                               QString::number(m_port),
                               QLatin1String(kUser),
                               QLatin1String(kPassword),
                               QStringLiteral("--log"),
                               folder.filePath(kFrontLogFile)};
    // Only digest login adds a flag; Basic login passes none.
    if (front.login == LoginFront::Login::Digest)
        frontArguments << QStringLiteral("--login") << QStringLiteral("digest");
    if (!front.certificate.isEmpty()) {
        frontArguments << QStringLiteral("--certificate") << front.certificate
                       << QStringLiteral("--key") << front.key;
    }
    // Messages name the front by its script's file name, while the program actually run is the
    // Python interpreter.
    return startListening(
        m_front, QFileInfo(kLoginFront).fileName(), kPython, frontArguments,
        [this] { return m_front.peek(kFrontSaysAtMost).contains(kFrontListening); });
}

QUrl CalDavServer::url() const
{
    const bool https = m_kind.front && !m_kind.front->certificate.isEmpty();
    const quint16 port = m_kind.front ? m_frontPort : m_port;
    return QUrl(QStringLiteral("%1://%2:%3/")
                    .arg(https ? QLatin1String("https") : QLatin1String("http"), kHost)
                    .arg(port));
}

FrontLog CalDavServer::frontLog() const
{
    FrontLog log;
    QFile file(QDir(m_folder.path()).filePath(kFrontLogFile));
    // A front that never started, or a kind without one, leaves no log file, and the result is an
    // empty log.
    if (!file.open(QIODevice::ReadOnly))
        return log;
    // The front's lines: "request ...", "connection failed: ..." and "connection closed".
    const QByteArray request = "request ";
    const QByteArray failed = "connection failed: ";
    // Lines of any other form are ignored, and the text after each prefix is kept as it stands.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(request))
            log.requests.append(QString::fromUtf8(line.mid(request.size())));
        else if (line.startsWith(failed))
            log.failures.append(QString::fromUtf8(line.mid(failed.size())));
        else if (line == "connection closed")
            ++log.connectionsClosed;
    }
    return log;
}

}  // namespace vorundix::test
