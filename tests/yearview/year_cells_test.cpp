/*
 * Checks the year grid that YearCells lays out. Row 0 holds the year and the weekday letters. Each
 * month has its own row, with its name in column 0, and its day 1 sits in the column of its
 * weekday, counting from Sunday in column 1. laidOut sets the shown year and lays it out around a
 * fixed creation day, which the grid treats as today. The tests then check where days fall, which
 * weekend columns are shaded for which languages, where notes go and how they colour their day,
 * and how find and findAll mark notes.
 */
#include <gtest/gtest.h>

#include "tests/support/qt_printers.h"
#include "yearview/year_cells.h"

using namespace vorundix;

namespace {

// The creation day passed to the constructor is the one isTodayCell reports, whatever year is
// shown.
YearCells laidOut(int year, QLocale::Language language = QLocale::English)
{
    YearCells cells(QDate(2026, 12, 13));
    cells.setShownYear(year);
    RegionalSettings regional = RegionalSettings::english();
    regional.language = language;
    cells.layOutYear(regional, shadesWeekends(regional.language));
    return cells;
}

// The last day cell of a month row.
int lastColumn(const YearCells& cells, int month)
{
    // Column 0 holds the month's name, so the scan starts at 1 and keeps the last column that is a
    // day cell.
    int last = 0;
    for (int column = 1; column < YearCells::kColumns; ++column) {
        if (cells.isDayCell({column, month}))
            last = column;
    }
    return last;
}

TEST(YearCellsTest, MonthsAreLaidOutByWeekday)
{
    struct Case {
        int year, month, firstColumn, lastColumn;
    };
    // A month's last column is its first column plus its days less one: a 31-day month from column
    // 7 ends in 37, and a 28-day one from column 1 ends in 28.
    const Case cases[] = {
        {2026, 8, 7, 37},  // 31 days from a Saturday: the furthest a month goes
        {2026, 2, 1, 28},  // from a Sunday, 28 days
        {2028, 2, 3, 31},  // a leap February from a Tuesday: 29 days
        {2100, 2, 2, 29},  // no leap year
        {2000, 2, 3, 31},  // a leap year
        {2026, 12, 3, 33},
    };
    for (const Case& c : cases) {
        const YearCells cells = laidOut(c.year);
        EXPECT_EQ(cells.monthStartColumn(c.month), c.firstColumn) << c.year << "/" << c.month;
        EXPECT_EQ(lastColumn(cells, c.month), c.lastColumn) << c.year << "/" << c.month;
        EXPECT_EQ(cells.cell(c.firstColumn, c.month).text, "1");
        // The column before day 1 must not be a day cell, which shows the month does not start
        // earlier.
        EXPECT_FALSE(cells.isDayCell({c.firstColumn - 1, c.month}));
    }
    const YearCells cells = laidOut(2026);
    EXPECT_EQ(cells.cell(0, 0).text, "2026");
    EXPECT_EQ(cells.cell(0, 3).text, "March");
    EXPECT_EQ(cells.cell(1, 0).text, "S");
    // Headings cycle through the week from Sunday in column 1: column 37 is 36 columns on, a
    // multiple of 7 plus one, so it is Monday.
    EXPECT_EQ(cells.cell(37, 0).text, "M");
    EXPECT_EQ(cells.yearFileName(), "year2026.csv");
}

TEST(YearCellsTest, WeekendsAreShadedForGermanEnglishAndDutchOnly)
{
    const std::pair<QLocale::Language, bool> cases[] = {{QLocale::English, true},
                                                        {QLocale::German, true},
                                                        {QLocale::Dutch, true},
                                                        {QLocale::French, false},
                                                        {QLocale::C, false}};
    for (const auto& [language, shaded] : cases) {
        const YearCells cells = laidOut(2026, language);
        // Columns 1 and 8 are Sundays, 7 is a Saturday, and 36 is 35 columns after column 1, so it
        // is again a Sunday.
        for (const int column : {1, 7, 8, 36}) {  // Sundays and a Saturday, headings included
            EXPECT_EQ(cells.cell(column, 0).plainColor, shaded ? kWeekendColor : kWhite);
            EXPECT_EQ(cells.cell(column, 5).dateColor, shaded ? kWeekendColor : kWhite);
        }
        // Column 2, a Monday, and the month-name column are never shaded.
        EXPECT_EQ(cells.cell(2, 5).plainColor, kWhite);
        EXPECT_EQ(cells.cell(0, 5).plainColor, kWhite);
    }
}

TEST(YearCellsTest, TodayIsTheCreationDayInItsYearOnly)
{
    YearCells cells = laidOut(2026);
    // Day 13 of the last month sits twelve columns after that month's start column.
    const CellPos today{13 + cells.monthStartColumn(12) - 1, 12};
    EXPECT_TRUE(cells.isTodayCell(today));
    EXPECT_FALSE(cells.isTodayCell({today.column + 1, 12}));
    EXPECT_FALSE(cells.isTodayCell({today.column, 11}));
    cells = laidOut(2027);
    // The same day in the following year is not today, because the creation day belongs to its own
    // year only.
    EXPECT_FALSE(cells.isTodayCell(*cells.cellOfDate(QDate(2027, 12, 13))));
}

TEST(YearCellsTest, NotesLandOnTheirDaysOfTheShownYearOnly)
{
    YearCells cells = laidOut(2026);
    EXPECT_EQ(cells.cellOfDate(QDate(2026, 8, 31)), (CellPos{37, 8}));
    EXPECT_EQ(cells.cellOfDate(QDate(2026, 1, 1)), (CellPos{5, 1}));
    EXPECT_FALSE(cells.cellOfDate(QDate(2027, 1, 1)));
    EXPECT_TRUE(cells.putDateNote("dentist", QDate(2026, 3, 10)));
    EXPECT_FALSE(cells.putDateNote("next year", QDate(2027, 3, 10)));
    const CellPos at = *cells.cellOfDate(QDate(2026, 3, 10));
    EXPECT_EQ(cells.cell(at).note, "dentist");
    EXPECT_EQ(cells.cell(at).text, "10");
    EXPECT_EQ(cells.dateOfCell(at), QDate(2026, 3, 10));
    // hasDateColor stays false after putDateNote, unlike after storeEditedNote below.
    EXPECT_FALSE(cells.cell(at).hasDateColor);  // placing a note keeps the colours
}

TEST(YearCellsTest, EditedNotesColourTheirDay)
{
    YearCells cells = laidOut(2026);
    const CellPos plain = *cells.cellOfDate(QDate(2026, 3, 10));
    // Storing an edited note gives a plain day the note colour, and storing an empty one takes it
    // away.
    cells.storeEditedNote(plain, "note");
    EXPECT_TRUE(cells.cell(plain).hasDateColor);
    EXPECT_EQ(cells.cell(plain).dateColor, kNoteColor);
    cells.storeEditedNote(plain, "");
    EXPECT_FALSE(cells.cell(plain).hasDateColor);

    const CellPos own = *cells.cellOfDate(QDate(2026, 3, 11));
    cells.cell(own).dateColor = 0x123456;
    cells.cell(own).hasDateColor = true;
    cells.storeEditedNote(own, "note");
    EXPECT_EQ(cells.cell(own).dateColor, 0x123456u);  // its own colour stays
}

TEST(YearCellsTest, FindMarksNotesWithoutRegardToAsciiCase)
{
    YearCells cells = laidOut(2026);
    // Searching for "Mar" matches the first three notes and "Émarché", which contains "mar" in
    // ASCII letters; "Ma r" is split by a space and the empty note matches nothing.
    const QString notes[] = {"mar", "MAR", "Mar", "Ma r", "Émarché", ""};
    for (int day = 1; day <= 6; ++day)
        cells.putDateNote(notes[day - 1], QDate(2026, 5, day));
    const auto marked = [&cells](int day) {
        return cells.cell(*cells.cellOfDate(QDate(2026, 5, day))).marked;
    };
    cells.find("Mar");
    EXPECT_EQ((std::vector<bool>{marked(1), marked(2), marked(3), marked(4), marked(5), marked(6)}),
              (std::vector<bool>{true, true, true, false, true, false}));
    // findAll marks every day with a non-empty note, including "Ma r", but not the empty one.
    cells.findAll();
    EXPECT_TRUE(marked(4));
    EXPECT_FALSE(marked(6));
    cells.clearMarks();
    EXPECT_FALSE(marked(1));
}

}  // namespace
