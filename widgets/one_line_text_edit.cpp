#include "widgets/one_line_text_edit.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace vorundix {

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar::ParagraphSeparator);
    text.remove(QChar::LineSeparator);
    return text;
}

int characterCount(const QString& text)
{
    return int(text.size() -
               std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); }));
}

OneLineTextEdit::OneLineTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, &OneLineTextEdit::enforceMaxLength);
}

void OneLineTextEdit::setMaxLength(int characters)
{
    m_maxLength = characters;
    enforceMaxLength();
}

// What went over the limit is what was just put in before the cursor; what the cursor cannot
// account for (a whole text set at once) is cut from the end.
void OneLineTextEdit::enforceMaxLength()
{
    if (m_maxLength < 0)
        return;
    const QString whole = text();
    int excess = characterCount(whole) - m_maxLength;
    if (excess <= 0)
        return;
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    int start = end;
    for (; excess > 0 && start > 0; --excess) {
        --start;
        if (start > 0 && whole[start].isLowSurrogate())
            --start;  // never half a letter
    }
    if (excess > 0) {
        int keep = 0;
        for (int kept = 0; keep < whole.size() && kept < m_maxLength; ++kept)
            keep += whole[keep].isHighSurrogate() && keep + 1 < whole.size() ? 2 : 1;
        setPlainText(whole.left(keep));  // comes back here once more, within the limit
        return;
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void OneLineTextEdit::setText(const QString& text) { setPlainText(withoutLineBreaks(text)); }

void OneLineTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();  // swallowed, as a line break would be
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void OneLineTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        insertPlainText(withoutLineBreaks(source->text()));
}

}  // namespace vorundix
