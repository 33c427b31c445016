/*
 * A modal dialog that changes one event's description. editDescription copies the chosen row into
 * m_event, keeps its index in m_row, fills the edit and blocks in exec(). Done then looks for the
 * event again by its content, because the list may have been read again while the dialog was open.
 * If the event is found, the new text goes on that row and the events file is saved. If it is not,
 * the dialog closes and a warning shows the event's old date and description.
 */
#include "manager/event_edit_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "events/ini_file.h"
#include "ui/ui_support.h"
#include "widgets/one_line_text_edit.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(346, 141);  // the window's fixed client area
}  // namespace

// The context is held by reference, so it must outlive the dialog.
EventEditDialog::EventEditDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmEventEdit"));
    setWindowTitle(QStringLiteral(" Edit Event Description"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // There is no minimise or maximise button, and the size stays fixed, as setFixedSize below
    // also enforces.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_descriptionEdit = new OneLineTextEdit;
    m_descriptionEdit->setMaxLength(int(IniFile::kMaxValueLength));  // what the file keeps
    nameControl(m_descriptionEdit, "MemoEventEdit", QStringLiteral("Event description"));
    m_descriptionEdit->setToolTip(QStringLiteral("Enter or edit event description"));
    m_doneButton = makeButton("btnDone", QStringLiteral("Done"),
                              QStringLiteral("Click to close and save to list"));
    // With autoDefault off, the button never becomes the dialog's default, so Return in the dialog
    // does not press Done; only a click, or Space on the focused button, does.
    m_doneButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_doneButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_descriptionEdit);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);

    connect(m_doneButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onDoneClicked(); }));
}

void EventEditDialog::editDescription(int row)
{
    m_row = row;
    m_event = m_ctx.events.row(row);
    m_descriptionEdit->setText(QString::fromStdString(m_event.description));
    centreOnScreen(this);
    // exec() blocks until Done accepts the dialog or the close button rejects it; a rejection
    // leaves the list and the file untouched.
    exec();
}

void EventEditDialog::onDoneClicked()
{
    // m_row may be stale by now, so the row is found again by sameEvent against the copy taken on
    // opening; a negative result means no row matches any more.
    const int row =
        m_ctx.events.findRow(m_row, [this](const EventRow& r) { return r.sameEvent(m_event); });
    // The dialog closes on both paths, before any warning box, so the warning does not stand over
    // it.
    accept();
    if (row < 0) {
        m_ctx.platform.message(
            MessageIcon::Warning, QStringLiteral("Warning"),
            QStringLiteral("Another program changed or removed this event while it was being "
                           "edited:\r%1  %2\rThe new description was not saved.")
                .arg(QString::fromStdString(m_event.dateText),
                     QString::fromStdString(m_event.description)),
            MessageButtons::Ok);
        return;
    }
    // The text is stored under the row found now rather than m_row, so a list that has shifted
    // still gets the change on the same event; the whole file is then saved.
    m_ctx.events.setDescription(row, m_descriptionEdit->text().toStdString());
    m_ctx.eventsFile.save();
}

}  // namespace vorundix
