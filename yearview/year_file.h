#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "platform/regional_settings.h"
#include "yearview/year_cells.h"

namespace vorundix {

// One comma-text record: fields separated by commas or unquoted blanks, a quoted field with
// its inner quotes doubled.
QStringList parseCommaText(const QString& line);

// A colour field: decimal, "$" hexadecimal, or a "cl" colour name; anything else throws
// "'%s' is not a valid integer value". The result is 0x00BBGGRR.
uint32_t parseColour(const QString& text);

// Fills the cells, row by row, from a year file's content. A short file or record throws
// "List index out of bounds (%d)" and a bad colour its conversion error; the cells read
// before the fault keep their new values. Marks stay as they were.
void readYearFile(const QByteArray& content, YearCells& cells);

struct HtmlStyle {
    QString fontName = QStringLiteral("Arial");
    bool border = false;
};

// The export page as lines: every day with a note, or only the marked ones. Notes are
// escaped, so they show as typed and never change the page.
QStringList composeHtml(const YearCells& cells, bool foundOnly, const HtmlStyle& style,
                        const RegionalSettings& regional);

// The page's bytes: UTF-8 with a byte-order mark, so browsers know it, lines ending CR LF.
QByteArray htmlPageBytes(const QStringList& lines);

}  // namespace vorundix
