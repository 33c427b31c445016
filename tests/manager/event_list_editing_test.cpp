/*
 * Starts each test from a file of three events, the last one pending, and exercises the events
 * grid of the Events Manager. Remove blanks a row in place and rewrites the file without it; Edit,
 * reached by the button, the menu action or a double click, opens a modal description editor that
 * stores only on Done. Other tests cover refusals on empty lines, saving from the menu, an edit
 * left open across midnight, the length limit of both description boxes, keyboard access, and
 * keeping the chosen event when another program rewrites the file. Since a click that opens the
 * modal editor does not return until it closes, the editor's actions are scheduled first with
 * whileEditorOpen, and results are read back from the file through stored().
 */
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "manager/event_edit_dialog.h"
#include "tests/support/app_fixture.h"
#include "events/whole_file.h"
#include "widgets/one_line_text_edit.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

// The grid shows these three plus one trailing blank row, so four rows.
const std::vector<EventRow> kThree = {{"01-05-2026", "0", "first", "N"},
                                      {"02-05-2026", "1", "second", "N"},
                                      {"03-05-2026", "2", "third", "Y"}};

class EventListEditingTest : public AppFixture {
protected:
    void SetUp() override
    {
        // Written before start() so the program reads the three events when it comes up.
        writeEvents(eventsFileWith(kThree));
        start();
    }
    void doubleClick(int row, int column)
    {
        QTableView* grid = child<QTableView>(form(), "sgEventList");
        const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
        // A single click first selects the cell, then the double click lands at the centre of that
        // cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    std::vector<std::string> storedDescriptions() const
    {
        const IniFile ini = stored();
        std::vector<std::string> out;
        // Removed events leave no key, so this list shows what the file keeps, in the order keys()
        // gives.
        for (const std::string& key : ini.keys("Events"))
            out.push_back(ini.readString("Events", key, ""));
        return out;
    }
    // Runs `inDialog` once the modal description editor is up.
    void whileEditorOpen(const std::function<void(EventEditDialog&)>& inDialog)
    {
        // The single shot fires from the event loop the modal editor runs, so inDialog acts on the
        // open editor and must end by closing it, or the click never returns.
        QTimer::singleShot(0, &program->windows().eventEdit(), [this, inDialog] {
            ASSERT_TRUE(program->windows().eventEdit().isVisible());
            inDialog(*&program->windows().eventEdit());
        });
    }
};

TEST_F(EventListEditingTest, GridShowsTheListCellForCell)
{
    QAbstractItemModel* model = child<QTableView>(form(), "sgEventList")->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(1, 0).data().toString(), "02-05-2026");
    EXPECT_EQ(model->index(1, 1).data().toString(), "1");
    EXPECT_EQ(model->index(1, 2).data().toString(), "second");
    EXPECT_EQ(model->index(2, 3).data().toString(), "Y");
    EXPECT_EQ(model->index(3, 0).data().toString(), "");
    // Column widths are fixed: 110 for the date and 728 for the description.
    EXPECT_EQ(child<QTableView>(form(), "sgEventList")->columnWidth(0), 110);
    EXPECT_EQ(child<QTableView>(form(), "sgEventList")->columnWidth(2), 728);
    // Cells cannot be edited in the grid; descriptions change only through the editor.
    EXPECT_FALSE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(EventListEditingTest, RemoveBlanksTheRowInPlaceAndRenumbersTheFile)
{
    form().selectRow(1);
    child<QPushButton>(form(), "btnRemove")->click();
    EXPECT_TRUE(ctx->events.row(1).isBlank());
    // The row is blanked but kept, so the grid still has four rows and the selection stays on it.
    EXPECT_EQ(ctx->events.rowCount(), 4);
    EXPECT_EQ(form().currentRow(), 1);
    EXPECT_EQ(storedDescriptions(), (std::vector<std::string>{"first", "third"}));
    // The "Check" value matches the two events the file still holds.
    EXPECT_EQ(stored().readString("Check", "Check", ""), "2");
    EXPECT_TRUE(platform.messages().empty());  // no question asked

    // after a restart the empty line is gone
    stop();
    start();
    // A fresh read skips the blank row, leaving two events and the trailing blank.
    EXPECT_EQ(ctx->events.rowCount(), 3);
    EXPECT_EQ(ctx->events.row(1).description, "third");
}

TEST_F(EventListEditingTest, EditStoresTheNewDescription)
{
    form().selectRow(2);
    whileEditorOpen([](EventEditDialog& editor) {
        EXPECT_EQ(child<OneLineTextEdit>(editor, "MemoEventEdit")->text(), "third");
        child<OneLineTextEdit>(editor, "MemoEventEdit")->setText("third, moved");
        child<QPushButton>(editor, "btnDone")->click();
    });
    // Returns only once the editor has closed.
    child<QPushButton>(form(), "btnEdit")->click();
    EXPECT_FALSE(program->windows().eventEdit().isVisible());
    EXPECT_EQ(ctx->events.row(2).description, "third, moved");
    EXPECT_EQ(storedDescriptions(), (std::vector<std::string>{"first", "second", "third, moved"}));
}

TEST_F(EventListEditingTest, EditToEmptyStoresAnEmptyDescription)
{
    form().selectRow(0);
    whileEditorOpen([](EventEditDialog& editor) {
        child<OneLineTextEdit>(editor, "MemoEventEdit")->setText("");
        child<QPushButton>(editor, "btnDone")->click();
    });
    // The menu action opens the same editor as the button.
    form().findChild<QAction*>("EditEventDescription1")->trigger();
    EXPECT_EQ(ctx->events.row(0).description, "");
    EXPECT_EQ(storedDescriptions().front(), "");
}

TEST_F(EventListEditingTest, ClosingTheEditorChangesNothing)
{
    // Bytes and modification time are both kept, to prove that closing without Done writes nothing
    // at all.
    const QByteArray before = storedBytes();
    const QDateTime written = QFileInfo(eventsPath()).lastModified();
    form().selectRow(0);
    whileEditorOpen([](EventEditDialog& editor) {
        child<OneLineTextEdit>(editor, "MemoEventEdit")->setText("changed");
        QTest::keyClick(child<OneLineTextEdit>(editor, "MemoEventEdit"),
                        Qt::Key_Return);  // no line break, no Done
        EXPECT_EQ(child<OneLineTextEdit>(editor, "MemoEventEdit")->text(), "changed");
        editor.close();
    });
    child<QPushButton>(form(), "btnEdit")->click();
    EXPECT_EQ(ctx->events.row(0).description, "first");
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(QFileInfo(eventsPath()).lastModified(), written);
}

TEST_F(EventListEditingTest, DoubleClickEditsLikeTheButton)
{
    form().selectRow(1);
    whileEditorOpen([](EventEditDialog& editor) {
        child<OneLineTextEdit>(editor, "MemoEventEdit")->setText("by double click");
        child<QPushButton>(editor, "btnDone")->click();
    });
    doubleClick(1, 0);
    EXPECT_EQ(ctx->events.row(1).description, "by double click");
}

TEST_F(EventListEditingTest, EmptyLinesCanNotBeEdited)
{
    // the trailing blank row, a removed row, and the row right after a new event
    form().selectRow(3);
    // Three refusals: the trailing blank row, row 0 once it has been removed, and a double click
    // on that same blank row.
    child<QPushButton>(form(), "btnEdit")->click();
    form().selectRow(0);
    child<QPushButton>(form(), "btnRemove")->click();
    child<QPushButton>(form(), "btnEdit")->click();
    doubleClick(0, 1);
    // Each refusal shows one warning box and beeps once.
    EXPECT_EQ(platform.messageTexts(), QStringList(3, "Empty lines can not be edited."));
    EXPECT_EQ(platform.beeps(), 3);
    for (const auto& box : platform.messages()) {
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.icon, MessageIcon::Warning);
    }
    EXPECT_FALSE(program->windows().eventEdit().isVisible());
}

