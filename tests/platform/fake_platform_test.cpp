/*
 * Checks that FakePlatform's clock and 32-bit tick counter move together, and that it answers
 * question boxes and file dialogs from queues. It records message texts, dialog titles, beeps,
 * played sounds and opened addresses so tests can inspect them.
 */
#include <gtest/gtest.h>

#include "platform/fake_platform.h"

using namespace vorundix;

namespace {

TEST(FakePlatformTest, ClockAndTicksStepTogetherAndTicksWrap)
{
    FakePlatform platform;
    platform.setNow(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    platform.setTicks(0xFFFFF000u);
    const uint32_t start = platform.ticks();
    // 0xFFFFF000 + 0x2000 wraps modulo 2^32 to 0x1000. Unsigned subtraction still gives the
    // elapsed 0x2000.
    platform.advance(0x2000);
    EXPECT_EQ(platform.ticks(), 0x1000u);
    EXPECT_EQ(uint32_t(platform.ticks() - start), 0x2000u);  // elapsed survives the wrap
    // The clock started one second before midnight and moved with the ticks, so the date rolls to
    // the next day.
    EXPECT_EQ(platform.today(), QDate(2027, 1, 1));
}

TEST(FakePlatformTest, AnswersFromItsQueueAndRecordsQuestions)
{
    FakePlatform platform;
    platform.queueAnswer(Answer::No);
    EXPECT_EQ(platform.message(MessageIcon::Warning, "Warning", "q1", MessageButtons::YesNo),
              Answer::No);
    // Once the queue is empty, a Yes/No box answers Closed and an Ok box answers Ok.
    EXPECT_EQ(platform.message(MessageIcon::Warning, "Warning", "q2", MessageButtons::YesNo),
              Answer::Closed);
    EXPECT_EQ(platform.message(MessageIcon::Error, "Error", "e", MessageButtons::Ok), Answer::Ok);
    EXPECT_EQ(platform.messageTexts(), (QStringList{"q1", "q2", "e"}));

    platform.queueFileName(QString("/tmp/a.wav"));
    EXPECT_EQ(platform.openFileName("Select *.wav file", "Sound files (wav) (*.wav)"),
              QString("/tmp/a.wav"));
    // An empty file-name queue gives no value, as a cancelled dialog would.
    EXPECT_FALSE(platform.openFileName("t", "f").has_value());
    EXPECT_EQ(platform.fileDialogTitles().first(), "Select *.wav file");
}

TEST(FakePlatformTest, RecordsBeepsSoundsAndOpenedAddresses)
{
    FakePlatform platform;
    platform.beep();
    platform.playWave("AttentionM.wav");
    platform.open("https://example.org/");
    EXPECT_EQ(platform.beeps(), 1);
    EXPECT_EQ(platform.played(), std::vector<std::string>{"AttentionM.wav"});
    EXPECT_EQ(platform.opened(), QStringList{"https://example.org/"});
}

}  // namespace
