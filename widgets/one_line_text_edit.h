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
    // Refuses typed, pasted or dropped text beyond `characters` characters; -1: no limit.
    void setMaxLength(int characters);
    int maxLength() const { return m_maxLength; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void enforceMaxLength();

    int m_maxLength = -1;
};

// Characters of a text as the user counts them: a pair of surrogates is one.
int characterCount(const QString& text);

// The text with carriage returns and line feeds taken out.
QString withoutLineBreaks(QString text);

}  // namespace vorundix
