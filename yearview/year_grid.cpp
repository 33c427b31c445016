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
#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "yearview/year_file.h"
#include "yearview/year_grid_edit.h"

namespace vorundix {

namespace {

const QString kInvalidYear = QStringLiteral("invalid year");

// Paints a cell by the grid's colour rules, straight from the cells.
class YearCellDelegate : public QStyledItemDelegate {
public:
    explicit YearCellDelegate(const TYearGrid& grid) : QStyledItemDelegate(nullptr), m_grid(grid)
    {
        m_bold.setBold(true);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const CellPos at{index.column(), index.row()};
        const TYearData& cell = m_grid.cells().cell(at);
        const bool today = m_grid.isTodayCell(at);
        uint32_t fill = cell.effectiveColor();
        if (at.column == 0 || (at.row == 0 && cell.PlainColor == kWhite))
            fill = m_grid.BorderColor();
        else if (today)
            fill = 0x0000FF;
        if (cell.Marked)
            fill = m_grid.BookMarkColor();
        painter->fillRect(option.rect, colourOf(fill));
        painter->setPen(today ? Qt::white : Qt::black);
        const QRect text = option.rect.adjusted(1, 1, 0, -1);
        painter->setFont(TYearGrid::fittingFont(today ? boldOf(option.font) : option.font,
                                                cell.CellText, text.width()));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, cell.CellText);
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    const QFont& boldOf(const QFont& font) const
    {
        if (m_bold.family() != font.family() || m_bold.pointSizeF() != font.pointSizeF()) {
            m_bold = font;
            m_bold.setBold(true);
        }
        return m_bold;
    }

