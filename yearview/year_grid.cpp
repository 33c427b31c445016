/*
 * Shows a year as a table view whose model and painting delegate both read the YearCells that the
 * grid owns. The model supplies only display and accessible text, while the delegate paints every
 * cell straight from the grid's cells and colours. Changing the year lays the year out, then reads
 * its year file into the cells, then refreshes the model. A context menu built from a table of
 * commands edits, colours, copies, searches and exports the notes of the current day cell.
 * Selection, mouse and note edits are passed out through signals.
 */
#include "yearview/year_grid.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>

#include "events/date_text.h"
#include "events/ini_file.h"
#include "platform/app_error.h"
#include "platform/regular_file.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "widgets/readable_colour.h"
#include "yearview/year_file.h"
#include "yearview/note_edit_dialog.h"

#include "events/whole_file.h"
namespace vorundix {

namespace {

// The message askYear shows for any year it cannot use.
const QString kInvalidYear = QStringLiteral("invalid year");
// red, darkened just enough for today's white figures to read
const QColor kTodayFill = nearestReadable(Qt::white, Qt::red);

// Paints a cell by the grid's colour rules, straight from the cells.
class YearCellDelegate : public QStyledItemDelegate {
public:
    // m_bold starts as a bold default font and is rebuilt by boldOf to match the font each paint
    // is given.
    explicit YearCellDelegate(const YearGrid& grid) : QStyledItemDelegate(nullptr), m_grid(grid)
    {
        m_bold.setBold(true);
    }

    // Fill, pen, font and text all come from the grid's cells rather than the model's data. The
    // text is shrunk to fit its cell and drawn in bold on today's cell. The focused cell also gets
    // a dotted frame.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const CellPos at{index.column(), index.row()};
        const YearCell& cell = m_grid.cells().cell(at);
        const bool today = m_grid.isTodayCell(at);
        const QColor fill = fillOf(cell, at, today);
        painter->fillRect(option.rect, fill);
        // the user's colours may be dark ones
        painter->setPen(nearestReadable(fill, today ? Qt::white : Qt::black));
        // One pixel inset at the left, top and bottom, so the text does not touch the grid lines.
        const QRect text = option.rect.adjusted(1, 1, 0, -1);
        painter->setFont(YearGrid::fittingFont(today ? boldOf(option.font) : option.font, cell.text,
                                               text.width()));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, cell.text);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    // The order decides which wins. A mark overrides everything, heading colours and today
    // included. Column 0, and row-0 cells left white, take the border colour. Today's red comes
    // before the cell's own colour.
    QColor fillOf(const YearCell& cell, CellPos at, bool today) const
    {
        if (cell.marked)
            return colourOf(m_grid.bookMarkColor());
        if (at.column == 0 || (at.row == 0 && cell.plainColor == kWhite))
            return colourOf(m_grid.borderColor());
        return today ? kTodayFill : colourOf(cell.effectiveColor());
    }

    // paint is const, so the cached bold font is mutable. It is copied and made bold only when the
    // family or point size changes, not on every paint. The returned reference stays valid until
    // the next call with a different font.
    const QFont& boldOf(const QFont& font) const
    {
        if (m_bold.family() != font.family() || m_bold.pointSizeF() != font.pointSizeF()) {
            m_bold = font;
            m_bold.setBold(true);
        }
        return m_bold;
    }

    const YearGrid& m_grid;
    mutable QFont m_bold;
};

}  // namespace

// The low byte is red and the third byte is blue, so 0x0000FF becomes QColor(255, 0, 0) and
// 0xFF0000 becomes blue.
QColor colourOf(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

YearGridModel::YearGridModel(const YearCells& cells, QObject* parent)
    : QAbstractTableModel(parent), m_cells(cells)
{
}

int YearGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, so no cell has children.
    return parent.isValid() ? 0 : YearCells::kRows;
}

int YearGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : YearCells::kColumns;
}

QVariant YearGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const YearCell& cell = m_cells.cell(index.column(), index.row());
    if (role == Qt::DisplayRole)
        return cell.text;
    // Day cells with a note are read as text, a colon and the note, with line breaks turned into
    // "; ". Every other cell is read as its text alone.
    if (role == Qt::AccessibleTextRole) {
        if (!m_cells.isDayCell({index.column(), index.row()}) || cell.note.isEmpty())
            return cell.text;
        return cell.text + QStringLiteral(": ") +
               QString(cell.note).replace(QLatin1String("\r\n"), QLatin1String("; "));
    }
    return {};
}

void YearGridModel::refresh()
{
    // One signal spans the whole table, from (0,0) to the last row and column, so the view
    // repaints every cell after any change to the cells.
    emit dataChanged(index(0, 0), index(YearCells::kRows - 1, YearCells::kColumns - 1));
}

