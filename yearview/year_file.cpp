/*
 * Reads and writes the year view's text formats: it splits comma-text records into fields, turns
 * colour fields into 0x00BBGGRR values, fills a year's cells from a year file, and builds the
 * exported HTML page. readYearFile reads one line per cell and passes each line through
 * parseCommaText and parseColour. composeHtml walks the same cells, and htmlPageBytes turns its
 * lines into the file's bytes. Only readYearFile writes anywhere, and only into the cells it is
 * given.
 */
#include "yearview/year_file.h"

#include <array>
#include <utility>

#include "events/date_text.h"
#include "events/text_codec.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

// Codes 1 to 32 (controls and space) separate fields. NUL is not among them because parseCommaText
// cuts the record at its first NUL before scanning.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; }

// Called with `at` on the opening quote. It returns the unquoted text and leaves `at` just past
// the closing quote. If the quote is never closed, the rest of the line is the field and `at` ends
// at the line's end. A doubled quote inside gives one quote, so "a""b" yields a"b.
QString quotedField(const QString& line, qsizetype& at)
{
    QString field;
    for (++at; at < line.size(); ++at) {
        if (line[at] != QLatin1Char('"')) {
            field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == QLatin1Char('"')) {
            field += QLatin1Char('"');
            ++at;
        } else {
            ++at;  // past the closing quote
            break;
        }
    }
    return field;
}

// The colour names of the standard colour table, 0x00BBGGRR.
constexpr std::array<std::pair<const char*, uint32_t>, 20> kColourNames = {{
    {"clblack", 0x000000}, {"clmaroon", 0x000080},     {"clgreen", 0x008000},
    {"clolive", 0x008080}, {"clnavy", 0x800000},       {"clpurple", 0x800080},
    {"clteal", 0x808000},  {"clgray", 0x808080},       {"clsilver", 0xC0C0C0},
    {"clred", 0x0000FF},   {"cllime", 0x00FF00},       {"clyellow", 0x00FFFF},
    {"clblue", 0xFF0000},  {"clfuchsia", 0xFF00FF},    {"claqua", 0xFFFF00},
    {"clwhite", 0xFFFFFF}, {"clmoneygreen", 0xC0DCC0}, {"clskyblue", 0xF0CAA6},
    {"clcream", 0xF0FBFF}, {"clmedgray", 0xA4A0A0},
}};

QString htmlEscaped(const QString& note)
{
    return note.toHtmlEscaped();  // & < > and "
}

}  // namespace

// Blanks around fields are skipped, and an unquoted field ends at a blank or a comma. Example: `a,
// "b ""c""" d,` gives a, b "c", d and an empty field. Two commas in a row give an empty field
// between them, so ",," gives three empty fields.
QStringList parseCommaText(const QString& record)
{
    // a NUL ends the record, as it ended the older program's strings; read on, it would
    // stop every field and the loop would never move past it
    const qsizetype nul = record.indexOf(QChar(0));
    const QString line = nul < 0 ? record : record.left(nul);
    QStringList fields;
    qsizetype at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    while (at < line.size()) {
        if (line[at] == QLatin1Char('"')) {
            fields << quotedField(line, at);
        } else {
            const qsizetype start = at;
            while (at < line.size() && !isBlank(line[at]) && line[at] != QLatin1Char(','))
                ++at;
            fields << line.mid(start, at - start);
        }
        while (at < line.size() && isBlank(line[at]))
            ++at;
        if (at < line.size() && line[at] == QLatin1Char(',')) {
            if (at + 1 == line.size())
                fields << QString();  // a trailing comma ends in an empty field
            do
                ++at;
            while (at < line.size() && isBlank(line[at]));
        }
    }
    return fields;
}

// The integer form is tried first through parseInt32. Only then are the colour names compared,
// after trimming and ASCII lower-casing, so " clRed " gives 0x0000FF. The error carries the
// untrimmed text.
uint32_t parseColour(const QString& text)
{
    const std::string utf8 = text.toStdString();
    if (const auto value = parseInt32(utf8))
        return uint32_t(*value);
    const QString folded = asciiLower(text.trimmed());
    for (const auto& [name, colour] : kColourNames) {
        if (folded == QLatin1String(name))
            return colour;
    }
    throw invalidIntegerError(utf8);
}

