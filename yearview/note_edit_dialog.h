#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vorundix {

struct AppContext;

// "YearGrid Edit": the modal editor of one day's note, with loading from and saving to a text
// file. Notes keep CR LF between their lines.
class NoteEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoteEditDialog(AppContext& ctx, QWidget* parent = nullptr);

    void setNote(const QString& note);
    QString note() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the controls do.
    void onLoadClicked();
    void onSaveClicked();

    AppContext& m_ctx;
    QPlainTextEdit* m_noteEdit = nullptr;
    QPushButton* m_loadButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

}  // namespace vorundix
