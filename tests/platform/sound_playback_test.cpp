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

#include "platform/system_platform.h"

using namespace vorundix;

namespace {

void runEventLoopFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class SoundPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
            QStandardPaths::findExecutable("parec").isEmpty())
            GTEST_SKIP() << "PulseAudio is not installed";
        QDir(home.path()).mkpath("rt");
        QFile::setPermissions(home.filePath("rt"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", home.filePath("rt"));
        server.setProcessEnvironment(env);
        server.start("pulseaudio",
                     {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                      "-L", "module-null-sink sink_name=vorundix_null",
                      "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket()});
        ASSERT_TRUE(server.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(socket()) && waited.elapsed() < 10000)
            runEventLoopFor(50);
        ASSERT_TRUE(QFile::exists(socket())) << server.readAllStandardError().toStdString();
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

TEST_F(SoundPlaybackTest, BuiltInSoundComesOut)
{
    const QString pulse = "unix:" + socket();
    qputenv("PULSE_SERVER", pulse.toUtf8());

    QProcess recorder;
    recorder.setStandardOutputFile(home.filePath("out.raw"));
    recorder.start("parec", {"--server=" + pulse, "-d", "vorundix_null.monitor", "--raw",
                             "--format=s16le", "--rate=22050", "--channels=1"});
    ASSERT_TRUE(recorder.waitForStarted());
    runEventLoopFor(500);

    QDir::setCurrent(QStringLiteral(VORUNDIX_BUILD_DIR));  // where the built-in sounds are made
    SystemPlatform platform;
    ASSERT_TRUE(platform.soundFileExists("AttentionM.wav"));
    platform.playWave("AttentionM.wav");
    runEventLoopFor(3000);
    recorder.terminate();
    recorder.waitForFinished();

    const QByteArray raw = [&] {
        QFile f(home.filePath("out.raw"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const auto* samples = reinterpret_cast<const int16_t*>(raw.constData());
    int loudest = 0;
    for (qsizetype i = 0; i < raw.size() / 2; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    EXPECT_GT(raw.size(), 22050) << "recorded too little";
    EXPECT_GT(loudest, 2000) << "no sound came out";
}

}  // namespace
