#pragma once

#include <QDialog>

class QPushButton;

namespace vorundix {

struct AppContext;
class OneLineTextEdit;

// The description editor: changes the description of one event.
class EventEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit EventEditDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the row's description modally; "Done" stores it and saves the file.
    void editDescription(int row);

private:
    // What the controls do.
    void onDoneClicked();

    AppContext& m_ctx;
    int m_row = -1;
    OneLineTextEdit* m_descriptionEdit = nullptr;
    QPushButton* m_doneButton = nullptr;
};

}  // namespace vorundix
