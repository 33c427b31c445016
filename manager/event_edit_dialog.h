#pragma once

#include <QDialog>

#include "events/event_row.h"

class QPushButton;

namespace vorundix {

struct AppContext;
class OneLineTextEdit;

// The description editor: changes the description of one event.
class EventEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit EventEditDialog(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the row's description modally; "Done" stores it and saves the file. The event is
    // held by its content: another program may change the list meanwhile.
    void editDescription(int row);

private:
    // What the controls do.
    void onDoneClicked();

    AppContext& m_ctx;
    int m_row = -1;  // where it was: looked at first
    EventRow m_event;
    OneLineTextEdit* m_descriptionEdit = nullptr;
    QPushButton* m_doneButton = nullptr;
};

}  // namespace vorundix
