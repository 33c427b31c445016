#pragma once

#include <QDialog>

class QPushButton;

namespace vorundix {

struct AppContext;
class OneLineTextEdit;

// The description editor: changes the description of one event.
class TfrmEventEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEventEdit(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the row's description modally; "Done" stores it and saves the file.
    void editDescription(int row);
    void btnDoneClick();

private:
    AppContext& m_ctx;
    int m_row = -1;
    OneLineTextEdit* MemoEventEdit = nullptr;
    QPushButton* btnDone = nullptr;
};

}  // namespace vorundix
