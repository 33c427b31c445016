#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <cstdint>
#include <optional>

#include "yearview/year_cells.h"
#include "yearview/year_file.h"

class QMenu;

namespace vorundix {

struct AppContext;

// The cells as a table, for keyboard navigation and for screen readers.
class YearGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit YearGridModel(const YearCells& cells, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Every cell may have changed.
    void refresh();

private:
    const YearCells& m_cells;
};

// A year on one screen: a row per month, a column per weekday slot, a note and a colour on
// every day. Its own menu changes the year, edits, colours, copies, searches and exports the
// notes.
class YearGrid : public QTableView {
    Q_OBJECT
public:
    explicit YearGrid(AppContext& ctx, QWidget* parent = nullptr);

    // `font`, made smaller where needed so that `text` fits `width` pixels whole.
    static QFont fittingFont(const QFont& font, const QString& text, int width);

    int gridYear() const { return m_gridYear; }
    // 0 shows the current year; a year beyond 16 bits is a range error.
    void setGridYear(int year);
    uint32_t borderColor() const { return m_borderColor; }
    void setBorderColor(uint32_t colour);
    uint32_t bookMarkColor() const { return m_bookMarkColor; }
    void setBookMarkColor(uint32_t colour);
    // The font and border of the exported pages.
    void setHtmlStyle(const HtmlStyle& style) { m_htmlStyle = style; }

    bool putDateNote(const QString& text, QDate date);
    std::optional<CellPos> cellOfDate(QDate date) const { return m_cells.cellOfDate(date); }
    // The current day cell's note into `text`; left alone when the current cell is no day.
    void selectedNote(QString& text) const;
    const YearCells& cells() const { return m_cells; }
    // Notes placed from outside (the stored events); shown by hints, not painted.
    YearCells& cells() { return m_cells; }
    CellPos currentCell() const;
    void setCurrentCell(CellPos at);
    bool isTodayCell(CellPos at) const { return m_cells.isTodayCell(at); }
    QMenu* popupMenu() const { return m_menu; }

    // Menu commands
    void askYear();
    void editNote();
    void chooseDateColor();
    void clearDateColor();
    void copyNote();
    void cutNote();
    void pasteNote();
    void deleteNote();
    void exportAllNotes();
    void exportFoundNotes();
    void chooseBorderColor();
    void chooseBookMarkColor();
    void findNotes();
    void findAllNotes();
    void clearFound();

signals:
    void yearChanged(int year);
    void dateSelected(QDate date, const QString& note, uint32_t color);
    // Before a note from the editor is stored: a handler may rewrite it or refuse it.
    void noteChanging(QString& note, bool& accepted);
    void mouseUp();

protected:
    bool viewportEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void switchYear(int year);
    void buildMenu();
    void enableCommands();
    void cellChanged(const QModelIndex& current);
    std::optional<CellPos> currentDay() const;
    void exportNotes(bool foundOnly, const QString& prefix);
    void repaintCells();

    AppContext& m_ctx;
    YearCells m_cells;
    YearGridModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    int m_gridYear = 0;
    uint32_t m_borderColor = kGridBorderColor;
    bool m_yearFileFailed = false;  // the shown year's file stopped part-way
    uint32_t m_bookMarkColor = kGridBookMarkColor;
    HtmlStyle m_htmlStyle;
};

// A colour reference 0x00BBGGRR as a QColor.
QColor colourOf(uint32_t colorRef);

}  // namespace vorundix
