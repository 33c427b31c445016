#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

#include "exchange/event_changes.h"

class QLocalServer;
class QLocalSocket;

namespace vorundix {

// The running copy's door for commands that change events: a local socket beside its lock,
// which only the user can open. A request is the command's arguments and the bytes of the
// file it names; the answer is what the command prints and its exit code.
class CommandServer : public QObject {
    Q_OBJECT
public:
    using Handler =
        std::function<CommandOutcome(const QStringList& arguments, const QByteArray& file)>;

    CommandServer(const QString& lockFolder, Handler handler, QObject* parent = nullptr);
    // False when the socket could not be made; the program then runs without it.
    bool listen();

private:
    void answer(QLocalSocket* socket);

    QString m_path;
    Handler m_handler;
    QLocalServer* m_server;
};

// The socket in a lock folder.
QString commandSocketPath(const QString& lockFolder);

// Hands the command to the running copy; nothing when none answers at any of `lockFolders`.
std::optional<CommandOutcome> askRunningCopy(const QStringList& lockFolders,
                                             const QStringList& arguments, const QByteArray& file);

}  // namespace vorundix
