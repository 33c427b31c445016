/*
 * A line edit and a browse button laid out as one box, which also takes a dropped local file.
 * Browsing goes through the shared Dialogs and fills the edit only when a file was chosen;
 * fileName keeps the text whole when it names an existing file, else takes its first word.
 */
#include "widgets/file_name_box.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>

#include "platform/platform.h"

namespace vorundix {

std::string firstWord(const std::string& text)
{
    // Leading blanks are skipped; an all-blank text gives an empty word.
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return {};
    std::string word;
    bool quoted = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        // E.g. "\"my file.ics\" -x" gives my file.ics; quotes toggle anywhere, so a"b c"d gives ab
        // cd, and an unclosed quote takes the rest.
        if (c == '"')
            quoted = !quoted;
        else if (c == ' ' && !quoted)
            break;
        else
            word += c;
    }
    return word;
}

namespace {
// The first local file of a drag, if any.
QString droppedFile(const QMimeData* mime)
{
    // Only the first local URL counts; remote ones are passed over, and none gives an empty name.
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}
}  // namespace

FileNameBox::FileNameBox(Dialogs& dialogs, QString dialogTitle, QString filter, QWidget* parent)
    : QWidget(parent),
      m_dialogs(dialogs),
      m_title(std::move(dialogTitle)),
      m_filter(std::move(filter)),
      m_edit(new QLineEdit),
      m_browse(new QToolButton)
{
    m_browse->setText(QStringLiteral("..."));
    m_browse->setAccessibleName(QStringLiteral("Browse"));
    m_edit->setDragEnabled(false);
    m_edit->setAcceptDrops(false);  // the box as a whole takes the drop
    setAcceptDrops(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    connect(m_browse, &QToolButton::clicked, this, &FileNameBox::browse);
}

QString FileNameBox::text() const { return m_edit->text(); }

void FileNameBox::setText(const QString& text) { m_edit->setText(text); }

QString FileNameBox::fileName() const
{
    const QString whole = text();
    // An existing file's name is kept whole, so an unquoted path with blanks is not cut at its
    // first space.
    if (!whole.isEmpty() && QFileInfo(whole).isFile())
        return whole;
    return QString::fromStdString(firstWord(whole.toStdString()));
}

void FileNameBox::browse()
{
    if (const auto chosen = m_dialogs.openFileName(m_title, m_filter))
        setText(*chosen);
}

void FileNameBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags without a local file are not accepted, so they cannot be dropped here.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FileNameBox::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    setText(file);
    event->acceptProposedAction();
}

}  // namespace vorundix
