// The real message boxes, answered with the keyboard as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/system_platform.h"

using namespace vorundix;

namespace {

// The key press is queued on a zero-delay timer because message() blocks inside the box's own
// event loop; the timer runs in that loop once the box is the active modal widget, and the key
// closes it so message() returns the answer.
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
    // Return takes the default button, so YesNoDefaultNo answers No; Escape on a Yes/No box is
    // read as No.
    EXPECT_EQ(answerWithKey(MessageButtons::YesNo, Qt::Key_Return), Answer::Yes);
    EXPECT_EQ(answerWithKey(MessageButtons::YesNoDefaultNo, Qt::Key_Return), Answer::No);
    EXPECT_EQ(answerWithKey(MessageButtons::YesNo, Qt::Key_Escape), Answer::No);
    EXPECT_EQ(answerWithKey(MessageButtons::Ok, Qt::Key_Return), Answer::Ok);
}

// A box at start-up comes before the program has given its windows their icon.
TEST(MessageBoxTest, BoxCarriesTheProgramsIconBeforeAnyWindowHasOne)
{
    // Clearing the application icon first means a red pixel read back from the box can only come
    // from setDialogIcon.
    QApplication::setWindowIcon(QIcon());
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    SystemPlatform platform;
    platform.setDialogIcon(QIcon(picture));
    QImage shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shown = box->windowIcon().pixmap(16).toImage();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(platform.message(MessageIcon::Error, "Error", "Damaged", MessageButtons::Ok),
              Answer::Ok);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
}

}  // namespace