    const TYearGrid& m_grid;
    mutable QFont m_bold;
};

}  // namespace

QColor colourOf(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

YearGridModel::YearGridModel(const YearCells& cells, QObject* parent)
    : QAbstractTableModel(parent), m_cells(cells)
{
}

int YearGridModel::rowCount(const QModelIndex& parent) const
{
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
    const TYearData& cell = m_cells.cell(index.column(), index.row());
    if (role == Qt::DisplayRole)
        return cell.CellText;
    if (role == Qt::AccessibleTextRole) {
        if (!m_cells.isDayCell({index.column(), index.row()}) || cell.InfoText.isEmpty())
            return cell.CellText;
        return cell.CellText + QStringLiteral(": ") +
               QString(cell.InfoText).replace(QLatin1String("\r\n"), QLatin1String("; "));
    }
    return {};
}

void YearGridModel::refresh()
{
    emit dataChanged(index(0, 0), index(YearCells::kRows - 1, YearCells::kColumns - 1));
}

QFont TYearGrid::fittingFont(const QFont& font, const QString& text, int width)
{
    QFont fitted = font;
    // narrow day columns: two digits get a smaller size rather than lose their second one
    while (QFontMetrics(fitted).horizontalAdvance(text) > width && fitted.pointSizeF() > 5)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    return fitted;
}

TYearGrid::TYearGrid(AppContext& ctx, QWidget* parent)
    : QTableView(parent), m_ctx(ctx), m_cells(ctx.platform.today())
{
    setObjectName(QStringLiteral("PIM"));
    setAccessibleName(QStringLiteral("Year Overview"));
    m_model = new YearGridModel(m_cells, this);
    setModel(m_model);
    setItemDelegate(new YearCellDelegate(*this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setDefaultSectionSize(16);
    verticalHeader()->setDefaultSectionSize(24);
    setColumnWidth(0, 70);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);  // arrows move inside; Tab goes on to the buttons
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(true);
    setMouseTracking(true);
    resize(746, 353);
    buildMenu();
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { cellChanged(current); });
    // A year file that cannot be read is reported; the program still starts.
    guarded(m_ctx.platform, [this] { SwitchYear(0); });
}

void TYearGrid::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    struct Item {
        const char* caption;
        void (TYearGrid::*command)();
        bool always;
    };
    const Item items[] = {
        {"&Year...", &TYearGrid::YearClick, true},
        {nullptr, nullptr, false},
        {"&Edit", &TYearGrid::EditClick, false},
        {"&Date &Color...", &TYearGrid::DateColorClick, false},
        {"&No Date Color", &TYearGrid::NoDateColorClick, false},
        {nullptr, nullptr, false},
        {"&Copy", &TYearGrid::CopyClick, false},
        {"Cu&t", &TYearGrid::CutClick, false},
        {"&Paste", &TYearGrid::PasteClick, false},
        {"&Delete", &TYearGrid::DeleteClick, false},
        {nullptr, nullptr, false},
        {"&Save All Info", &TYearGrid::SaveAllInfoClick, true},
        {"Save Found Info", &TYearGrid::SaveFoundInfoClick, true},
        {nullptr, nullptr, false},
        {"&Border Color...", &TYearGrid::BorderColorClick, true},
        {"Book&Mark Color...", &TYearGrid::BookMarkColorClick, true},
        {nullptr, nullptr, false},
        {"&Find...", &TYearGrid::FindClick, true},
        {"Find &All", &TYearGrid::FindAllClick, true},
        {"Clear Find", &TYearGrid::ClearFindClick, true},
    };
    for (const Item& item : items) {
        QAction* action = item.caption ? m_menu->addAction(QString::fromLatin1(item.caption))
                                       : m_menu->addSeparator();
        action->setProperty("always", item.always);
        if (item.command)
            connect(action, &QAction::triggered, this,
                    guardedSlot(m_ctx, [this, command = item.command] { (this->*command)(); }));
    }
    connect(m_menu, &QMenu::aboutToShow, this, [this] { enableCommands(); });
}

void TYearGrid::enableCommands()
{
    const bool day = currentDay().has_value();
    for (QAction* action : m_menu->actions())
        action->setEnabled(day || action->property("always").toBool());
}

void TYearGrid::setGridYear(int year)
{
    if (year == m_gridYear && !m_yearFileFailed)
        return;  // a year whose file failed is read again
    if (year < 0 || year > 65535)
        throw rangeCheckError();
    m_gridYear = year;
    SwitchYear(year);
    emit onYearChanged(m_gridYear);
}

// The year is laid out whole first, so a year file that fails part-way leaves the new year
// with the notes read before the fault, never cells of the year shown before.
void TYearGrid::SwitchYear(int year)
{
    if (year == 0)
        year = m_gridYear = m_ctx.platform.today().year();
    m_cells.setShownYear(year);
    const RegionalSettings regional = m_ctx.platform.regionalSettings();
    m_cells.LayOutYear(regional, shadesWeekends(regional.language));
    const auto repaint = qScopeGuard([this] { repaintCells(); });
    QFile yearFile(QDir::current().filePath(m_cells.yearFileName()));
    if (!yearFile.exists())
        return;
    m_yearFileFailed = true;
    if (!yearFile.open(QIODevice::ReadOnly))
        throw AppError("Cannot open file \"" + m_cells.yearFileName().toStdString() + "\"");
    ReadYearFile(yearFile.readAll(), m_cells);
    m_yearFileFailed = false;
}

void TYearGrid::repaintCells() { m_model->refresh(); }

void TYearGrid::setBorderColor(uint32_t colour)
{
    if (colour != m_borderColor) {
        m_borderColor = colour;
        viewport()->update();
    }
}

void TYearGrid::setBookMarkColor(uint32_t colour)
{
    if (colour != m_bookMarkColor) {
        m_bookMarkColor = colour;
        viewport()->update();
    }
}

bool TYearGrid::PutDateNote(const QString& text, QDate date) { return m_cells.PutDateNote(text, date); }

CellPos TYearGrid::currentCell() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? CellPos{current.column(), current.row()} : CellPos{-1, -1};
}

void TYearGrid::setCurrentCell(CellPos at) { setCurrentIndex(m_model->index(at.row, at.column)); }

std::optional<CellPos> TYearGrid::currentDay() const
{
    const CellPos at = currentCell();
    return m_cells.isDayCell(at) ? std::optional(at) : std::nullopt;
}

void TYearGrid::SelectedNote(QString& text) const
{
    if (const auto day = currentDay())
        text = m_cells.cell(*day).InfoText;
}

void TYearGrid::cellChanged(const QModelIndex& current)
{
    const CellPos at{current.column(), current.row()};
    if (!current.isValid() || !m_cells.isDayCell(at))
        return;  // nothing is fired for headings and empty slots
    const TYearData& cell = m_cells.cell(at);
    emit onSelectDate(m_cells.dateOfCell(at), cell.InfoText, cell.effectiveColor());
}

