#include <gtest/gtest.h>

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
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 50;  // a sanitized save is many times slower
#else
constexpr int kRounds = 200;
#endif

// The hammer says "saving" as each save begins and the save's length in microseconds as it
// ends: the length of its first save, or -1 when it gives none.
qint64 firstSaveMicros(QProcess& hammer)
{
    for (;;) {
        if (!hammer.canReadLine() && !hammer.waitForReadyRead(30000))
            return -1;
        const QByteArray line = hammer.readLine().trimmed();
        if (line != "saving")
            return line.toLongLong();
    }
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

// A saving process killed again and again, at moments spread evenly over its saves (reading
// the old file, writing, replacing, between two saves), never leaves a partial file. The first
// partial file ends the test.
TEST(KillDuringSaveTest, EventsFileIsAlwaysOldOrNewNeverPartial)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    int killedInsideSave = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess hammer;
        hammer.start(QStringLiteral(VORUNDIX_SAVE_HAMMER), {path, QString::number(kEvents)});
        ASSERT_TRUE(hammer.waitForStarted());
        const qint64 pid = hammer.processId();
        // The first save's report gives its length; the kill falls anywhere in the next two.
        const qint64 firstSave = firstSaveMicros(hammer);
        ASSERT_GE(firstSave, 0) << hammer.readAllStandardError().toStdString();
        const qint64 saveMicros = std::max<qint64>(firstSave, 100);
        QThread::usleep(ulong(QRandomGenerator::global()->bounded(2 * saveMicros)));
        ::kill(pid_t(pid), SIGKILL);
        hammer.waitForFinished();
        if (hammer.readAllStandardOutput().trimmed().endsWith("saving"))
            ++killedInsideSave;  // begun and not ended
        std::string why;
        ASSERT_TRUE(isWhole(path, why)) << "round " << round << ": " << why;
    }
    EXPECT_GT(killedInsideSave, kRounds / 4);  // many kills provably landed inside a save
}

}  // namespace