QFont YearGrid::fittingFont(const QFont& font, const QString& text, int width)
{
    // Steps down by 0.5 pt while the text is too wide. Example: 10 pt that overflows tries 9.5,
    // then 9, and so on. It stops once the text fits or the size is 5 pt or less, even if the text
    // is still too wide. A font sized in pixels reports -1 as its point size, so it is returned
    // unchanged.
    QFont fitted = font;
    // narrow day columns: two digits get a smaller size rather than lose their second one
    while (QFontMetrics(fitted).horizontalAdvance(text) > width && fitted.pointSizeF() > 5)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    return fitted;
}

YearGrid::YearGrid(AppContext& ctx, QWidget* parent)
    : QTableView(parent), m_ctx(ctx), m_cells(ctx.platform.today())
{
    setObjectName(QStringLiteral("PIM"));
    setAccessibleName(QStringLiteral("Year Overview"));
    // The model holds a reference to m_cells, which lives as long as the grid.
    m_model = new YearGridModel(m_cells, this);
    setModel(m_model);
    setItemDelegate(new YearCellDelegate(*this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setDefaultSectionSize(16);
    verticalHeader()->setDefaultSectionSize(24);
    // Column 0 is the heading column and is wider than the 16-pixel day columns.
    setColumnWidth(0, 70);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);  // arrows move inside; Tab goes on to the buttons
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    setMouseTracking(true);
    resize(746, 353);
    buildMenu();
    // Every move of the current cell goes through cellChanged, which fires dateSelected only for
    // day cells.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { cellChanged(current); });
    // A year file that cannot be read is reported; the program still starts.
    guarded(m_ctx.platform, [this] { switchYear(0); });
}

void YearGrid::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    struct Item {
        const char* caption;
        void (YearGrid::*command)();
        bool always;
    };
    // A null caption makes a separator. `always` marks the commands that stay enabled when the
    // current cell is not a day; the others act on the current day's note or colour.
    const Item items[] = {
        {"&Year...", &YearGrid::askYear, true},
        {nullptr, nullptr, false},
        {"&Edit", &YearGrid::editNote, false},
        {"&Date &Color...", &YearGrid::chooseDateColor, false},
        {"&No Date Color", &YearGrid::clearDateColor, false},
        {nullptr, nullptr, false},
        {"&Copy", &YearGrid::copyNote, false},
        {"Cu&t", &YearGrid::cutNote, false},
        {"&Paste", &YearGrid::pasteNote, false},
        {"&Delete", &YearGrid::deleteNote, false},
        {nullptr, nullptr, false},
        {"&Save All Info", &YearGrid::exportAllNotes, true},
        {"Save Found Info", &YearGrid::exportFoundNotes, true},
        {nullptr, nullptr, false},
        {"&Border Color...", &YearGrid::chooseBorderColor, true},
        {"Book&Mark Color...", &YearGrid::chooseBookMarkColor, true},
        {nullptr, nullptr, false},
        {"&Find...", &YearGrid::findNotes, true},
        {"Find &All", &YearGrid::findAllNotes, true},
        {"Clear Find", &YearGrid::clearFound, true},
    };
    for (const Item& item : items) {
        QAction* action = item.caption ? m_menu->addAction(QString::fromLatin1(item.caption))
                                       : m_menu->addSeparator();
        // The flag is kept on the action itself, so enableCommands can read it back without the
        // table.
        action->setProperty("always", item.always);
        if (item.command)
            connect(action, &QAction::triggered, this,
                    guardedSlot(m_ctx, [this, command = item.command] { (this->*command)(); }));
    }
    connect(m_menu, &QMenu::aboutToShow, this, [this] { enableCommands(); });
}

void YearGrid::enableCommands()
{
    // Runs each time the menu is about to open, so the state follows the cell current at that
    // moment.
    const bool day = currentDay().has_value();
    for (QAction* action : m_menu->actions())
        action->setEnabled(day || action->property("always").toBool());
}

void YearGrid::setGridYear(int year)
{
    // The same year is skipped unless its file failed, so choosing it again retries the read.
    if (year == m_gridYear && !m_yearFileFailed)
        return;  // a year whose file failed is read again
    // The range is checked before anything changes, so a rejected year leaves the grid as it was.
    if (year < 0 || year > 65535)
        throw rangeCheckError();
    // Set before switchYear, so if the file read throws, the new year stays shown and yearChanged
    // is not emitted.
    m_gridYear = year;
    switchYear(year);
    emit yearChanged(m_gridYear);
}

