#include "reminders/reminder_view.h"

#include "platform/after_next_paint.h"
#include "widgets/readable_colour.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vorundix {

namespace {

const QColor kBackground(255, 255, 242);

struct Style {
    int points;
    QColor colour;  // invalid: the window text colour
    bool bold, italic, underline;
};

const Style& styleOf(int number)
{
    static const Style kStyles[] = {
        {10, QColor(), false, false, false},         {12, QColor(Qt::blue), true, false, false},
        {11, QColor(0, 0, 128), true, false, false}, {10, QColor(128, 0, 0), false, true, false},
        {10, QColor(0, 128, 0), false, false, true}, {10, QColor(0, 128, 0), false, false, true},
        {11, QColor(Qt::red), true, true, false},    {11, QColor(Qt::blue), true, true, false},
        {11, QColor(0, 128, 0), true, true, false},  {11, QColor(204, 102, 0), true, true, false}};
    static_assert(std::size(kStyles) == kReminderStyleCount);
    const int count = int(std::size(kStyles));
    return kStyles[number >= 0 && number < count ? number : 0];
}

// The style of the smallest letters, which make the lowest lines.
int smallestStyle()
{
    int smallest = 0;
    for (int i = 1; i < int(kReminderStyleCount); ++i) {
        if (styleOf(i).points < styleOf(smallest).points)
            smallest = i;
    }
    return smallest;
}

}  // namespace

QTextCharFormat ReminderView::styleFormat(int style, const QColor& windowText)
{
    const Style& s = styleOf(style);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(s.points);
    // the red and the orange headings, darkened just enough to read on the cream
    format.setForeground(s.colour.isValid() ? nearestReadable(kBackground, s.colour) : windowText);
    format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.italic);
    format.setFontUnderline(s.underline);
    return format;
}

ReminderView::ReminderView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setViewportMargins(5, 0, 5, 0);
    setFixedBackground(this, kBackground);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);  // nothing here is undone; recording every insert costs
    m_end = QTextCursor(document());
}

void ReminderView::clearItems()
{
    clear();
    m_end = QTextCursor(document());
    m_items.clear();
    m_inserted = 0;
    m_lineStarted = false;
}

void ReminderView::addItem(const ReminderItem& item) { m_items.push_back(item); }

void ReminderView::setItems(std::vector<ReminderItem> items)
{
    clearItems();
    m_items = std::move(items);
}

// Items reach the screen here. A new list is written into a fresh document away from the view,
// which lays it out once when it takes it; items added to a list already shown go in as one
// edit. The formats are made once, not for every item.
void ReminderView::insertNewItems(size_t upTo)
{
    // the theme's text where it reads on the view's own light background
    const QColor text = readableOn(kBackground, palette().color(QPalette::Text));
    std::array<QTextCharFormat, kReminderStyleCount> styles;
    for (size_t i = 0; i < styles.size(); ++i)
        styles[i] = styleFormat(int(i), text);
    QTextBlockFormat plain, centred, breakLine;
    centred.setAlignment(Qt::AlignHCenter);
    breakLine.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                          QTextLength(QTextLength::PercentageLength, 100));

    QTextDocument* doc = document();
    const bool fresh = m_inserted == 0;
    QTextDocument* target = fresh ? new QTextDocument(this) : doc;
    if (fresh) {
        target->setDefaultFont(doc->defaultFont());
        target->setUndoRedoEnabled(false);
        m_end = QTextCursor(target);
        m_lineStarted = false;
    }
    QTextCursor& cursor = m_end;
    cursor.beginEditBlock();
    for (upTo = std::min(upTo, m_items.size()); m_inserted < upTo; ++m_inserted) {
        const ReminderItem& item = m_items[m_inserted];
        if (item.placement != ItemPlacement::SameLine) {
            const QTextBlockFormat& block = item.placement == ItemPlacement::Centred     ? centred
                                            : item.placement == ItemPlacement::BreakLine ? breakLine
                                                                                         : plain;
            if (m_lineStarted)
                cursor.insertBlock(block);
            else
                cursor.setBlockFormat(block);
            m_lineStarted = true;
        }
        const size_t style =
            item.style >= 0 && size_t(item.style) < styles.size() ? size_t(item.style) : 0;
        cursor.insertText(QString::fromStdString(item.text), styles[style]);
    }
    cursor.endEditBlock();
    if (fresh)
        setDocument(target);  // the view deletes the document it had
}

size_t ReminderView::firstScreenEnd() const
{
    // the view's height before it is first shown is not yet its own; its window's bounds it
    const int height = std::max(this->height(), window()->height());
    const QFont smallestFont = styleFormat(smallestStyle(), QColor()).font();
    const int smallest = std::max(1, QFontMetrics(smallestFont).lineSpacing());
    const size_t lines = size_t(height / smallest) + 2;
    const size_t last = std::min(m_items.size(), m_inserted + kFirstPiece);
    size_t end = m_inserted;
    for (size_t started = 0; end < last; ++end) {
        if (m_items[end].placement != ItemPlacement::SameLine && ++started > lines)
            break;
    }
    return end;
}

void ReminderView::layOut()
{
    insertNewItems(firstScreenEnd());
    verticalScrollBar()->setValue(0);
    if (m_inserted < m_items.size() && !m_restQueued) {
        m_restQueued = true;
        afterNextPaint(
            *viewport(),
            [this] {
                m_restQueued = false;
                insertNewItems(m_items.size());
            },
            kLatestRest);
    }
}

}  // namespace vorundix
