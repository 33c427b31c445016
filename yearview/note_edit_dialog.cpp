/*
 * A fixed-size modal dialog that edits one note in a plain text box and can load it from, or save
 * it to, a text file. The editor holds LF line breaks, while setNote and note() convert to and
 * from the CR LF that notes keep. Loading strips a byte order mark, and saving writes UTF-8 with
 * CR LF after every line. The load and save handlers are wrapped by guardedSlot with the context.
 */
#include "yearview/note_edit_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "events/ini_file.h"
#include "events/text_codec.h"
#include "platform/app_error.h"
#include "platform/regular_file.h"
#include "ui/app_context.h"
#include "ui/ui_support.h"
#include "events/whole_file.h"

namespace vorundix {

namespace {
constexpr QSize kClientSize(313, 373);  // the window's fixed client area

const QString kTextFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");

}  // namespace

NoteEditDialog::NoteEditDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    initWindow(this, "YearGridEditF", QStringLiteral("YearGrid Edit"),
               Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    m_noteEdit = new QPlainTextEdit;
    nameControl(m_noteEdit, QStringLiteral("Memo1"), QStringLiteral("Note"));
    m_noteEdit->setTabChangesFocus(true);
    m_loadButton = makeButton("btnload", QStringLiteral("&Load..."), QString());
    m_saveButton = makeButton("btnsave", QStringLiteral("&Save..."), QString());
    m_okButton = makeButton("btnOK", QStringLiteral("OK"), QString());
    m_cancelButton = makeButton("btnCancel", QStringLiteral("Cancel"), QString());
    for (QPushButton* b : {m_loadButton, m_saveButton, m_okButton, m_cancelButton})
        b->setAutoDefault(false);  // Enter starts a new line in the note

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_loadButton, m_saveButton})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {m_okButton, m_cancelButton})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_noteEdit, 1);
    layout->addLayout(buttons);
    setFixedSize(kClientSize);

    connect(m_loadButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onLoadClicked(); }));
    connect(m_saveButton, &QPushButton::clicked, this,
            guardedSlot(m_ctx, [this] { onSaveClicked(); }));
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);  // Esc too
}

void NoteEditDialog::setNote(const QString& note)
{
    // A copy is altered, so the caller's string is left as it is; "a\r\nb" shows as two lines.
    m_noteEdit->setPlainText(QString(note).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QString NoteEditDialog::note() const
{
    // Every LF becomes CR LF, so a note ending in a line break keeps that break.
    return m_noteEdit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void NoteEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    // Focus goes to the note so typing starts there.
    m_noteEdit->setFocus();  // onShown
}

void NoteEditDialog::onLoadClicked()
{
    const auto name = m_ctx.platform.openFileName(QStringLiteral("Open"), kTextFilter);
    // Focus returns to the note whether or not a file was chosen.
    m_noteEdit->setFocus();
    if (!name)
        return;
    const std::optional<QByteArray> content = RegularFile(*name).readAll();
    if (!content)
        throw AppError("Cannot open file \"" + name->toStdString() + "\"");
    const std::string text = asUtf8(withoutByteOrderMark(*content).toStdString());
    setNote(QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void NoteEditDialog::onSaveClicked()
{
    auto name = m_ctx.platform.saveFileName(QStringLiteral("Save As"), kTextFilter, QString());
    m_noteEdit->setFocus();
    if (!name)
        return;
    // "plan" becomes "plan.txt", while "plan.md" is saved as it is.
    if (QFileInfo(*name).suffix().isEmpty())
        *name += QStringLiteral(".txt");  // the default extension
    QByteArray bytes;
    for (const QString& line : m_noteEdit->toPlainText().split(QLatin1Char('\n')))
        bytes += line.toUtf8() + "\r\n";
    writeWholeFile(*name, bytes);
}

}  // namespace vorundix
