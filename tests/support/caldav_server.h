#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

namespace vorundix::test {

// How to run one kind of server: its program, and the arguments after writing its
// configuration (storage, the one user, the port) into `folder`.
struct DavServerKind {
    QString name;  // in the names of the tests run against it
    QString program;
    std::function<QStringList(const QDir& folder, quint16 port)> setUp;
    QString calendarHome;  // the path under which the user's new calendars go
    // No login of its own: a front that checks it takes the requests and hands them on.
    bool behindLoginFront = false;
};

// Radicale with a plain-text password file.
DavServerKind radicale();
// Xandikos, which creates the user's principal and calendar home itself, behind the login front.
DavServerKind xandikos();

// A CalDAV server of a test's own on 127.0.0.1 at a free port, its storage in a temporary
// folder, one user; stopped when destroyed.
class CalDavServer {
public:
    static constexpr const char* kUser = "anna";
    static constexpr const char* kPassword = "s3cret";

    explicit CalDavServer(DavServerKind kind = radicale());
    ~CalDavServer();

    bool installed() const;
    // Empty once it answers; otherwise why it does not.
    QString start();
    // Where the client goes: the login front's address when there is one.
    QUrl url() const;

private:
    DavServerKind m_kind;
    QTemporaryDir m_folder;
    QProcess m_process;
    QProcess m_front;
    quint16 m_port = 0;
    quint16 m_frontPort = 0;
};

}  // namespace vorundix::test
