// The real message boxes, answered with the keyboard as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/system_platform.h"

using namespace vorundix;

namespace {

Answer answerWithKey(MessageButtons buttons, Qt::Key key)
{
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, key);
    });
    SystemPlatform platform;
    return platform.message(MessageIcon::Question, "Confirm", "Sure ?", buttons);
}

TEST(MessageBoxTest, EnterTakesTheDefaultAndEscapeSaysNo)
{
    EXPECT_EQ(answerWithKey(MessageButtons::YesNo, Qt::Key_Return), Answer::Yes);
    EXPECT_EQ(answerWithKey(MessageButtons::YesNoDefaultNo, Qt::Key_Return), Answer::No);
    EXPECT_EQ(answerWithKey(MessageButtons::YesNo, Qt::Key_Escape), Answer::No);
    EXPECT_EQ(answerWithKey(MessageButtons::Ok, Qt::Key_Return), Answer::Ok);
}

}  // namespace
