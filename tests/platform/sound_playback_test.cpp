// Plays a built-in sound for real into a private PulseAudio server's null sink and records
// what comes out of it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

#include "platform/modules.h"
#include "platform/system_platform.h"
#include "platform/wave_player.h"

using namespace vorundix;

namespace {

// Runs the event loop until `done` holds or `ms` have passed.
bool waitFor(const std::function<bool()>& done, int ms)
{
    // Events are processed in slices of at most 20 ms, so the child processes' output and timers
    // keep moving; done is checked once more after the loop, so a condition met in the last slice
    // still counts.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class SoundPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A machine without the server or the recorder skips the test instead of failing it.
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
            QStandardPaths::findExecutable("parec").isEmpty())
            GTEST_SKIP() << "PulseAudio is not installed";
        // The server gets a HOME and an owner-only runtime folder inside the temporary directory,
        // so it does not start in the user's own folders.
        QDir(home.path()).mkpath("rt");
        QFile::setPermissions(home.filePath("rt"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", home.filePath("rt"));
        server.setProcessEnvironment(env);
        // -n skips the default configuration, so only the two loaded modules exist: a null sink to
        // play into and a unix socket at socket() that lets any client in without authentication.
        server.start("pulseaudio",
                     {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                      "module-null-sink sink_name=vorundix_null", "-L",
                      "module-native-protocol-unix auth-anonymous=1 socket=" + socket()});
        ASSERT_TRUE(server.waitForStarted());
        // The socket file appearing is taken as the server being ready; on timeout the server's
        // stderr is printed to show why.
        ASSERT_TRUE(waitFor([this] { return QFile::exists(socket()); }, 10000))
            << server.readAllStandardError().toStdString();
    }
    void TearDown() override
    {
        server.kill();
        server.waitForFinished();
    }
    QString socket() const { return home.filePath("native"); }

    QTemporaryDir home;
    QProcess server;
};

// The loudest sample recorded so far, and how many bytes were recorded.
std::pair<int, qsizetype> recorded(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray raw = f.readAll();
    // The bytes are read as host-order 16-bit samples to match the s16le format given to parec; an
    // odd trailing byte is left out by the division by two.
    const auto* samples = reinterpret_cast<const int16_t*>(raw.constData());
    int loudest = 0;
    for (qsizetype i = 0; i < raw.size() / 2; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    return {loudest, raw.size()};
}

TEST_F(SoundPlaybackTest, BuiltInSoundComesOut)
{
    const QString pulse = "unix:" + socket();
    // Setting PULSE_SERVER in this process points the player that the platform loads at the
    // private server.
    qputenv("PULSE_SERVER", pulse.toUtf8());

    const QString out = home.filePath("out.raw");
    QProcess recorder;
    recorder.setStandardOutputFile(out);
    recorder.start("parec", {"--server=" + pulse, "-d", "vorundix_null.monitor", "--raw",
                             "--format=s16le", "--rate=22050", "--channels=1"});
    ASSERT_TRUE(recorder.waitForStarted());
    // Playback waits until parec has written bytes, so the start of the sound is not lost before
    // recording runs.
    ASSERT_TRUE(waitFor([&] { return recorded(out).second > 0; }, 10000)) << "not recording";

    QDir::setCurrent(QStringLiteral(VORUNDIX_BUILD_DIR));  // where the built-in sounds are made
    SystemPlatform platform;
    ASSERT_TRUE(platform.soundFileExists("AttentionM.wav"));
    platform.playWave("AttentionM.wav");
    // A peak above 2000 out of 32767 is taken as real sound rather than the near-silence of an
    // idle null sink monitor.
    EXPECT_TRUE(waitFor([&] { return recorded(out).first > 2000; }, 10000)) << "no sound came out";
    recorder.terminate();
    recorder.waitForFinished();
}

// The program itself has no sound output linked in: it loads the module from beside itself
// (a build) or from the library folder it was installed with.
TEST(SoundModuleTest, TheModuleIsFoundAndMakesAPlayer)
{
    // The path need not exist: the folders are built from it, beside the executable first, then a
    // lib folder under its prefix.
    const QStringList dirs = moduleDirectories("/opt/x/bin");
    EXPECT_EQ(dirs.value(0), "/opt/x/bin");
    EXPECT_TRUE(dirs.value(1).startsWith("/opt/x/lib")) << dirs.value(1).toStdString();
    EXPECT_TRUE(dirs.value(1).endsWith("/vorundix"));

    using Factory = WavePlayer* (*)();
    // The factory is cast to a function returning a new WavePlayer, which the unique_ptr then
    // owns; a folder without the module gives nullptr instead of throwing.
    const auto create = reinterpret_cast<Factory>(resolveModuleFunction(
        VORUNDIX_BUILD_DIR, QString::fromLatin1(kWavePlayerModule), kWavePlayerFactory));
    ASSERT_NE(create, nullptr);
    std::unique_ptr<WavePlayer> player(create());
    ASSERT_NE(player, nullptr);
    player->stop();
    EXPECT_EQ(resolveModuleFunction("/nonexistent", "vorundix-sound", kWavePlayerFactory), nullptr);
}

}  // namespace