void readYearFile(const QByteArray& content, YearCells& cells)
{
    QList<QByteArray> lines = withoutByteOrderMark(content).split('\n');
    // split leaves an empty piece after a final newline; dropping it keeps that piece from
    // counting as a record.
    if (content.endsWith('\n'))
        lines.removeLast();
    int next = 0;
    for (int row = 0; row < YearCells::kRows; ++row) {
        for (int column = 0; column < YearCells::kColumns; ++column, ++next) {
            if (next >= lines.size())
                throw listIndexError(next);
            QByteArray raw = lines[next];
            if (raw.endsWith('\r'))
                raw.chop(1);
            const QStringList fields =
                parseCommaText(QString::fromStdString(asUtf8(raw.toStdString())));
            if (fields.size() < 5)
                throw listIndexError(int(fields.size()));
            YearCell& cell = cells.cell(column, row);
            cell.text = fields[0];
            // "||" in the file stands for a line break in the note, which is stored as CR LF.
            cell.note = QString(fields[1]).replace(QLatin1String("||"), QLatin1String("\r\n"));
            cell.plainColor = parseColour(fields[2]);
            cell.dateColor = parseColour(fields[3]);
            // Only the exact lower-case text true sets the flag; any other text clears it.
            cell.hasDateColor = fields[4] == QLatin1String("true");
        }
    }
}

// Heading row 0 and column 0 are skipped. A cell is listed only when it has both text and a note,
// and with foundOnly only when it is also marked. Each listed day adds one table row of date and
// note, in row-then-column order.
QStringList composeHtml(const YearCells& cells, bool foundOnly, const HtmlStyle& style,
                        const RegionalSettings& regional)
{
    const QString year = QString::number(cells.shownYear());
    QStringList lines = {
        QStringLiteral("<html><head><title>Year ") + year + QStringLiteral("</title></head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<font size=2 face=\"") + style.fontName + QStringLiteral("\">"),
        QStringLiteral("<center><h3>Year ") + year + QStringLiteral("</h3></center>"),
        QStringLiteral("<Table width=100% border=") + (style.border ? "1" : "0") + ">"};
    for (int row = 1; row < YearCells::kRows; ++row) {
        for (int column = 1; column < YearCells::kColumns; ++column) {
            const YearCell& cell = cells.cell(column, row);
            if (cell.text.isEmpty() || cell.note.isEmpty() || (foundOnly && !cell.marked))
                continue;
            const QDate date = cells.dateOfCell({column, row});
            if (!date.isValid())
                continue;  // a hand-made file may put text on a cell that is no day
            // Month names are indexed from 0, and weekday names start at Sunday: dayOfWeek gives 1
            // for Monday to 7 for Sunday, and 7 % 7 is 0. value() gives an empty name for an index
            // the list lacks. The year is zero-padded to four digits, so 999 reads 0999.
            const QString day = QStringLiteral("%1-%2-%3 %4")
                                    .arg(date.day())
                                    .arg(regional.shortMonthNames.value(date.month() - 1))
                                    .arg(date.year(), 4, 10, QLatin1Char('0'))
                                    .arg(regional.shortDayNames.value(date.dayOfWeek() % 7));
            // The note is escaped before CR LF becomes <br>, so the inserted tags are not escaped
            // themselves.
            lines << QStringLiteral("<tr>")
                  << QStringLiteral("<td width=20%>") + day + QStringLiteral("</td>")
                  << QStringLiteral("<td>") +
                         htmlEscaped(cell.note).replace(QLatin1String("\r\n"),
                                                        QLatin1String("<br>")) +
                         QStringLiteral("</td>")
                  << QStringLiteral("</tr>");
        }
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</font></body></html>");
    return lines;
}

// Every line, the last one too, ends in CR LF.
QByteArray htmlPageBytes(const QStringList& lines)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

}  // namespace vorundix
