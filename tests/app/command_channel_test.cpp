// The socket between a command and the running copy: the command waits as long as the running
// copy says it is at work, and no longer than its patience once it falls silent.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/command_channel.h"
#include "tests/support/app_fixture.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// The command's patience here, short so that the tests wait a little.
constexpr int kPatienceMs = 300;
// A busy running copy works three times that long, saying so six times as often.
constexpr int kWorkMs = 3 * kPatienceMs;
constexpr int kProgressEveryMs = kPatienceMs / 6;
// Far longer than any exchange here takes, even on a slow machine.
constexpr int kGiveUpMs = 30000;

const QStringList kArguments = {"--import", "big.ics"};
const QByteArray kFile = "BEGIN:VCALENDAR";

constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A socket at a lock folder's command path that reads whatever a command sends and answers it
// `canned`, whoever asks: the user's copy, or another user's forgery. It speaks the framing on
// its own: a QDataStream length, then the protocol, the answer's kind and its fields.
class CannedServer {
public:
    static constexpr quint32 kProtocol = 2;
    static constexpr quint8 kAnswerKind = 1;

    CannedServer(const QString& lockFolder, const CommandOutcome& canned)
        : m_path(QFile::encodeName(commandSocketPath(lockFolder)))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, m_path.constData(), size_t(m_path.size()));
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        EXPECT_EQ(::bind(m_listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_listening, 8), 0);
        EXPECT_EQ(::pipe2(m_stop, O_CLOEXEC), 0);
        QByteArray body;
        QDataStream out(&body, QIODevice::WriteOnly);
        out << kProtocol << kAnswerKind << qint32(canned.exitCode)
            << QByteArray::fromStdString(canned.output) << QByteArray::fromStdString(canned.error);
        QDataStream(&m_answer, QIODevice::WriteOnly) << quint32(body.size());
        m_answer += body;
        m_thread = std::thread([this] { serve(); });
    }
    ~CannedServer()
    {
        bytesReceived();
        ::close(m_listening);
        ::unlink(m_path.constData());
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }

    // Every byte sent to it, once the command has ended: a connection still queued is read too.
    qsizetype bytesReceived()
    {
        if (m_thread.joinable()) {
            EXPECT_EQ(::write(m_stop[1], "x", 1), 1);
            m_thread.join();
            for (int fd; (fd = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                talk(fd);
        }
        return m_received;
    }

private:
    void serve()
    {
        pollfd waits[] = {{m_listening, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        while (::poll(waits, 2, -1) > 0 && !(waits[1].revents & POLLIN)) {
            const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                talk(fd);
        }
    }
    // Answers as soon as anything came, then takes the rest until the command hangs up.
    void talk(int fd)
    {
        bool answered = false;
        char chunk[65536];
        for (ssize_t n; (n = ::recv(fd, chunk, sizeof(chunk), 0)) > 0;) {
            m_received += n;
            if (!answered)
                ::send(fd, m_answer.constData(), size_t(m_answer.size()), MSG_NOSIGNAL);
            answered = true;
        }
        ::close(fd);
    }

    QByteArray m_path;
    int m_listening = -1;
    int m_stop[2] = {-1, -1};
    QByteArray m_answer;
    qsizetype m_received = 0;
    std::thread m_thread;
};

const CommandOutcome kForged{kExitOk, "Added: weekly friday swim\n", {}};

class CommandChannelTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::setPermissions(locks.path(), kPrivate); }

    // The command's outcome from a running copy whose commands `handler` carries out; this
    // thread runs the running copy's event loop while the command waits on another.
    CommandOutcome ask(CommandServer::Handler handler)
    {
        CommandServer server(locks.path(), std::move(handler));
        EXPECT_TRUE(server.listen());
        std::future<std::optional<CommandOutcome>> answer = std::async(std::launch::async, [&] {
            auto outcome = askRunningCopy({locks.path()}, kArguments, kFile, kPatienceMs);
            commandEnded = true;
            return outcome;
        });
        EXPECT_TRUE(waitUntil([&] { return commandEnded.load(); }, kGiveUpMs));
        const std::optional<CommandOutcome> outcome = answer.get();
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(CommandOutcome{});
    }

    QTemporaryDir locks;
    std::atomic<bool> commandEnded = false;
};

TEST_F(CommandChannelTest, ABusyRunningCopyThatTellsItsProgressIsWaitedFor)
{
    QStringList handedArguments;
    QByteArray handedFile;
    const CommandOutcome outcome =
        ask([&](const QStringList& arguments, const QByteArray& file, const CommandReply& reply) {
            handedArguments = arguments;
            handedFile = file;
            QElapsedTimer work;
            work.start();
            while (work.elapsed() < kWorkMs) {
                QThread::msleep(kProgressEveryMs);
                reply.progress();
            }
            reply.answer({kExitOk, "65811 added, 0 already there, 0 skipped\n", "late"});
        });
    EXPECT_EQ(handedArguments, kArguments);
    EXPECT_EQ(handedFile, kFile);
    EXPECT_EQ(outcome.exitCode, kExitOk);
    EXPECT_EQ(outcome.output, "65811 added, 0 already there, 0 skipped\n");
    EXPECT_EQ(outcome.error, "late");
}

// Silent past the command's patience after the word that the work started: the command gives
// up as it always did. The handler stays at work until it has.
TEST_F(CommandChannelTest, ASilentRunningCopyIsGivenUpOn)
{
    QElapsedTimer waited;
    waited.start();
    const CommandOutcome outcome =
        ask([&](const QStringList&, const QByteArray&, const CommandReply& reply) {
            waitUntil([&] { return commandEnded.load(); }, kGiveUpMs);
            reply.answer({kExitOk, "done\n", {}});
        });
    EXPECT_GE(waited.elapsed(), kPatienceMs);
    EXPECT_EQ(outcome.exitCode, kExitRefused);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.error, "vorundix: the running Vorundix did not answer\n");
}

