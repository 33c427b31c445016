/*
 * Holds one year of the grid as a 38 × 13 array of cells. setShownYear fills the month lengths and
 * starting weekdays, and layOutYear then writes the headings and day numbers from them, so it must
 * come after setShownYear. Dates and cells convert through each month's starting weekday. Notes
 * are put by date or through the editor, and find, findAll and clearMarks set each cell's mark
 * from its note.
 */
#include "yearview/year_cells.h"

namespace vorundix {

namespace {

// 1 = Sunday .. 7 = Saturday
int weekdayNumber(QDate date) { return date.dayOfWeek() % 7 + 1; }

// Only the heading letter is tested, in either case.
bool isWeekendLetter(const QString& letter)
{
    return letter == QLatin1String("S") || letter == QLatin1String("s") ||
           letter == QLatin1String("Z") || letter == QLatin1String("z");
}

}  // namespace

bool shadesWeekends(QLocale::Language language)
{
    return language == QLocale::German || language == QLocale::English ||
           language == QLocale::Dutch;
}

QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // Only A to Z change; accented letters stay as they are.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

YearCells::YearCells(QDate creationDate) : m_creationDate(creationDate) {}

void YearCells::setShownYear(int year)
{
    m_year = year;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        m_monthLength[size_t(m - 1)] = first.daysInMonth();
        // Qt numbers Monday 1 to Sunday 7; weekdayNumber turns Sunday into 1 and Saturday into 7,
        // which is also the column of the month's first day.
        m_monthStart[size_t(m - 1)] = weekdayNumber(first);
    }
}

QString YearCells::yearFileName() const { return QStringLiteral("year%1.csv").arg(m_year); }

void YearCells::layOutYear(const RegionalSettings& regional, bool shadeWeekends)
{
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            YearCell& c = cell(column, row);
            c = YearCell{};
            // Column c is headed by the first letter of short day name (c − 1) mod 7, so column 1
            // takes index 0. A day d sits in column d + start − 1: a month starting on weekday 7
            // puts day 1 in column 7 and day 31 in column 37.
            if (row == 0 && column == 0)
                c.text = QString::number(m_year);
            else if (row == 0)
                c.text = regional.shortDayNames.value((column - 1) % 7).left(1);
            else if (column == 0)
                c.text = regional.monthNames.value(row - 1);
            else if (const int day = column - monthStartColumn(row) + 1;
                     day >= 1 && day <= monthLength(row))
                c.text = QString::number(day);
        }
    }
    if (!shadeWeekends)
        return;
    // The letter decides for the whole column, heading row included.
    for (int column = 1; column < kColumns; ++column) {
        // Columns whose heading letter is S or Z, in either case, are shaded in every row.
        if (!isWeekendLetter(cell(column, 0).text))
            continue;
        for (int row = 0; row < kRows; ++row)
            cell(column, row).plainColor = cell(column, row).dateColor = kWeekendColor;
    }
}

bool YearCells::isDayCell(CellPos at) const
{
    return at.column >= 1 && at.column < kColumns && at.row >= 1 && at.row < kRows &&
           !cell(at).text.isEmpty();
}

QDate YearCells::dateOfCell(CellPos at) const
{
    // The inverse of cellOfDate; for a cell that is not a day cell, the day falls outside the
    // month and the date is invalid.
    return QDate(m_year, at.row, at.column - monthStartColumn(at.row) + 1);
}

std::optional<CellPos> YearCells::cellOfDate(QDate date) const
{
    if (!date.isValid() || date.year() != m_year)
        return std::nullopt;
    // In a month starting on weekday 3, day 1 lands in column 3 and day 10 in column 12.
    return CellPos{date.day() + monthStartColumn(date.month()) - 1, date.month()};
}

bool YearCells::putDateNote(const QString& text, QDate date)
{
    const auto at = cellOfDate(date);
    if (!at)
        return false;
    cell(*at).note = text;
    return true;
}

bool YearCells::isTodayCell(CellPos at) const
{
    // Only a cell in the creation month that shows the creation day's number matches; the column
    // test keeps out the month name.
    return m_year == m_creationDate.year() && at.row == m_creationDate.month() && at.column >= 1 &&
           cell(at).text == QString::number(m_creationDate.day());
}

void YearCells::storeEditedNote(CellPos at, const QString& text)
{
    YearCell& c = cell(at);
    c.note = text;
    // A day that already has its own colour keeps that colour when a note is added.
    if (!text.isEmpty() && !c.hasDateColor) {
        c.dateColor = kNoteColor;
        c.hasDateColor = true;
    } else if (text.isEmpty()) {
        // dateColor stays as it was but no longer shows, since effectiveColor falls back to
        // plainColor.
        c.hasDateColor = false;
    }
}

void YearCells::find(const QString& text)
{
    const QString wanted = asciiLower(text);
    // Every cell, headings included, has its mark set or cleared, so a new search replaces the
    // marks of the last one.
    for (YearCell& c : m_cells)
        c.marked = asciiLower(c.note).contains(wanted);
}

void YearCells::findAll()
{
    for (YearCell& c : m_cells)
        c.marked = !c.note.isEmpty();
}

void YearCells::clearMarks()
{
    for (YearCell& c : m_cells)
        c.marked = false;
}

}  // namespace vorundix