// The year is laid out whole first, so a year file that fails part-way leaves the new year
// with the notes read before the fault, never cells of the year shown before.
void YearGrid::switchYear(int year)
{
    // 0 means the current year, which is also stored as the grid year.
    if (year == 0)
        year = m_gridYear = m_ctx.platform.today().year();
    m_cells.setShownYear(year);
    const RegionalSettings regional = m_ctx.platform.regionalSettings();
    m_cells.layOutYear(regional, shadesWeekends(regional.language));
    // The scope guard repaints on every exit: a missing file, an error or a full read.
    const auto repaint = qScopeGuard([this] { repaintCells(); });
    RegularFile yearFile(QDir::current().filePath(m_cells.yearFileName()));
    if (!yearFile.exists())
        return;
    // Raised before the read and cleared only after readYearFile finishes, so any throw in between
    // leaves it set for setGridYear's retry.
    m_yearFileFailed = true;
    const std::optional<QByteArray> content = yearFile.readAll();
    if (!content)
        throw AppError("Cannot open file \"" + m_cells.yearFileName().toStdString() + "\"");
    readYearFile(*content, m_cells);
    m_yearFileFailed = false;
}

void YearGrid::repaintCells() { m_model->refresh(); }

void YearGrid::setBorderColor(uint32_t colour)
{
    // The delegate reads the colour at paint time, so updating the viewport is enough; the model
    // is not refreshed.
    if (colour != m_borderColor) {
        m_borderColor = colour;
        viewport()->update();
    }
}

void YearGrid::setBookMarkColor(uint32_t colour)
{
    if (colour != m_bookMarkColor) {
        m_bookMarkColor = colour;
        viewport()->update();
    }
}

bool YearGrid::putDateNote(const QString& text, QDate date)
{
    return m_cells.putDateNote(text, date);
}

CellPos YearGrid::currentCell() const
{
    const QModelIndex current = currentIndex();
    // {-1, -1} stands for "no current cell" and is passed on to isDayCell as it is.
    return current.isValid() ? CellPos{current.column(), current.row()} : CellPos{-1, -1};
}

// CellPos is column then row, while the model's index takes row then column.
void YearGrid::setCurrentCell(CellPos at) { setCurrentIndex(m_model->index(at.row, at.column)); }

std::optional<CellPos> YearGrid::currentDay() const
{
    const CellPos at = currentCell();
    return m_cells.isDayCell(at) ? std::optional(at) : std::nullopt;
}

void YearGrid::selectedNote(QString& text) const
{
    if (const auto day = currentDay())
        text = m_cells.cell(*day).note;
}

void YearGrid::cellChanged(const QModelIndex& current)
{
    const CellPos at{current.column(), current.row()};
    if (!current.isValid() || !m_cells.isDayCell(at))
        return;  // nothing is fired for headings and empty slots
    const YearCell& cell = m_cells.cell(at);
    // The colour sent is the effective one, the date colour when it is set.
    emit dateSelected(m_cells.dateOfCell(at), cell.note, cell.effectiveColor());
}

bool YearGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    // The grid handles tooltips itself and returns true, so the base view never shows one of its
    // own.
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QString hint;
    if (index.isValid()) {
        const CellPos at{index.column(), index.row()};
        // Today's cell is prefixed with "Today ", so it shows a hint even without a note.
        hint = (m_cells.isTodayCell(at) ? QStringLiteral("Today ") : QString()) +
               m_cells.cell(at).note;
    }
    if (hint.isEmpty()) {
        QToolTip::hideText();
    } else {
        // plain text, its line breaks kept; held while the mouse stays inside the cell,
        // hidden after five seconds
        hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Passing the cell's rectangle ties the tip to that cell.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(hint, Qt::WhiteSpaceNormal),
                           viewport(), visualRect(index), 5000);
    }
    return true;
}

void YearGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so the current cell is already updated when mouseUp is emitted.
    QTableView::mouseReleaseEvent(event);
    emit mouseUp();
}

void YearGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler makes the clicked cell current before currentDay checks it. Errors from the
    // editor are reported through guarded.
    QTableView::mouseDoubleClickEvent(event);
    if (currentDay())
        guarded(m_ctx.platform, [this] { editNote(); });
}

void YearGrid::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    // Without this, the keyboard's position would place the menu away from the cell the menu acts
    // on.
    if (event->reason() == QContextMenuEvent::Keyboard)  // the menu key: at the current cell
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    m_menu->popup(at);
}