TEST_F(EventListEditingTest, RemovingTheBlankRowRewritesTheFileUnchanged)
{
    // Saved first so the file is in the form the program writes; removing the blank row must then
    // leave it byte for byte the same.
    form().findChild<QAction*>("SaveEventList1")->trigger();
    const QByteArray before = storedBytes();
    form().selectRow(3);
    child<QPushButton>(form(), "btnRemove")->click();
    EXPECT_EQ(storedBytes(), before);
    EXPECT_EQ(ctx->events.rowCount(), 4);
}

TEST_F(EventListEditingTest, SaveEventsListWritesTheList)
{
    // Saving from the menu recreates the file from the list even when it is gone.
    QFile::remove(eventsPath());
    form().findChild<QAction*>("SaveEventList1")->trigger();
    EXPECT_EQ(storedDescriptions(), (std::vector<std::string>{"first", "second", "third"}));
}

// The day change reloads the list, which drops the blank rows of removals; an edit left open
// across midnight must still land on the event it was opened on.
TEST_F(EventListEditingTest, EditLeftOpenAcrossMidnightKeepsItsEvent)
{
    // Two seconds before midnight; the pass inside the editor carries the clock past it.
    platform.setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 58)));
    form().selectRow(0);
    child<QPushButton>(form(), "btnRemove")->click();
    form().selectRow(2);
    whileEditorOpen([this](EventEditDialog& editor) {
        pass(5000);  // past midnight
        child<OneLineTextEdit>(editor, "MemoEventEdit")->setText("third, edited");
        child<QPushButton>(editor, "btnDone")->click();
    });
    child<QPushButton>(form(), "btnEdit")->click();
    // The reload drops the blank row left by the removal, so "third" moves from row 2 to row 1 and
    // the edit must follow it there.
    pass(1000);  // the day change comes once the editor has closed
    EXPECT_EQ(reminderDay(), QDate(2026, 3, 11));
    EXPECT_EQ(storedDescriptions(), (std::vector<std::string>{"second", "third, edited"}));
    EXPECT_EQ(ctx->events.row(1).description, "third, edited");
}

