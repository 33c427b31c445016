#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <functional>

#include "fuzz/fuzz_checks.h"

namespace {

// Every seed and every input a fuzzer once broke the program with, through the same checks.
TEST(FuzzRegressionsTest, SeedsAndOldCrashesPass)
{
    const std::pair<const char*, std::function<void(const QByteArray&)>> targets[] = {
        {"events", vorundix::fuzz::eventsFile},
        {"ini", vorundix::fuzz::iniFile},
        {"date", vorundix::fuzz::dateText},
        {"year", vorundix::fuzz::yearFile}};
    int inputs = 0;
    for (const auto& [name, check] : targets) {
        for (const char* kind : {"corpus", "regressions"}) {
            QDirIterator it(QStringLiteral(VORUNDIX_SOURCE_DIR "/fuzz/%1/%2").arg(kind, name),
                            QDir::Files);
            while (it.hasNext()) {
                QFile file(it.next());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
                SCOPED_TRACE(file.fileName().toStdString());
                check(file.readAll());
                ++inputs;
            }
        }
    }
    EXPECT_GE(inputs, 13);
}

}  // namespace
