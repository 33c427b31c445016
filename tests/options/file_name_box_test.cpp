/*
 * Checks how a text box's content becomes a file name, how stored option values map to item
 * indexes, and how the file name box works with the file dialog and with drag and drop.
 * `firstWord` splits off the first word, treating blanks as separators and quoted parts as one
 * word. `FileNameBox` returns its whole text when that names an existing file and otherwise only
 * the first word. Its browse button asks the platform's file dialog, here a `FakePlatform` that
 * hands back queued names and records each title and filter it was asked with.
 */
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "options/option_choices.h"
#include "platform/fake_platform.h"
#include "tests/support/qt_printers.h"
#include "tests/support/test_files.h"
#include "widgets/file_name_box.h"

#include <gtest/gtest.h>

using namespace vorundix;

namespace {

// Quote marks are dropped wherever they stand and only join the blanks between them, so a"b c"d e
// yields ab cd; empty or blank-only text yields an empty word.
TEST(FirstWordTest, BlanksSeparateAndQuotesJoin)
{
    const std::pair<std::string, std::string> cases[] = {
        {"bell.wav", "bell.wav"},
        {"bell.wav loud", "bell.wav"},
        {"   bell.wav", "bell.wav"},
        {"\"/My Sounds/bell.wav\" loud", "/My Sounds/bell.wav"},
        {"a\"b c\"d e", "ab cd"},
        {"", ""},
        {"   ", ""}};
    for (const auto& [text, word] : cases)
        EXPECT_EQ(firstWord(text), word) << text;
}

TEST(OptionChoicesTest, SettingsMapToItems)
{
    // Each setting maps to its item's index, and a value with no item maps to -1; durations 1 to 4
    // map to items 0 to 3.
    EXPECT_EQ(checkIntervalItem(600000), 0);
    EXPECT_EQ(checkIntervalItem(21600000), 5);
    EXPECT_EQ(checkIntervalItem(5400000), -1);
    EXPECT_EQ(durationItem(1), 0);
    EXPECT_EQ(durationItem(4), 3);
    EXPECT_EQ(durationItem(0), -1);
    EXPECT_EQ(durationItem(5), -1);
    EXPECT_EQ(soundItem(""), 0);
    EXPECT_EQ(soundItem("AttentionF.wav"), 2);
    // Sound names are matched by case, so a name that differs only in case falls through to item
    // 4, the custom item.
    EXPECT_EQ(soundItem("attentionf.wav"), 4);  // exact names only
    EXPECT_EQ(builtInSoundName(3), "Solfami.wav");
}

class FileNameBoxTest : public ::testing::Test {
protected:
    FakePlatform platform;
    // The title and filter given here are what the browse test expects the file dialog to be asked
    // with.
    FileNameBox box{platform, "Select *.wav file", "Sound files (wav) (*.wav)"};
    QTemporaryDir dir;
};

TEST_F(FileNameBoxTest, YieldsTheWholeTextOnlyWhenItNamesAFile)
{
    // The name has a space, so only a file that exists on disk makes the box return the whole
    // text.
    const QString spaced = dir.filePath("my bell.wav");
    test::writeFile(spaced, "RIFF");
    box.setText(spaced);
    EXPECT_EQ(box.fileName(), spaced);
    box.setText(dir.filePath("my gong.wav"));
    // No such file exists, so the text is cut at its first blank and only the folder path plus
    // "my" is left.
    EXPECT_EQ(box.fileName(), dir.filePath("my"));
    box.setText("");
    EXPECT_EQ(box.fileName(), "");
}

TEST_F(FileNameBoxTest, BrowseAsksTheFileDialog)
{
    platform.queueFileName(QString("/sounds/gong.wav"));
    box.browseButton()->click();
    EXPECT_EQ(box.text(), "/sounds/gong.wav");
    EXPECT_EQ(platform.fileDialogTitles(), QStringList{"Select *.wav file"});
    EXPECT_EQ(platform.fileDialogFilters(), QStringList{"Sound files (wav) (*.wav)"});
    // No second name was queued, so this browse acts as a cancel and must leave the text
    // unchanged.
    box.browseButton()->click();  // cancelled: the text stays
    EXPECT_EQ(box.text(), "/sounds/gong.wav");
}

// Drags `mime` over the box and drops it; true when the box took the drag.
bool dragAndDrop(QWidget& target, QMimeData& mime)
{
    // The enter event must be accepted before the drop is sent, as in a real drag; a refused enter
    // returns false and sends no drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

TEST_F(FileNameBoxTest, TakesADroppedFile)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/home/me/ding.wav")});
    EXPECT_TRUE(dragAndDrop(box, mime));
    EXPECT_EQ(box.text(), "/home/me/ding.wav");

    QMimeData text;
    text.setText("not a file");
    // Plain text carries no URLs, so the box refuses the drag and keeps the file dropped before.
    EXPECT_FALSE(dragAndDrop(box, text));
    EXPECT_EQ(box.text(), "/home/me/ding.wav");
}

}  // namespace
