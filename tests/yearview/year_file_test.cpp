/*
 * Checks the year-file reader and the comma-text splitter and colour parser it relies on, then the
 * HTML page export and the placing of stored events onto a laid-out year. Each test builds its
 * cells with cellsOf. Most year-file tests feed readYearFile content that yearFileOf writes from
 * those same cells, so only the record under test differs. The event tests write an events file
 * into a temporary directory and read it back through markStoredEvents.
 */
#include <gtest/gtest.h>

#include "platform/app_error.h"
#include "tests/support/qt_printers.h"
#include "yearview/mark_event_days.h"
#include "yearview/year_file.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>

using namespace vorundix;

namespace {

// Lays out `year` in English settings while the date given to the constructor stays 13 December
// 2026, whichever year is shown.
YearCells cellsOf(int year)
{
    YearCells cells(QDate(2026, 12, 13));
    cells.setShownYear(year);
    cells.layOutYear(RegionalSettings::english(), true);
    return cells;
}

// A year file for the cells as they are, with `line` in place of record `index`.
QByteArray yearFileOf(const YearCells& cells, int index = -1, const QByteArray& line = {})
{
    // Records follow the cells row by row, columns inside each row, so `i` is row * kColumns +
    // column; with 38 columns, record 124 is column 10 of row 3.
    QByteArray out;
    int i = 0;
    for (int row = 0; row < YearCells::kRows; ++row) {
        for (int column = 0; column < YearCells::kColumns; ++column, ++i) {
            const YearCell& c = cells.cell(column, row);
            // Every other record carries the cell's quoted text, an empty note, both colours as
            // decimals and false. Each record, the last included, ends with CRLF.
            out += i == index
                       ? line
                       : "\"" + c.text.toUtf8() + "\",\"\"," + QByteArray::number(c.plainColor) +
                             "," + QByteArray::number(c.dateColor) + ",false";
            out += "\r\n";
        }
    }
    return out;
}

TEST(CommaTextTest, SplitsLikeTheOlderProgram)
{
    // Spaces outside quotes split fields as commas do, and doubled quotes inside quotes give one
    // quote. Spaces around a field are trimmed. A trailing comma adds an empty field, an empty
    // line gives no fields and an unclosed quote keeps the rest of the line.
    const std::pair<QString, QStringList> cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b,c", {"a", "b", "c"}},
        {"\"a b\",\"say \"\"hi\"\"\",,x", {"a b", "say \"hi\"", "", "x"}},
        {"  a ,  b  ", {"a", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
        {"\"open", {"open"}},
        {QStringLiteral("a,b") + QChar(0) + "c,d", {"a", "b"}},  // found by fuzzing: never ended
    };
    // A NUL character ends the line, so the fields after it are never read.
    for (const auto& [line, fields] : cases)
        EXPECT_EQ(parseCommaText(line), fields) << line.toStdString();
}

TEST(YearFileTest, ColoursAreNumbersHexOrNames)
{
    // A colour is a decimal, a $-prefixed hex value or a cl name in any letter case. Named colours
    // keep red in the low byte, so clRed is 0x0000FF.
    EXPECT_EQ(parseColour("16777215"), 0xFFFFFFu);
    EXPECT_EQ(parseColour("$00E5E5FF"), 0xE5E5FFu);
    EXPECT_EQ(parseColour("$FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(parseColour("clRed"), 0x0000FFu);
    EXPECT_EQ(parseColour("CLNAVY"), 0x800000u);
    // An unknown name or an empty string throws AppError instead of giving a colour.
    EXPECT_THROW(parseColour("pink"), AppError);
    EXPECT_THROW(parseColour(""), AppError);
}

TEST(YearFileTest, ReadsEveryCellWithNotesColoursAndFlags)
{
    YearCells cells = cellsOf(2026);
    const int march10 = 3 * 38 + 10;  // column 10 of the March row
    ASSERT_EQ(cells.cell(10, 3).text, "10");
    // The replacing record carries a note with || for its line break, a named plain colour, a hex
    // date colour and a lowercase true flag.
    QByteArray content = yearFileOf(cells, march10, "10,\"two||lines\",clWhite,$FDFACE,true");
    // The heading cell takes its text from the file and is not laid out again, so 1999 shows in a
    // 2026 layout.
    content.replace("2026", "1999");  // a hand-made file's heading
    cells.cell(1, 1).marked = true;
    // A UTF-8 byte-order mark before the first record is skipped.
    readYearFile("\xEF\xBB\xBF" + content, cells);
    EXPECT_EQ(cells.cell(0, 0).text, "1999");
    EXPECT_EQ(cells.cell(10, 3).note, "two\r\nlines");
    EXPECT_EQ(cells.cell(10, 3).dateColor, kNoteColor);
    EXPECT_TRUE(cells.cell(10, 3).hasDateColor);
    // Colours come from the file, which here were written from the layout, so Saturday or Sunday
    // cells keep the weekend colour.
    EXPECT_EQ(cells.cell(1, 5).plainColor, kWeekendColor);
    EXPECT_TRUE(cells.cell(1, 1).marked);  // marks are not part of the file
}

TEST(YearFileTest, FaultsStopTheReadingAndKeepWhatCameBefore)
{
    const YearCells source = cellsOf(2026);
    const YearCells before = cellsOf(2027);
    QByteArray shortFile = yearFileOf(source);
    // Cuts the file just after the CRLF that ends the second-to-last record, so the whole last
    // record is missing and the error names its index.
    shortFile.chop(shortFile.size() - shortFile.lastIndexOf("\r\n", shortFile.size() - 3) - 2);
    struct Case {
        const char* what;
        QByteArray content;
        std::string error;
    };
    // Record 40 is column 2 of row 1, the cell checked below. A four-field record fails on field
    // index 4. A capitalised True is read without error but does not set the date-colour flag.
    const Case cases[] = {
        {"short file", shortFile, "List index out of bounds (493)"},
        {"short record", yearFileOf(source, 40, "1,,0,0"), "List index out of bounds (4)"},
        {"bad colour", yearFileOf(source, 40, "1,x,pink,0,true"),
         "'pink' is not a valid integer value"},
        {"true with a capital", yearFileOf(source, 40, "1,x,0,0,True"), ""},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh 2027 layout. On a fault, the cells read before it hold the
        // file's 2026 values, while the last cell, never reached, keeps its 2027 text.
        YearCells cells = cellsOf(2027);
        try {
            readYearFile(c.content, cells);
            EXPECT_EQ(c.error, "") << c.what;
            EXPECT_FALSE(cells.cell(2, 1).hasDateColor) << c.what;
        } catch (const AppError& e) {
            EXPECT_EQ(e.what(), c.error) << c.what;
            EXPECT_EQ(cells.cell(0, 0).text, "2026") << c.what;  // read before the fault
            EXPECT_EQ(cells.cell(0, 12).text, "December") << c.what;
            EXPECT_EQ(cells.cell(37, 12).text, before.cell(37, 12).text) << c.what;
        }
    }
}

TEST(HtmlExportTest, PageListsTheDaysWithNotesEscapedAndInUtf8)
{
    YearCells cells = cellsOf(2026);
    cells.putDateNote("first\r\nsecond", QDate(2026, 3, 10));
    cells.putDateNote("<script>alert(\"x\")</script> & Müller", QDate(2026, 12, 25));
    // The options name the font face. The rows come in date order, each date written as d-Mon-yyyy
    // with the weekday, a CRLF in a note becomes <br> and markup characters are escaped.
    const QStringList page =
        composeHtml(cells, false, {"Courier New", true}, RegionalSettings::english());
    EXPECT_EQ(page,
              (QStringList{
                  "<html><head><title>Year 2026</title></head>", "<body>",
                  "<font size=2 face=\"Courier New\">", "<center><h3>Year 2026</h3></center>",
                  "<Table width=100% border=1>", "<tr>", "<td width=20%>10-Mar-2026 Tue</td>",
                  "<td>first<br>second</td>", "</tr>", "<tr>", "<td width=20%>25-Dec-2026 Fri</td>",
                  "<td>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; Müller</td>",
                  "</tr>", "</table>", "</font></body></html>"}));
    // The page bytes are UTF-8 with a byte-order mark, and every line, the last included, ends
    // with CRLF.
    const QByteArray bytes = htmlPageBytes(page);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<html>"));
    EXPECT_TRUE(bytes.contains("M\xC3\xBCller</td>\r\n</tr>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</font></body></html>\r\n"));
}

TEST(HtmlExportTest, FoundOnlyAndEmptyPages)
{
    YearCells cells = cellsOf(2026);
    // A page without days has seven fixed lines, and each listed day adds four: tr, two td cells
    // and /tr. Default options give the Arial face.
    const QStringList empty = composeHtml(cells, false, {}, RegionalSettings::english());
    EXPECT_EQ(empty.size(), 7);
    EXPECT_EQ(empty[4], "<Table width=100% border=0>");
    EXPECT_EQ(empty[2], "<font size=2 face=\"Arial\">");

    cells.putDateNote("a", QDate(2026, 1, 2));
    cells.putDateNote("b", QDate(2026, 1, 3));
    // Export goes by the cells' dates, so notes on cells that are not days of a month are left out
    // even when they show a number.
    cells.cell(1, 1).note = "outside the month";  // never exported,
    cells.cell(37, 1).text = "9";                 // also with a day number
    cells.cell(37, 1).note = "not a day";         // a hand-made file put there
    // Marking by find makes a found-only page list just 3 January, whose td is the line right
    // after the first tr.
    cells.find("b");
    const QStringList found = composeHtml(cells, true, {}, RegionalSettings::english());
    EXPECT_EQ(found.size(), 7 + 4);
    EXPECT_EQ(found[6], "<td width=20%>3-Jan-2026 Sat</td>");
    EXPECT_EQ(composeHtml(cells, false, {}, RegionalSettings::english()).size(), 7 + 8);
}

TEST(MarkEventDaysTest, PlacesEachKindOnItsDaysAndTheLaterEventWins)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    // The Check value gives the number of entries. Dates and Events are matched by number, and xx
    // stands for any day, month or year.
    test::writeFile(path,
                    "[Version]\nVersion=v3\n[Check]\nCheck=6\n"
                    "[Dates]\n1=25-12-xx : Yearly\n2=10-xx-xx : Monthly\n"
                    "3=Friday : Weekly\n4=04-07-2026\n5=04-07-2027\n6=10/03/xx : Yearly\n"
                    "[Events]\n1=Christmas\n2=Rent\n3=Gym\n4=Party\n5=Next party\n"
                    "6=Rent and dentist\n");
    YearCells cells = cellsOf(2026);
    // Entry 6 lands on 10 March after the monthly rent, so its note replaces Rent there.
    // 04-07-2026 is placed only in 2026.
    markStoredEvents(cells, path, 2026);
    const auto note = [&cells](int month, int day) {
        return cells.cell(*cells.cellOfDate(QDate(2026, month, day))).note;
    };
    EXPECT_EQ(note(12, 25), "Christmas");
    for (int month : {1, 2, 4, 12})
        EXPECT_EQ(note(month, 10), "Rent") << month;
    EXPECT_EQ(note(3, 10), "Rent and dentist");
    EXPECT_EQ(note(7, 4), "Party");
    EXPECT_EQ(note(3, 13), "");  // a Friday: weekly events are placed nowhere

    YearCells next = cellsOf(2027);
    markStoredEvents(next, path, 2027);
    EXPECT_EQ(next.cell(*next.cellOfDate(QDate(2027, 7, 4))).note, "Next party");
    EXPECT_EQ(next.cell(*next.cellOfDate(QDate(2027, 12, 25))).note, "Christmas");
}

TEST(MarkEventDaysTest, RulesPlaceTheirOwnDaysAndYearsAreCounted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    // A Repeat line, keyed by the event number, decides the days in place of the Dates rule. Event
    // 1 goes every second month on the second Tuesday from 13 January until 30 September. A Since
    // year counts the years up to the shown year and appends them: 1986 to 2026 gives "turns 40".
    test::writeFile(
        path,
        "[Version]\nVersion=v3\n[Check]\nCheck=3\n"
        "[Dates]\n1=08/xx/xx : Monthly\n2=08/03/xx : Yearly\n3=Friday : Weekly\n"
        "[Events]\n1=Meeting\n2=Anna's birthday\n3=Bins\n"
        "[Repeat]\n1=FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU;UNTIL=20260930;DTSTART=20260113\n"
        "3=FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;DTSTART=20260102\n"
        "[Since]\n2=1986 birthday\n");
    YearCells cells = cellsOf(2026);
    markStoredEvents(cells, path, 2026);
    std::vector<QDate> marked;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        const QString note = cells.cell(*cells.cellOfDate(day)).note;
        // Any other note met in the year must be the birthday, so no 8th of a month gets Meeting
        // and no Friday gets Bins.
        if (note == "Meeting")
            marked.push_back(day);
        else if (!note.isEmpty())
            EXPECT_EQ(note, "Anna's birthday (turns 40)");
    }
    // every other 2nd Tuesday until September; weekly rules, as weekly rows, nowhere
    EXPECT_EQ(marked,
              (std::vector<QDate>{
                  {2026, 1, 13}, {2026, 3, 10}, {2026, 5, 12}, {2026, 7, 14}, {2026, 9, 8}}));
    EXPECT_EQ(cells.cell(*cells.cellOfDate(QDate(2026, 3, 8))).note, "Anna's birthday (turns 40)");
}

TEST(MarkEventDaysTest, BadCountOrDateStopsWithItsError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    YearCells cells = cellsOf(2026);
    // A Check value that is not a number throws before any entry is read.
    test::writeFile(path, "[Check]\nCheck=many\n");
    EXPECT_THROW(markStoredEvents(cells, path, 2026), AppError);
    // Entries are placed in order: the first lands, 31 February throws, and the third is never
    // reached.
    test::writeFile(path,
                    "[Check]\nCheck=3\n[Dates]\n1=01-01-2026\n2=31-02-2026\n3=02-01-2026\n"
                    "[Events]\n1=placed\n2=bad\n3=never\n");
    try {
        markStoredEvents(cells, path, 2026);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
    EXPECT_EQ(cells.cell(*cells.cellOfDate(QDate(2026, 1, 1))).note, "placed");
    EXPECT_EQ(cells.cell(*cells.cellOfDate(QDate(2026, 1, 2))).note, "");
}

}  // namespace
