/*
 * Drives the year overview window through its fixture. SetUp makes a temporary directory current,
 * writes a stored-events file and starts the program. Tests then reach the window, its YearGrid
 * and the grid's popup menu by object name. Answers to dialogs (texts, colours, file names) are
 * queued on `platform` before the triggering command, and the messages it recorded and the files
 * it opened are checked afterwards.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include "tests/support/app_fixture.h"
#include "tests/support/named_pipe.h"
#include "yearview/year_overview_window.h"
#include "yearview/year_grid.h"
#include "yearview/note_edit_dialog.h"

using namespace vorundix;
using namespace vorundix::test;

namespace {

class YearOverviewTest : public AppFixture {
protected:
    void SetUp() override
    {
        QDir::setCurrent(dir.path());  // year files and pages live in the current directory
        // The 10-03 Yearly entry comes after the monthly rent, so on 10 March its note, Dentist,
        // wins.
        writeEvents(eventsFileWith({{"25-12-xx : Yearly", "0", "Christmas", "N"},
                                    {"10-xx-xx : Monthly", "0", "Rent", "N"},
                                    {"Friday : Weekly", "0", "Gym", "N"},
                                    {"04-07-2026", "0", "Party", "N"},
                                    {"10-03-xx : Yearly", "0", "Dentist", "N"}}));
        start();
    }
    // Moves the current directory off the test's directory so later tests do not run inside it.
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }

    YearOverviewWindow& planner() { return program->windows().yearOverview(); }
    YearGrid& grid() { return *child<YearGrid>(planner(), "PIM"); }
    // Looks up the cell of the date in the year the grid shows; cellOfDate's result is
    // dereferenced unchecked, so the date must lie in that year.
    const YearCell& day(int month, int d)
    {
        return grid().cells().cell(*grid().cellOfDate(QDate(grid().gridYear(), month, d)));
    }
    void selectDay(int month, int d)
    {
        grid().setCurrentCell(*grid().cellOfDate(QDate(grid().gridYear(), month, d)));
    }
    // Captions are matched with their ampersands. A missing command records a test failure and
    // gives nullptr.
    QAction* command(const QString& caption)
    {
        for (QAction* a : grid().popupMenu()->actions()) {
            if (a->text() == caption)
                return a;
        }
        ADD_FAILURE() << "no command " << caption.toStdString();
        return nullptr;
    }
    // Edits the current day's note: `text` and OK, or Cancel when there is no text.
    void edit(const std::optional<QString>& text)
    {
        // The edit dialog is modal, so the answer is scheduled before the command is triggered and
        // runs from inside the dialog's event loop.
        QTimer::singleShot(0, &form(), [text] {
            auto* editor = qobject_cast<NoteEditDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            // The memo should have focus whenever the dialog window is active.
            EXPECT_TRUE(child<QPlainTextEdit>(*editor, "Memo1")->hasFocus() ||
                        !editor->isActiveWindow());
            if (text) {
                child<QPlainTextEdit>(*editor, "Memo1")->setPlainText(*text);
                child<QPushButton>(*editor, "btnOK")->click();
            } else {
                // Escape cancels the dialog, leaving the note as it was.
                QTest::keyClick(editor, Qt::Key_Escape);
            }
        });
        command("&Edit")->trigger();
    }
};

TEST_F(YearOverviewTest, OpenersShowTheStoredEventsOnTheirDays)
{
    // The alert window's PIM button is one opener; the main form's button further down is another.
    child<QPushButton>(alert(), "btnPIM")->click();
    ASSERT_TRUE(planner().isVisible());
    EXPECT_EQ(planner().windowTitle(), " Year Overview");
    EXPECT_EQ(grid().gridYear(), 2026);
    EXPECT_EQ(day(12, 25).note, "Christmas");
    EXPECT_EQ(day(3, 10).note, "Dentist");  // the later event wins
    EXPECT_EQ(day(4, 10).note, "Rent");
    EXPECT_EQ(day(7, 4).note, "Party");
    EXPECT_EQ(day(3, 13).note, "");  // a Friday

    selectDay(12, 25);
    // Emitting mouseUp directly stands in for a click. The label shows the current cell's note
    // after a leading space, and the heading cell gives just the space.
    emit grid().mouseUp();  // a click on the grid
    EXPECT_EQ(child<QLabel>(planner(), "lblPIM")->text(), " Christmas");
    grid().setCurrentCell({0, 0});
    emit grid().mouseUp();  // a click on the grid
    EXPECT_EQ(child<QLabel>(planner(), "lblPIM")->text(), " ");
    child<QPushButton>(planner(), "btnClose")->click();
    EXPECT_FALSE(planner().isVisible());

    child<QPushButton>(form(), "btnPIM")->click();
    EXPECT_TRUE(planner().isVisible());
    EXPECT_TRUE(form().findChild<QAction*>("ShowYearOverview1")->isEnabled());
    EXPECT_TRUE(
        child<QMenu>(alert(), "PopupMenu1")->findChild<QAction*>("YearOverview1")->isEnabled());
}

TEST_F(YearOverviewTest, MenuReadsAsGivenAndDayCommandsNeedADay)
{
    planner().show();
    QStringList captions;
    for (QAction* a : grid().popupMenu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators are listed as "-", so the order of groups is checked along with the captions.
    EXPECT_EQ(captions, (QStringList{"&Year...",
                                     "-",
                                     "&Edit",
                                     "&Date &Color...",
                                     "&No Date Color",
                                     "-",
                                     "&Copy",
                                     "Cu&t",
                                     "&Paste",
                                     "&Delete",
                                     "-",
                                     "&Save All Info",
                                     "Save Found Info",
                                     "-",
                                     "&Border Color...",
                                     "Book&Mark Color...",
                                     "-",
                                     "&Find...",
                                     "Find &All",
                                     "Clear Find"}));
    // Emitting aboutToShow makes the menu recompute which commands fit the current cell.
    const auto enabled = [this] {
        emit grid().popupMenu()->aboutToShow();
        QStringList on;
        for (QAction* a : grid().popupMenu()->actions()) {
            if (a->isEnabled() && !a->isSeparator())
                on << a->text();
        }
        return on;
    };
    // On a month name only the commands not tied to a day are enabled.
    grid().setCurrentCell({0, 3});  // a month name
    EXPECT_EQ(enabled(),
              (QStringList{"&Year...", "&Save All Info", "Save Found Info", "&Border Color...",
                           "Book&Mark Color...", "&Find...", "Find &All", "Clear Find"}));
    selectDay(3, 1);
    // On a day all 15 commands that are not separators are enabled.
    EXPECT_EQ(enabled().size(), 15);
}

TEST_F(YearOverviewTest, YearCommandTakesYearsFrom1999To2050)
{
    planner().show();
    struct Case {
        QString answer;
        int year;
        bool message;
    };
    // Only 2030 changes the year. 2051 and an empty answer leave it without a message, while abc,
    // -5 and 70000 also bring "invalid year".
    const Case cases[] = {{"2051", 2026, false}, {"abc", 2026, true}, {"-5", 2026, true},
                          {"70000", 2026, true}, {"", 2026, false},   {"2030", 2030, false}};
    std::vector<int> fired;
    // yearChanged must fire once, for 2030 alone.
    QObject::connect(&grid(), &YearGrid::yearChanged,
                     [&fired](int year) { fired.push_back(year); });
    for (const Case& c : cases) {
        platform.clearMessages();
        platform.queueText(c.answer);
        command("&Year...")->trigger();
        EXPECT_EQ(grid().gridYear(), c.year) << c.answer.toStdString();
        EXPECT_EQ(platform.messageTexts().contains("invalid year"), c.message)
            << c.answer.toStdString();
    }
    EXPECT_EQ(fired, std::vector<int>{2030});
    // The events are placed again for 2030; the 4 July party is dated 2026, so it is not.
    EXPECT_EQ(day(12, 25).note, "Christmas");  // the events of 2030 placed
    EXPECT_EQ(day(7, 4).note, "");
    EXPECT_EQ(grid().cells().cell(0, 0).text, "2030");
}

TEST_F(YearOverviewTest, UnreadableYearFileAnswersInvalidYear)
{
    planner().show();
    // A year file of one short line makes the command answer "invalid year" right after its
    // prompt.
    writeFile(dir.filePath("year2031.csv"), "too short\r\n");
    platform.queueText("2031");
    command("&Year...")->trigger();
    EXPECT_EQ(platform.messageTexts(), (QStringList{"Enter year (1999-2050):", "invalid year"}));
}

// The first `records` cells of a year file for `year`, as laid out, with a note on 7 January,
// then a record that is cut short.
QByteArray yearFileBrokenAfter(int year, int records)
{
    // Lays out `year` and notes 7 January, then writes the first `records` cells in the same
    // row-by-row order readYearFile expects, with notes quoted and colours as decimals. A
    // two-field record follows.
    YearCells cells(QDate(year, 1, 1));
    cells.setShownYear(year);
    cells.layOutYear(RegionalSettings::english(), true);
    cells.putDateNote("from the file", QDate(year, 1, 7));
    QByteArray content;
    for (int i = 0; i < records; ++i) {
        const YearCell& c = cells.cell(i % YearCells::kColumns, i / YearCells::kColumns);
        content += QStringLiteral("\"%1\",\"%2\",%3,%4,false\r\n")
                       .arg(c.text, c.note)
                       .arg(c.plainColor)
                       .arg(c.dateColor)
                       .toUtf8();
    }
    return content + "cut,short\r\n";
}

// A year file that fails part-way leaves the new year laid out whole, with what was read
// before the fault; choosing the year again reads the file again.
TEST_F(YearOverviewTest, YearFileFailingPartWayLeavesTheNewYearWhole)
{
    planner().show();
    // Three rows are the heading, January and February, so the fault comes at the first March
    // record, after 7 January has been read.
    writeFile(dir.filePath("year2031.csv"), yearFileBrokenAfter(2031, 3 * YearCells::kColumns));
    platform.clearMessages();
    platform.queueText("2031");
    command("&Year...")->trigger();
    EXPECT_EQ(platform.messageTexts().last(), "invalid year");
    EXPECT_EQ(grid().gridYear(), 2031);
    // Every month's last day shows its number in the column for its weekday: (column - 1) % 7
    // equals dayOfWeek % 7, so column 1 is a Sunday, whose dayOfWeek of 7 gives 0.
    for (int month = 1; month <= 12; ++month) {
        const QDate last(2031, month, QDate(2031, month, 1).daysInMonth());
        EXPECT_EQ(day(month, last.day()).text, QString::number(last.day())) << month;
        EXPECT_EQ((grid().cellOfDate(last)->column - 1) % 7, last.dayOfWeek() % 7) << month;
    }
    EXPECT_EQ(day(1, 7).note, "from the file");
    EXPECT_TRUE(day(12, 25).note.isEmpty());  // the year shown before left nothing behind

    // Chopping the 11 bytes of "cut,short\r\n" leaves a whole, readable file. With only the prompt
    // recorded, the file is shown to be read afresh rather than remembered as bad.
    writeFile(dir.filePath("year2031.csv"),
              yearFileBrokenAfter(2031, YearCells::kColumns * YearCells::kRows).chopped(11));
    platform.clearMessages();
    platform.queueText("2031");
    command("&Year...")->trigger();
    EXPECT_EQ(platform.messageTexts(), QStringList{"Enter year (1999-2050):"});
}

// Tab and Shift+Tab lead out of the grid to the buttons and back; arrows move inside.
TEST_F(YearOverviewTest, TabLeavesTheGridArrowsMoveInside)
{
    planner().show();
    // The window is made active so that focus changes and key clicks reach the grid.
    QApplication::setActiveWindow(&planner());
    grid().setFocus();
    selectDay(5, 5);
    QTest::keyClick(&grid(), Qt::Key_Right);
    EXPECT_EQ(grid().currentCell(), *grid().cellOfDate(QDate(2026, 5, 6)));
    QTest::keyClick(&grid(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(planner(), "btnMenu"));
    // From the menu button, Tab goes on to the close button, and two Shift+Tabs lead back to the
    // grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(planner(), "btnClose"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &grid());
}

// Two-digit days fit whole in the 14-pixel day columns, in the grid's font and in bold (today).
TEST_F(YearOverviewTest, TwoDigitDaysFitTheirColumns)
{
    QFont bold = grid().font();
    bold.setBold(true);
    for (const QFont& font : {grid().font(), bold}) {
        for (const char* day : {"28", "29", "30", "31"}) {
            // The width allowed is one pixel less than a day column. The fitted font must hold
            // each two-digit day and never go below 5 points.
            const QFont fitted = YearGrid::fittingFont(font, day, grid().columnWidth(1) - 1);
            EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(day), grid().columnWidth(1) - 1)
                << day;
            EXPECT_GE(fitted.pointSizeF(), 5.0);
        }
    }
    EXPECT_EQ(YearGrid::fittingFont(grid().font(), "7", 13), grid().font());  // one digit: as it is
}

// Hints show a note as typed: markup stays text, line breaks stay breaks.
TEST_F(YearOverviewTest, HintShowsTheNoteAsPlainText)
{
    planner().show();
    selectDay(5, 5);
    edit(QStringLiteral("Call <b>Bob</b> at 5\nthen buy milk"));
    // Row 5 is May, and the column is that of 5 May. The help event is sent to the viewport as a
    // hover would be, and QToolTip::text reads the hint then shown.
    const QRect cellRect =
        grid().visualRect(grid().model()->index(5, grid().cellOfDate(QDate(2026, 5, 5))->column));
    QHelpEvent help(QEvent::ToolTip, cellRect.center(),
                    grid().viewport()->mapToGlobal(cellRect.center()));
    QApplication::sendEvent(grid().viewport(), &help);
    const QString hint = QToolTip::text();
    // The hint is rich text: the typed markup comes out escaped, and the line break becomes a <br
    // tag.
    EXPECT_TRUE(hint.contains("Call &lt;b&gt;Bob&lt;/b&gt; at 5<br")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("then buy milk")) << hint.toStdString();
    EXPECT_FALSE(hint.contains("<b>")) << hint.toStdString();
}

TEST_F(YearOverviewTest, EditingCuttingAndDeletingKeepTheColourRules)
{
    planner().show();
    selectDay(5, 5);
    edit(QStringLiteral("first\nsecond"));
    // A typed LF is stored as CRLF, and a new note gets the note colour as its date colour.
    EXPECT_EQ(day(5, 5).note, "first\r\nsecond");
    EXPECT_TRUE(day(5, 5).hasDateColor);
    EXPECT_EQ(day(5, 5).dateColor, kNoteColor);

    edit(std::nullopt);  // Cancel
    EXPECT_EQ(day(5, 5).note, "first\r\nsecond");

    command("Cu&t")->trigger();
    // The clipboard gets the note with LF line breaks.
    EXPECT_EQ(QApplication::clipboard()->text(), "first\nsecond");
    EXPECT_EQ(day(5, 5).note, "");
    EXPECT_TRUE(day(5, 5).hasDateColor);  // cut leaves the colour
    command("&Paste")->trigger();
    EXPECT_EQ(day(5, 5).note, "first\r\nsecond");
    command("&Delete")->trigger();
    EXPECT_TRUE(day(5, 5).hasDateColor);  // so does delete
    // Saving an empty text, unlike Cancel, stores the note as empty, and that drops the date
    // colour.
    edit(QString());
    EXPECT_FALSE(day(5, 5).hasDateColor);  // an emptied note drops it

    // The queued colour is what the Date Color command's colour dialog returns.
    platform.queueColour(0x00FF00);
    command("&Date &Color...")->trigger();
    EXPECT_EQ(day(5, 5).dateColor, 0x00FF00u);
    edit(QStringLiteral("note"));
    EXPECT_EQ(day(5, 5).dateColor, 0x00FF00u);  // its own colour stays
    command("&No Date Color")->trigger();
    EXPECT_FALSE(day(5, 5).hasDateColor);

    bool refused = false;
    // noteChanging hands its handlers the new text and a flag. Clearing the flag refuses the edit,
    // so the note stays as it was.
    QObject::connect(&grid(), &YearGrid::noteChanging, [&refused](QString&, bool& canChange) {
        canChange = false;
        refused = true;
    });
    edit(QStringLiteral("refused"));
    EXPECT_TRUE(refused);
    EXPECT_EQ(day(5, 5).note, "note");
}

TEST_F(YearOverviewTest, FindAndExportWriteTheirPagesAndOpenThem)
{
    planner().show();
    // The search ignores letter case, so CHRIST marks Christmas but not the rent days.
    platform.queueText(QStringLiteral("CHRIST"));
    command("&Find...")->trigger();
    EXPECT_TRUE(day(12, 25).marked);
    EXPECT_FALSE(day(4, 10).marked);

    // The pages go to the current directory as Foundyear<year>.html and year<year>.html, and each
    // is opened after it is written, in command order.
    command("Save Found Info")->trigger();
    command("&Save All Info")->trigger();
    EXPECT_EQ(platform.opened(),
              (QStringList{dir.filePath("Foundyear2026.html"), dir.filePath("year2026.html")}));
    const QByteArray found = readFile(dir.filePath("Foundyear2026.html"));
    EXPECT_EQ(found.count("<tr>"), 1);
    EXPECT_TRUE(found.contains("<td width=20%>25-Dec-2026 Fri</td>\r\n<td>Christmas</td>"));
    // One Christmas row, one row for the 10th of each month (10 March carrying Dentist instead of
    // Rent) and the 4 July party; Fridays' gym gives none.
    EXPECT_EQ(readFile(dir.filePath("year2026.html")).count("<tr>"),
              1 + 12 + 1);  // the dentist on a rent day

    platform.queueText(QString());
    command("&Find...")->trigger();  // an empty search leaves no marks
    EXPECT_FALSE(day(12, 25).marked);
    // Find All marks 10 April as well, which the search did not match.
    command("Find &All")->trigger();
    EXPECT_TRUE(day(4, 10).marked);
    command("Clear Find")->trigger();
    EXPECT_FALSE(day(4, 10).marked);
}

// A page that cannot be written is said so and nothing is opened. (A folder stands where the
// page would go: even the superuser cannot write there.)
TEST_F(YearOverviewTest, ExportThatCannotBeWrittenSaysSoAndOpensNothing)
{
    planner().show();
    // A directory stands at each page's path, so neither page can be written; each command reports
    // once and opens nothing.
    for (const char* page : {"year2026.html", "Foundyear2026.html"})
        QDir(dir.path()).mkdir(page);
    platform.queueText(QStringLiteral("CHRIST"));
    command("&Find...")->trigger();
    platform.clearMessages();
    command("Save Found Info")->trigger();
    command("&Save All Info")->trigger();
    ASSERT_EQ(platform.messageTexts().size(), 2);
    for (const QString& text : platform.messageTexts())
        EXPECT_TRUE(text.startsWith("Unable to write to")) << text.toStdString();
    EXPECT_TRUE(platform.opened().isEmpty());
}

// Showing clears the notes of the coming year's days before placing the events afresh.
TEST_F(YearOverviewTest, ShowingAgainReadsTheFileAsLastSaved)
{
    planner().show();
    selectDay(3, 20);
    // Both notes are typed in the grid only. Closing and showing again, after the events file has
    // changed, shows which notes survive.
    edit(QStringLiteral("typed"));
    selectDay(1, 5);
    edit(QStringLiteral("earlier"));
    child<QPushButton>(planner(), "btnClose")->click();
    writeEvents(eventsFileWith({{"25-12-xx : Yearly", "0", "Xmas", "N"}}));
    planner().show();
    EXPECT_EQ(day(12, 25).note, "Xmas");
    EXPECT_EQ(day(3, 20).note, "");        // within the coming 367 days
    EXPECT_EQ(day(1, 5).note, "earlier");  // before today: kept
    // The new events file has no rent entry, so 10 April is left empty once its old note is
    // cleared.
    EXPECT_EQ(day(4, 10).note, "");
}

TEST_F(YearOverviewTest, GridIsATableForKeyboardAndScreenReaders)
{
    planner().show();
    selectDay(3, 10);
    QTest::keyClick(&grid(), Qt::Key_Right);
    // Right moves from 10 March to the next day's cell.
    EXPECT_EQ(grid().cells().dateOfCell(grid().currentCell()), QDate(2026, 3, 11));
    const QModelIndex christmas =
        grid().model()->index(12, grid().cellOfDate(QDate(2026, 12, 25))->column);
    // The accessible text of a day cell is its number, a colon and its note.
    EXPECT_EQ(christmas.data(Qt::AccessibleTextRole).toString(), "25: Christmas");
    std::vector<QDate> selected;
    QObject::connect(
        &grid(), &YearGrid::dateSelected,
        [&selected](QDate date, const QString&, uint32_t) { selected.push_back(date); });
    // Down keeps the column, landing on 8 April, and dateSelected fires for it. Moving onto the
    // April month name fires nothing.
    QTest::keyClick(&grid(), Qt::Key_Down);
    grid().setCurrentCell({0, 4});
    EXPECT_EQ(selected, std::vector<QDate>{QDate(2026, 4, 8)});  // same weekday column
}

// A bad year file in the folder the program starts from must not keep it from starting.
TEST_F(YearOverviewTest, UnreadableYearFileAtStartIsReportedAndTheProgramRuns)
{
    stop();
    // The program is restarted with a year file for the current year whose first record has a bad
    // colour.
    writeFile(dir.filePath("year2026.csv"), "2026,\"\",pink,0,false\r\n");
    platform.clearMessages();
    start();
    // The colour error is reported once, and the window still opens on the year, laid out in full.
    EXPECT_EQ(platform.messageTexts(), QStringList{"'pink' is not a valid integer value"});
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(grid().gridYear(), 2026);
    EXPECT_TRUE(grid().isTodayCell(*grid().cellOfDate(platform.today())));  // laid out whole
    EXPECT_EQ(day(12, 31).text, "31");
}

// A named pipe as a year file is refused at once, at the start as for another year: reading
// it would wait for a writer.
TEST_F(YearOverviewTest, NamedPipeAsYearFileIsRefusedAtOnce)
{
    stop();
    // Both year files are named pipes: this year's, read at start, and 2031's, read by the Year
    // command.
    const NamedPipe thisYear(dir.filePath("year2026.csv"));
    const NamedPipe nextYears(dir.filePath("year2031.csv"));
    platform.clearMessages();
    start();
    EXPECT_EQ(platform.messageTexts(), QStringList{"Cannot open file \"year2026.csv\""});
    EXPECT_TRUE(alert().isVisible());
    EXPECT_EQ(day(12, 31).text, "31");

    planner().show();
    platform.clearMessages();
    platform.queueText("2031");
    command("&Year...")->trigger();
    // The refused 2031 file answers "invalid year", yet the grid still moves to 2031, and neither
    // pipe ever got a reader.
    EXPECT_EQ(platform.messageTexts(), (QStringList{"Enter year (1999-2050):", "invalid year"}));
    EXPECT_EQ(grid().gridYear(), 2031);
    EXPECT_FALSE(thisYear.heldAReader());
    EXPECT_FALSE(nextYears.heldAReader());
}

TEST_F(YearOverviewTest, NoteFromANamedPipeIsRefusedAtOnce)
{
    const QString path = dir.filePath("note.txt");
    const NamedPipe pipe(path);
    // The note dialog is built directly, and its load button is given the pipe's path through the
    // queued file name.
    NoteEditDialog editor(*ctx, nullptr);
    editor.setNote("kept");
    platform.clearMessages();
    platform.queueFileName(path);
    child<QPushButton>(editor, "btnload")->click();
    EXPECT_EQ(platform.messageTexts(), QStringList{"Cannot open file \"" + path + "\""});
    // The refused load leaves the note that was set before and never opens the pipe for reading.
    EXPECT_EQ(editor.note(), QString("kept"));
    EXPECT_FALSE(pipe.heldAReader());
}

}  // namespace
