// A `vorundix --sync` handed to the running copy, during which the user opens the Options
// dialog and leaves it open: the command is answered when its sync ends, and a command after
// it too, while the dialog stays open.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/command_channel.h"
#include "sync/keychain/password_file.h"
#include "sync/sync_account.h"
#include "platform/xdg_folders.h"
#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

constexpr int kGiveUpMs = 30000;

// A web server on 127.0.0.1 that takes each request and answers it only once released, with
// "503": a sync that goes on for as long as the test wants.
class HeldServer {
public:
    HeldServer()
    {
        m_listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        EXPECT_EQ(::bind(m_listening, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(m_listening, 8), 0);
        ::getsockname(m_listening, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::jthread([this](std::stop_token stop) { serve(stop); });
    }
    ~HeldServer()
    {
        m_thread.request_stop();
        m_thread.join();
        ::close(m_listening);
    }

    QUrl url(const QString& path = "/") const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    int requests() const { return m_requests; }
    // Requests so far and to come are answered once their number is `count` or less.
    void releaseUpTo(int count) { m_released = count; }

private:
    void serve(std::stop_token stop)
    {
        while (!stop.stop_requested()) {
            pollfd ready{m_listening, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                answer(fd, stop);
        }
    }
    void answer(int fd, const std::stop_token& stop)
    {
        QByteArray request;
        char chunk[4096];
        while (!request.contains("\r\n\r\n")) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return void(::close(fd));
            request.append(chunk, n);
        }
        const int number = ++m_requests;
        while (m_released < number && !stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const QByteArray busy =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(fd, busy.constData(), size_t(busy.size()), MSG_NOSIGNAL);
        ::close(fd);
    }

    int m_listening = -1;
    quint16 m_port = 0;
    std::atomic<int> m_requests = 0;
    std::atomic<int> m_released = 0;
    std::jthread m_thread;  // last: stopped before the rest goes
};

class CommandDuringWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        QFile::setPermissions(locks.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString folder = programConfigFolder();
        writeSyncAccount(folder, {server.url(), "anna", server.url("/anna/Vorundix/"), "Vorundix"});
        const QString where = QStringLiteral("127.0.0.1:%1").arg(server.url().port());
        ASSERT_EQ(PasswordFile(folder).put({"Vorundix CalDAV", "anna@" + where}, "secret"), "");
        const QDir build = QFileInfo(QStringLiteral(VORUNDIX_EXECUTABLE)).dir();
        ASSERT_TRUE(QFile::copy(build.filePath("libvorundix-sync.so"),
                                QDir(programDir).filePath("libvorundix-sync.so")));
        writeEvents(eventsFileWith({{"Friday : Weekly", "0", "swim", "N"}}));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QTemporaryDir config, locks;
    HeldServer server;
    QByteArray m_oldConfig;
};

TEST_F(CommandDuringWindowTest, AnOpenOptionsDialogHoldsNoCommand)
{
    start();
    program->acceptCommands(locks.path());
    // the sync of the start reaches the server and is let go
    ASSERT_TRUE(waitUntil([this] { return server.requests() >= 1; }, kGiveUpMs));
    server.releaseUpTo(1);

    std::atomic<bool> syncAnswered = false, addAnswered = false;
    std::optional<CommandOutcome> synced, added;
    std::thread terminal([&] {
        synced = askRunningCopy({locks.path()}, {"--sync"}, {});
        syncAnswered = true;
        added = askRunningCopy({locks.path()}, {"--add", "weekly", "monday", "yoga"}, {});
        addAnswered = true;
    });
    // Once the command's sync has reached the server, the user opens the Options dialog; with
    // it open, the server answers, and the dialog stays until both commands are answered.
    bool answeredWhileOpen = false;
    QTimer opener;
    QObject::connect(&opener, &QTimer::timeout, [&] {
        if (server.requests() < 2 || QApplication::activeModalWidget())
            return;
        opener.stop();
        QTimer watch, safety;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            server.releaseUpTo(1000);  // the dialog is open: the command's sync may end
            if (addAnswered)
                qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        });
        QObject::connect(&safety, &QTimer::timeout, [] {
            qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        });
        watch.start(20);
        safety.setSingleShot(true);
        safety.start(kGiveUpMs);
        ctx->windows->showWindow(WindowKind::Options);  // returns when it closes
        answeredWhileOpen = syncAnswered && addAnswered;
    });
    opener.start(20);
    ASSERT_TRUE(waitUntil([&] { return addAnswered.load(); }, 2 * kGiveUpMs));
    terminal.join();
    EXPECT_TRUE(answeredWhileOpen);
    ASSERT_TRUE(synced.has_value());
    EXPECT_EQ(synced->exitCode, kExitRefused);
    EXPECT_TRUE(QString::fromStdString(synced->error).startsWith("vorundix: the sync did not end"))
        << synced->error;
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->exitCode, kExitOk) << added->error;
    EXPECT_EQ(stored().readString("Events", "2", ""), "yoga");
}

}  // namespace