bool TYearGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QString hint;
    if (index.isValid()) {
        const CellPos at{index.column(), index.row()};
        hint = (m_cells.isTodayCell(at) ? QStringLiteral("Today ") : QString()) +
               m_cells.cell(at).InfoText;
    }
    if (hint.isEmpty()) {
        QToolTip::hideText();
    } else {
        // plain text, its line breaks kept; held while the mouse stays inside the cell,
        // hidden after five seconds
        hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(hint, Qt::WhiteSpaceNormal),
                           viewport(), visualRect(index), 5000);
    }
    return true;
}

void TYearGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    emit mouseUp();
}

void TYearGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (currentDay())
        guarded(m_ctx.platform, [this] { EditClick(); });
}

void TYearGrid::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard)  // the menu key: at the current cell
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    m_menu->popup(at);
}

void TYearGrid::YearClick()
{
    const auto answer = m_ctx.platform.inputBox(QStringLiteral("YearGrid"),
                                                 QStringLiteral("Enter year (1999-2050):"),
                                                 QString::number(m_gridYear));
    if (!answer || answer->isEmpty())
        return;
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

void TYearGrid::EditClick()
{
    const auto day = currentDay();
    if (!day)
        return;
    TYearGridEditF editor(m_ctx, this);
    editor.setNote(m_cells.cell(*day).InfoText);
    if (editor.exec() != QDialog::Accepted)
        return;
    QString text = editor.note();
    bool canChange = true;
    emit onInfoChanging(text, canChange);
    if (!canChange)
        return;
    m_cells.storeEditedNote(*day, text);
    repaintCells();
}

void TYearGrid::DateColorClick()
{
    const auto day = currentDay();
    if (!day)
        return;
    if (const auto colour = m_ctx.platform.chooseColour(m_cells.cell(*day).effectiveColor())) {
        m_cells.cell(*day).DateColor = *colour;
        m_cells.cell(*day).HasDateColor = true;
        repaintCells();
    }
}

void TYearGrid::NoDateColorClick()
{
    if (const auto day = currentDay()) {
        m_cells.cell(*day).HasDateColor = false;
        repaintCells();
    }
}

void TYearGrid::CopyClick()
{
    if (const auto day = currentDay())
        QGuiApplication::clipboard()->setText(
            QString(m_cells.cell(*day).InfoText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TYearGrid::CutClick()
{
    if (const auto day = currentDay()) {
        CopyClick();
        m_cells.cell(*day).InfoText.clear();
    }
}

void TYearGrid::PasteClick()
{
    const auto day = currentDay();
    const QString text = QGuiApplication::clipboard()->text();
    if (!day || text.isEmpty())
        return;
    QString note = text;
    note.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    m_cells.cell(*day).InfoText = note;
}

void TYearGrid::DeleteClick()
{
    if (const auto day = currentDay())
        m_cells.cell(*day).InfoText.clear();
}

void TYearGrid::SaveAllInfoClick() { exportNotes(false, QString()); }

void TYearGrid::SaveFoundInfoClick() { exportNotes(true, QStringLiteral("Found")); }

// The page goes beside the year file, in the current directory, and opens in the viewer.
void TYearGrid::exportNotes(bool foundOnly, const QString& prefix)
{
    const QStringList lines = ComposeHtml(m_cells, foundOnly, {HTMLFontName, HTMLBorder},
                                          m_ctx.platform.regionalSettings());
    const QString name = prefix + QFileInfo(m_cells.yearFileName()).completeBaseName() +
                         QStringLiteral(".html");
    const QString path = QDir::current().absoluteFilePath(name);
    writeWholeFile(path, htmlPageBytes(lines));
    m_ctx.platform.open(path);
}

void TYearGrid::BorderColorClick()
{
    if (const auto colour = m_ctx.platform.chooseColour(m_borderColor))
        setBorderColor(*colour);
}

void TYearGrid::BookMarkColorClick()
{
    if (const auto colour = m_ctx.platform.chooseColour(m_bookMarkColor))
        setBookMarkColor(*colour);
}

void TYearGrid::FindClick()
{
    m_cells.clearMarks();
    const auto answer = m_ctx.platform.inputBox(QStringLiteral("YearGrid Find"),
                                                 QStringLiteral("Enter seach text:"), QString());
    if (!answer || answer->isEmpty())
        return;
    m_cells.find(*answer);
    repaintCells();
}

void TYearGrid::FindAllClick()
{
    m_cells.findAll();
    repaintCells();
}

void TYearGrid::ClearFindClick()
{
    m_cells.clearMarks();
    repaintCells();
}

}  // namespace vorundix
