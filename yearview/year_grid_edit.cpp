/*
 * Provides a modal note editor: one plain-text box with buttons to load, save, accept and cancel.
 * Notes come in and go out with CR LF line breaks but are edited with LF, and setNote and note()
 * convert between the two. Load and save read and write text files through the platform's file
 * dialogs and report errors through guardedSlot.
 */
#include "yearview/year_grid_edit.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "events/ini_file.h"
#include "events/text_codec.h"
#include "platform/app_error.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(313, 373);  // the window's fixed client area
}  // namespace

namespace {

const QString kTextFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

}  // namespace

TYearGridEditF::TYearGridEditF(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    initWindow(this, "YearGridEditF", QStringLiteral("YearGrid Edit"),
               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    Memo1 = new QPlainTextEdit;
    nameControl(Memo1, QStringLiteral("Memo1"), QStringLiteral("Note"));
    Memo1->setTabChangesFocus(true);
    btnload = makeButton("btnload", QStringLiteral("&Load..."), QString());
    btnsave = makeButton("btnsave", QStringLiteral("&Save..."), QString());
    btnOK = makeButton("btnOK", QStringLiteral("OK"), QString());
    btnCancel = makeButton("btnCancel", QStringLiteral("Cancel"), QString());
    // Auto-default is turned off for all four buttons, including OK.
    for (QPushButton* b : {btnload, btnsave, btnOK, btnCancel})
        b->setAutoDefault(false);  // Enter starts a new line in the note

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnload, btnsave})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {btnOK, btnCancel})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);

    // Load and save can throw on file errors, so they run wrapped by guardedSlot; OK and Cancel
    // only close the dialog.
    connect(btnload, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnloadClick(); }));
    connect(btnsave, &QPushButton::clicked, this, guardedSlot(m_ctx, [this] { btnsaveClick(); }));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc too
}

void TYearGridEditF::setNote(const QString& note)
{
    Memo1->setPlainText(QString(note).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString TYearGridEditF::note() const
{
    // The reverse of setNote: every LF becomes CR LF, so a note loaded and accepted unchanged
    // keeps its line breaks.
    return Memo1->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TYearGridEditF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred after the base show, when its size is final.
    centreOnScreen(this);
    Memo1->setFocus();  // FormShow
}

void TYearGridEditF::btnloadClick()
{
    const auto name = m_ctx.platform.openFileName(QStringLiteral("Open"), kTextFilter);
    // Focus returns to the text box before the early return, so cancelling the dialog also puts it
    // back.
    Memo1->setFocus();
    if (!name)
        return;
    QFile file(*name);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError("Cannot open file \"" + name->toStdString() + "\"");
    // The byte-order mark is removed before decoding, and the loaded text replaces the whole note.
    const std::string text = asUtf8(withoutByteOrderMark(file.readAll()).toStdString());
    setNote(QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void TYearGridEditF::btnsaveClick()
{
    auto name = m_ctx.platform.saveFileName(QStringLiteral("Save As"), kTextFilter, QString());
    Memo1->setFocus();
    if (!name)
        return;
    if (QFileInfo(*name).suffix().isEmpty())
        *name += QStringLiteral(".txt");  // the default extension
    QByteArray bytes;
    // Every line, the last one too, ends in CR LF, so "a\nb" is saved as "a\r\nb\r\n". The text is
    // saved as UTF-8 without a byte-order mark.
    for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n')))
        bytes += line.toUtf8() + "\r\n";
    writeWholeFile(*name, bytes);
}

}  // namespace vorundix
