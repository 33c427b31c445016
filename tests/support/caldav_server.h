#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <optional>
#include <ostream>

namespace vorundix::test {

// The login front in front of a server that has none of its own: the login it asks for and,
// given a certificate and its key (PEM files), https instead of plain http.
struct LoginFront {
    enum class Login { Basic, Digest };
    Login login = Login::Basic;
    QString certificate;
    QString key;
};

// How to run one kind of server: its program, and the arguments after writing its
// configuration (storage, the one user, the port) into `folder`.
struct DavServerKind {
    QString name;  // in the names of the tests run against it
    QString program;
    std::function<QStringList(const QDir& folder, quint16 port)> setUp;
    QString calendarHome;  // the path under which the user's new calendars go
    // No login of its own: a front that checks it takes the requests and hands them on.
    std::optional<LoginFront> front;
};

// The server's name where a failure shows a test's parameter.
inline void PrintTo(const DavServerKind& kind, std::ostream* os) { *os << kind.name.toStdString(); }

// Radicale with a plain-text password file.
DavServerKind radicale();
// Xandikos, which creates the user's principal and calendar home itself, behind the login front.
DavServerKind xandikos();
// The same behind a front that asks for a Digest login (MD5, qop=auth) instead of Basic.
DavServerKind xandikosWithDigest();
// The same behind a front that serves https with this certificate and key.
DavServerKind xandikosOverHttps(const QString& certificate, const QString& key);

// What reached the login front so far.
struct FrontLog {
    QStringList requests;       // "METHOD PATH login=SCHEME", the scheme "none" without a login
    QStringList failures;       // connections it could not serve, such as a refused handshake
    int connectionsClosed = 0;  // once a connection counts here, all it carried is above
};

// A CalDAV server of a test's own on 127.0.0.1 at a free port, its storage in a temporary
// folder, one user; stopped when destroyed.
class CalDavServer {
public:
    static constexpr const char* kUser = "anna";
    static constexpr const char* kPassword = "s3cret";

    explicit CalDavServer(DavServerKind kind = radicale());
    ~CalDavServer();

    bool installed() const;
    // Empty once it answers; otherwise why it does not. Started again after stop(), it answers
    // at the same address with what it held.
    QString start();
    void stop();
    // Where the client goes: the login front's address when there is one.
    QUrl url() const;
    FrontLog frontLog() const;

private:
    DavServerKind m_kind;
    QTemporaryDir m_folder;
    QProcess m_process;
    QProcess m_front;
    quint16 m_port = 0;
    quint16 m_frontPort = 0;
};

}  // namespace vorundix::test
