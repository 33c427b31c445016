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

TfrmEventEdit::TfrmEventEdit(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmEventEdit"));
    setWindowTitle(QStringLiteral(" Edit Event Description"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    MemoEventEdit = new OneLineTextEdit;
    MemoEventEdit->setMaxLength(int(IniFile::kMaxValueLength));  // what the file keeps
    nameControl(MemoEventEdit, "MemoEventEdit", QStringLiteral("Event description"));
    MemoEventEdit->setToolTip(QStringLiteral("Enter or edit event description"));
    btnDone = makeButton("btnDone", QStringLiteral("Done"),
                         QStringLiteral("Click to close and save to list"));
    btnDone->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDone);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MemoEventEdit);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);

    connect(btnDone, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnDoneClick(); }));
}

void TfrmEventEdit::editDescription(int row)
{
    m_row = row;
    MemoEventEdit->setText(QString::fromStdString(m_ctx.events.row(row).Description));
    centreOnScreen(this);
    exec();
}

void TfrmEventEdit::btnDoneClick()
{
    m_ctx.events.SetDescription(m_row, MemoEventEdit->text().toStdString());
    accept();
    m_ctx.eventsFile.SaveEventsFile();
}

}  // namespace vorundix
