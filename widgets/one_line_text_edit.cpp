#include "widgets/one_line_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace vorundix {

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar::ParagraphSeparator);
    text.remove(QChar::LineSeparator);
    return text;
}

OneLineTextEdit::OneLineTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
