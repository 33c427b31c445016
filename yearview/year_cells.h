#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/regional_settings.h"

namespace vorundix {

// Colours are 0x00BBGGRR.
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kWeekendColor = 0x00E5E5FF;
inline constexpr uint32_t kNoteColor = 0x00FDFACE;
// The year grid's colours: its own defaults, and those the Year Overview gives it.
inline constexpr uint32_t kGridBorderColor = 0x00EEF5FF;
inline constexpr uint32_t kGridBookMarkColor = 0x0000FFFF;
inline constexpr uint32_t kOverviewBorderColor = 0x00E9E9E9;
inline constexpr uint32_t kOverviewBookMarkColor = 0x0059FFFF;

struct YearCell {
    QString text;  // year, weekday letter, month name or day number
    QString note;  // the day's note; lines separated by CR LF
    uint32_t plainColor = kWhite;
    uint32_t dateColor = kWhite;
    bool hasDateColor = false;
    bool marked = false;

    uint32_t effectiveColor() const { return hasDateColor ? dateColor : plainColor; }
};

struct CellPos {
    int column = 0;
    int row = 0;
    bool operator==(const CellPos&) const = default;
};

// One year laid out month by weekday: rows 1..12 are the months, columns 1..37 day slots,
// column c always standing for weekday ((c - 1) mod 7) + 1 (1 = Sunday). Row 0 and column 0
// are the headings. Each day cell carries a note and a colour.
class YearCells {
public:
    static constexpr int kColumns = 38;
    static constexpr int kRows = 13;

    explicit YearCells(QDate creationDate);

    const YearCell& cell(int column, int row) const { return m_cells[index(column, row)]; }
    YearCell& cell(int column, int row) { return m_cells[index(column, row)]; }
    const YearCell& cell(CellPos at) const { return cell(at.column, at.row); }
    YearCell& cell(CellPos at) { return cell(at.column, at.row); }

    int shownYear() const { return m_year; }
    // Makes `year` the shown year and fills the month tables; the cells are not touched.
    void setShownYear(int year);
    // Lays the shown year out afresh: headings, day numbers, weekend shading; notes, colours
    // and marks go.
    void layOutYear(const RegionalSettings& regional, bool shadeWeekends);
    // "year" + the shown year + ".csv", looked for in the current directory.
    QString yearFileName() const;

    int monthLength(int month) const { return m_monthLength[size_t(month - 1)]; }
    int monthStartColumn(int month) const { return m_monthStart[size_t(month - 1)]; }

    // A cell of a month row inside the day slots that shows a day number.
    bool isDayCell(CellPos at) const;
    // The date of a day cell in the shown year.
    QDate dateOfCell(CellPos at) const;
    std::optional<CellPos> cellOfDate(QDate date) const;
    // Replaces the note of a date of the shown year; false for any other year.
    bool putDateNote(const QString& text, QDate date);
    // The cell of the creation day while the shown year is its year.
    bool isTodayCell(CellPos at) const;

    // A note entered through the editor: a new note gives the day the note colour unless it
    // has its own; an empty one drops the day's own colour.
    void storeEditedNote(CellPos at, const QString& text);
    // Marks: every cell whose note holds the text (ASCII letters without regard to case),
    // every cell with a note, or none.
    void find(const QString& text);
    void findAll();
    void clearMarks();

private:
    static size_t index(int column, int row) { return size_t(row) * kColumns + size_t(column); }

    std::array<YearCell, kColumns * kRows> m_cells;
    int m_year = 0;
    std::array<int, 12> m_monthLength{};
    std::array<int, 12> m_monthStart{};
    QDate m_creationDate;
};

// Whether the year grid shades weekends for a system language: German, English and Dutch do.
bool shadesWeekends(QLocale::Language language);

// ASCII letters lower-cased, every other character as it is.
QString asciiLower(const QString& text);

}  // namespace vorundix
