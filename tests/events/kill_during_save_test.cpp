#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <set>

#include "events/ini_file.h"

using namespace vorundix;

namespace {

constexpr int kEvents = 2000;

// True while the process has a file open whose name starts with `prefix`: a save in progress
// (the new file is written unnamed, as "#<inode> (deleted)", until it replaces the old one).
bool hasOpen(qint64 pid, const QString& prefix)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(prefix))
            return true;
    }
    return false;
}

// A whole file of one generation: every event present and all from the same save.
bool isWhole(const QString& path, std::string& why)
{
    const IniFile ini = IniFile::load(path);
    if (ini.readString("Check", "Check", "") != std::to_string(kEvents)) {
        why = "count " + ini.readString("Check", "Check", "none");
        return false;
    }
    std::set<std::string> generations;
    for (int i = 1; i <= kEvents; ++i) {
        const std::string text = ini.readString("Events", std::to_string(i), "");
        generations.insert(text.substr(0, text.find(' ', 11)));
    }
    if (generations.size() != 1 || ini.readString("Duration", "PendingDuration", "") != "4") {
        why = "mixed or cut";
        return false;
    }
    return true;
}

// A saving process killed inside its write, again and again, never leaves a partial file.
TEST(KillDuringSaveTest, EventsFileIsAlwaysOldOrNewNeverPartial)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    const QString writing = dir.filePath("#");
    int killedMidWrite = 0;
    for (int round = 0; round < 200; ++round) {
        QProcess hammer;
        hammer.start(QStringLiteral(VORUNDIX_SAVE_HAMMER), {path, QString::number(kEvents)});
        ASSERT_TRUE(hammer.waitForStarted());
        const qint64 pid = hammer.processId();
        // Wait for a save to have its temporary file open, skipping the first saves at times.
        const int saves = QRandomGenerator::global()->bounded(2);
        const auto waitFor = [&](bool open) {
            for (int i = 0; i < 100000 && hasOpen(pid, writing) != open; ++i)
                QThread::usleep(100);
        };
        for (int seen = 0; seen <= saves; ++seen) {
            waitFor(true);
            if (seen < saves)
                waitFor(false);
        }
        ASSERT_EQ(hammer.state(), QProcess::Running) << hammer.readAllStandardError().toStdString();
        QThread::usleep(QRandomGenerator::global()->bounded(1000));
        if (hasOpen(pid, writing))
            ++killedMidWrite;
        ::kill(pid_t(pid), SIGKILL);
        hammer.waitForFinished();
        if (!QFile::exists(path))
            continue;  // killed during the very first save: nothing there yet, nothing lost
        std::string why;
        ASSERT_TRUE(isWhole(path, why)) << "round " << round << ": " << why;
    }
    EXPECT_GT(killedMidWrite, 100);  // most kills provably landed inside a write
}

}  // namespace
