#pragma once

#include <QPlainTextEdit>

namespace vorundix {

// A wrapping text box whose text is always one line: typed Enter and line breaks in pasted
// or dropped text are discarded.
class OneLineTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OneLineTextEdit(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

// The text with carriage returns and line feeds taken out.
QString withoutLineBreaks(QString text);

}  // namespace vorundix