void YearGrid::askYear()
{
    const auto answer = m_ctx.platform.inputBox(QStringLiteral("YearGrid"),
                                                QStringLiteral("Enter year (1999-2050):"),
                                                QString::number(m_gridYear));
    if (!answer || answer->isEmpty())
        return;
    // Text that is not an integer, or one outside 0 to 65535, gets the invalid-year message. A
    // valid number outside 1999 to 2050 is ignored without a message.
    const auto year = parseInt32(answer->toStdString());
    const auto invalid = [this] {
        m_ctx.platform.message(MessageIcon::None, QString::fromLatin1(kApplicationTitle),
                               kInvalidYear, MessageButtons::Ok);
    };
    if (!year || *year < 0 || *year > 65535) {
        invalid();
        return;
    }
    if (*year < 1999 || *year > 2050)
        return;
    try {
        setGridYear(*year);
    } catch (const std::exception&) {
        invalid();
    }
}

void YearGrid::editNote()
{
    const auto day = currentDay();
    if (!day)
        return;
    NoteEditDialog editor(m_ctx, this);
    editor.setNote(m_cells.cell(*day).note);
    if (editor.exec() != QDialog::Accepted)
        return;
    QString text = editor.note();
    bool canChange = true;
    // The text goes by reference, so a handler may rewrite it; setting canChange to false drops
    // the edit.
    emit noteChanging(text, canChange);
    if (!canChange)
        return;
    m_cells.storeEditedNote(*day, text);
    repaintCells();
}

void YearGrid::chooseDateColor()
{
    const auto day = currentDay();
    if (!day)
        return;
    // The colour dialog starts from the cell's current effective colour. Cancelling leaves the
    // cell unchanged.
    if (const auto colour = m_ctx.platform.chooseColour(m_cells.cell(*day).effectiveColor())) {
        m_cells.cell(*day).dateColor = *colour;
        m_cells.cell(*day).hasDateColor = true;
        repaintCells();
    }
}

void YearGrid::clearDateColor()
{
    if (const auto day = currentDay()) {
        m_cells.cell(*day).hasDateColor = false;
        repaintCells();
    }
}

void YearGrid::copyNote()
{
    if (const auto day = currentDay())
        QGuiApplication::clipboard()->setText(
            QString(m_cells.cell(*day).note).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void YearGrid::cutNote()
{
    if (const auto day = currentDay()) {
        // The note is copied before it is cleared, so the clipboard holds it.
        copyNote();
        m_cells.cell(*day).note.clear();
    }
}

void YearGrid::pasteNote()
{
    const auto day = currentDay();
    const QString text = QGuiApplication::clipboard()->text();
    if (!day || text.isEmpty())
        return;
    QString note = text;
    // Every line end is normalised to CR LF without doubling CR: "a\r\nb\nc" first becomes
    // "a\nb\nc", then "a\r\nb\r\nc". A lone CR is kept as it is.
    note.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_cells.cell(*day).note = note;
}

void YearGrid::deleteNote()
{
    if (const auto day = currentDay())
        m_cells.cell(*day).note.clear();
}

void YearGrid::exportAllNotes() { exportNotes(false, QString()); }

void YearGrid::exportFoundNotes() { exportNotes(true, QStringLiteral("Found")); }

// The page goes beside the year file, in the current directory, and opens in the viewer.
void YearGrid::exportNotes(bool foundOnly, const QString& prefix)
{
    const QStringList lines =
        composeHtml(m_cells, foundOnly, m_htmlStyle, m_ctx.platform.regionalSettings());
    // completeBaseName drops only the last suffix, so a year file "X.ext" exports as X.html, or
    // FoundX.html for found notes.
    const QString name =
        prefix + QFileInfo(m_cells.yearFileName()).completeBaseName() + QStringLiteral(".html");
    const QString path = QDir::current().absoluteFilePath(name);
    writeWholeFile(path, htmlPageBytes(lines));
    m_ctx.platform.open(path);
}

void YearGrid::chooseBorderColor()
{
    if (const auto colour = m_ctx.platform.chooseColour(m_borderColor))
        setBorderColor(*colour);
}

void YearGrid::chooseBookMarkColor()
{
    if (const auto colour = m_ctx.platform.chooseColour(m_bookMarkColor))
        setBookMarkColor(*colour);
}

void YearGrid::findNotes()
{
    // Marks are cleared before the prompt, so cancelling the search still drops the previous
    // marks.
    m_cells.clearMarks();
    const auto answer = m_ctx.platform.inputBox(QStringLiteral("YearGrid Find"),
                                                QStringLiteral("Enter seach text:"), QString());
    if (!answer || answer->isEmpty())
        return;
    m_cells.find(*answer);
    // The repaint shows the matching cells in the bookmark colour, which fillOf puts ahead of all
    // others.
    repaintCells();
}

void YearGrid::findAllNotes()
{
    m_cells.findAll();
    repaintCells();
}

void YearGrid::clearFound()
{
    m_cells.clearMarks();
    repaintCells();
}

}  // namespace vorundix