// The boxes hold no more than the file keeps, so nothing is cut silently later.
TEST_F(EventListEditingTest, DescriptionBoxesRefuseTextBeyondWhatTheFileKeeps)
{
    for (OneLineTextEdit* box :
         {child<OneLineTextEdit>(form(), "Memo1"),
          child<OneLineTextEdit>(program->windows().eventEdit(), "MemoEventEdit")}) {
        // 2047 characters: with 2046 already in, only "x" of "xyz" is accepted.
        EXPECT_EQ(box->maxLength(), 2047);
        // A character that takes more than one byte in UTF-8, so the limit is shown to count
        // characters, not bytes.
        box->setText(QString(2046, QChar(0xE9)));
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, "xyz");
        EXPECT_EQ(box->text(), QString(2046, QChar(0xE9)) + "x");
    }
    OneLineTextEdit box;
    box.setMaxLength(3);
    box.setText("ab");
    box.moveCursor(QTextCursor::Start);
    box.insertPlainText(QString::fromUtf8("😀😀"));  // pasted at the start: the rest refused
    // The limit counts code points: "ab" plus one two-unit emoji makes 3, so the second emoji is
    // refused.
    EXPECT_EQ(box.text(), QString::fromUtf8("😀ab"));
    box.setText("abcdef");
    // setText is cut to the limit as well.
    EXPECT_EQ(box.text(), "abc");
}

