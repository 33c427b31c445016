#pragma once

#include <string>

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vorundix {

class Dialogs;

// A one-line file name box with a browse button; also takes a file dropped on it.
class FileNameBox : public QWidget {
    Q_OBJECT
public:
    FileNameBox(Dialogs& dialogs, QString dialogTitle, QString filter, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // The whole text when it names an existing file, else its first word.
    QString fileName() const;
    void browse();

    QLineEdit* edit() const { return m_edit; }
    QToolButton* browseButton() const { return m_browse; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Dialogs& m_dialogs;
    QString m_title;
    QString m_filter;
    QLineEdit* m_edit;
    QToolButton* m_browse;
};

// The first blank-separated word of a text; a part in double quotes is one word, without them.
std::string firstWord(const std::string& text);

}  // namespace vorundix
