#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace vorundix {

struct AppContext;

// "YearGrid Edit": the modal editor of one day's note, with loading from and saving to a text
// file. Notes keep CR LF between their lines.
class TYearGridEditF : public QDialog {
    Q_OBJECT
public:
    explicit TYearGridEditF(AppContext& ctx, QWidget* parent = nullptr);

    void setNote(const QString& note);
    QString note() const;

    void btnloadClick();
    void btnsaveClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_ctx;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnload = nullptr;
    QPushButton* btnsave = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

}  // namespace vorundix