// Without a mouse: Alt+D into the list, arrows to the event, the buttons by Tab; F10 opens
// the menu bar.
TEST_F(EventListEditingTest, ListAndMenusAreReachedByKeyboard)
{
    form().show();
    // Shown and made active so the key clicks reach the window's shortcuts.
    QApplication::setActiveWindow(&form());
    QTest::keyClick(&form(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(child<QTableView>(form(), "sgEventList")->hasFocus());
    QTest::keyClick(child<QTableView>(form(), "sgEventList"), Qt::Key_Down);
    QTest::keyClick(child<QTableView>(form(), "sgEventList"), Qt::Key_Down);
    // Two Down presses move the selection from row 0 to row 2, "third".
    EXPECT_EQ(form().currentRow(), 2);
    child<QPushButton>(form(), "btnRemove")->click();
    EXPECT_EQ(storedDescriptions(), (std::vector<std::string>{"first", "second"}));

    // F10 activates the first menu of the menu bar.
    QTest::keyClick(&form(), Qt::Key_F10);
    EXPECT_EQ(child<QMenuBar>(form(), "MainMenu1")->activeAction(),
              child<QMenuBar>(form(), "MainMenu1")->actions().constFirst());
}

// Another program's file read while an event is chosen: the choice stays on that event, so
// Edit and Remove act on it, wherever it moved; one removed meanwhile is said to be gone.
TEST_F(EventListEditingTest, TheChosenEventStaysChosenWhenTheListIsReadAgain)
{
    // Counts resets of the list, rewrites the file by rename and waits up to 5000 ms for the
    // reload; the local QObject drops the connection when the lambda returns.
    const auto readAgain = [this](const std::vector<EventRow>& rows) {
        int resets = 0;
        QObject context;
        QObject::connect(&ctx->events, &EventList::wasReset, &context, [&resets] { ++resets; });
        writeWholeFile(eventsPath(), eventsFileWith(rows));  // as a sync tool, by rename
        return waitUntil([&resets] { return resets > 0; }, 5000);
    };
    // An event is added above, so the trailing blank row moves from 3 to 4 and the choice follows
    // it.
    form().selectRow(3);  // the blank row a new event goes in: still the last one
    ASSERT_TRUE(readAgain({{"29-04-2026", "0", "older", "N"}, kThree[0], kThree[1], kThree[2]}));
    EXPECT_EQ(form().currentRow(), 4);
    form().selectRow(3);  // "third"
    // "older" is replaced by "new", so "third" stays at row 3; Edit and Remove still act on it.
    ASSERT_TRUE(readAgain({{"30-04-2026", "0", "new", "N"}, kThree[0], kThree[1], kThree[2]}));
    EXPECT_EQ(form().currentRow(), 3);
    whileEditorOpen([](EventEditDialog& editor) {
        EXPECT_EQ(child<OneLineTextEdit>(editor, "MemoEventEdit")->text(), "third");
        child<QPushButton>(editor, "btnDone")->click();
    });
    child<QPushButton>(form(), "btnEdit")->click();
    child<QPushButton>(form(), "btnRemove")->click();
    EXPECT_EQ(storedDescriptions(), (std::vector<std::string>{"new", "first", "second"}));
    EXPECT_TRUE(platform.messages().empty());

    form().selectRow(2);  // "second"
    // "second" is gone from the new file, so nothing is chosen, and both buttons report it instead
    // of acting on another event.
    ASSERT_TRUE(readAgain({{"30-04-2026", "0", "new", "N"}, kThree[0]}));
    EXPECT_EQ(form().currentRow(), -1);
    for (const char* button : {"btnRemove", "btnEdit"})
        child<QPushButton>(form(), button)->click();
    const QString gone =
        "The event you chose is no longer in the list: another program changed or removed it.";
    EXPECT_EQ(platform.messageTexts(), (QStringList{gone, gone}));
    EXPECT_EQ(storedDescriptions(), (std::vector<std::string>{"new", "first"}));
}

}  // namespace