// A folder that someone else could have made or filled is passed over as if no copy ran there,
// whatever listens in it: the next folder's copy gets the command, the stranger not a byte.
TEST_F(CommandChannelTest, AFolderOthersCanWriteToIsNotAskedAndTheNextOneIs)
{
    const QFile::Permissions opened[] = {
        kPrivate | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
            QFile::WriteOther | QFile::ExeOther,
        kPrivate | QFile::WriteGroup | QFile::ExeGroup,
        kPrivate | QFile::WriteOther | QFile::ExeOther,
    };
    for (const QFile::Permissions permissions : opened) {
        SCOPED_TRACE(testing::Message() << "permissions 0x" << std::hex << permissions.toInt());
        QTemporaryDir strangers;
        CannedServer stranger(strangers.path(), kForged);
        QFile::setPermissions(strangers.path(), permissions);
        CannedServer ours(locks.path(), {kExitOk, "Added: weekly monday yoga\n", {}});

        const std::optional<CommandOutcome> outcome =
            askRunningCopy({strangers.path(), locks.path()}, kArguments, kFile, kPatienceMs);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->output, "Added: weekly monday yoga\n");
        EXPECT_EQ(stranger.bytesReceived(), 0);
        EXPECT_GT(ours.bytesReceived(), 0);
    }
}

// A socket whose server runs as another user, even in the user's own folder, is told nothing.
TEST_F(CommandChannelTest, AServerOfAnotherUserIsToldNothing)
{
    CannedServer stranger(locks.path(), kForged);
    const uid_t anotherUser = ::getuid() + 1;
    EXPECT_FALSE(askRunningCopy({locks.path()}, kArguments, kFile, kPatienceMs, anotherUser));
    EXPECT_EQ(stranger.bytesReceived(), 0);
}

}  // namespace
