/*
 * Shows a compiled help file in a window with Contents and Index tabs beside a topic browser. A
 * QHelpEngine works on a collection file in the user's cache directory. runCommand registers the
 * requested help file in that collection through open, then shows a topic and brings the window
 * forward on the right tab. HelpBrowser fetches qthelp: pages and images through the same engine,
 * so links inside the help resolve. The engine's content and index widgets are placed in the tabs,
 * and their signals lead to showPage.
 */
#include "extras/help_viewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/ui_support.h"

namespace vorundix {

namespace {

// The values match the order in which the tabs are added in the constructor.
enum Tab { ContentsTab = 0, IndexTab = 1 };

// The viewer's own collection, kept where the user may write; it only lists the help file.
QString collectionPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The directory must exist before the engine can create its collection file there.
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("Vorundix.qhc"));
}

}  // namespace

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Without an engine, or for any other scheme, QTextBrowser loads the resource itself.
    if (m_engine && name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

HelpViewer::HelpViewer(AppContext& ctx) : m_ctx(ctx)
{
    initWindow(this, "frmHelp", QStringLiteral("Vorundix Help"),
               Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    m_collection = collectionPath();
    m_engine = new QHelpEngine(m_collection, this);
    // Writable, so that open can register and unregister documentation in the collection.
    m_engine->setReadOnly(false);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));
    auto* contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setAccessibleName(QStringLiteral("Contents"));
    m_tabs->addTab(contents, QStringLiteral("&Contents"));

    auto* indexPage = new QWidget;
    m_indexSearch = new QLineEdit;
    nameControl(m_indexSearch, QStringLiteral("IndexSearch"), QStringLiteral("Keyword to find"));
    auto* lookFor = new QLabel(QStringLiteral("&Look for:"));
    // The buddy makes Alt+L move the focus to the search box.
    lookFor->setBuddy(m_indexSearch);
    auto* index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex"));
    index->setAccessibleName(QStringLiteral("Index"));
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(lookFor);
    indexLayout->addWidget(m_indexSearch);
    indexLayout->addWidget(index, 1);
    m_tabs->addTab(indexPage, QStringLiteral("&Index"));

    m_browser = new HelpBrowser;
    m_browser->setEngine(m_engine);
    nameControl(m_browser, QStringLiteral("HelpTopic"), QStringLiteral("Help topic"));
    m_browser->setOpenLinks(true);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Extra width goes to the topic browser, not to the tabs.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildToolBar());
    layout->addWidget(splitter);
    resize(820, 560);

    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpViewer::showPage);
    // one click opens a topic, as in every help viewer; Enter and double-click do too
    connect(contents, &QTreeView::clicked, this, [this](const QModelIndex& at) {
        // contentItemAt gives null for an index that holds no item, which opens nothing.
        if (const QHelpContentItem* item = m_engine->contentModel()->contentItemAt(at))
            showPage(item->url());
    });
    // The tree is filled only when the engine has built the contents, so it is expanded at that
    // point.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
            [contents] { contents->expandToDepth(0); });  // the topics in view at once
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link) { showPage(link.url); });
    // A keyword with several topics opens the first of them.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links) {
                if (!links.isEmpty())
                    showPage(links.first().url);
            });
    // The index is filtered again on every keystroke.
    connect(m_indexSearch, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(m_indexSearch, &QLineEdit::returnPressed, index,
            &QHelpIndexWidget::activateCurrentItem);
}

HelpViewer::~HelpViewer() = default;

// Back and Forward through the topics shown, also with Alt+Left and Alt+Right.
QToolBar* HelpViewer::buildToolBar()
{
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto add = [this, bar](const char* name, const QString& caption,
                                 QKeySequence::StandardKey key, void (QTextBrowser::*go)()) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(key);
        // The shortcut text is the platform's native form of the key.
        action->setToolTip(caption + QStringLiteral(" (") +
                           QKeySequence(key).toString(QKeySequence::NativeText) + QLatin1Char(')'));
        // Both actions start disabled; the browser's availability signals turn them on once there
        // is history.
        action->setEnabled(false);
        connect(action, &QAction::triggered, m_browser, go);
        return action;
    };
    QAction* back =
        add("HelpBack", QStringLiteral("Back"), QKeySequence::Back, &QTextBrowser::backward);
    QAction* forward = add("HelpForward", QStringLiteral("Forward"), QKeySequence::Forward,
                           &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    return bar;
}

bool HelpViewer::open(const QString& helpFile)
{
    const QString path = QFileInfo(helpFile).absoluteFilePath();
    // Comparing absolute paths means a relative and an absolute name of the same file count as
    // already open.
    if (path == m_file)
        return true;
    if (!QFileInfo(path).isFile()) {
        m_ctx.platform.message(MessageIcon::Warning, QStringLiteral("Vorundix Help"),
                               QStringLiteral("Cannot open the help file ") + helpFile +
                                   QStringLiteral("."),
                               MessageButtons::Ok);
        // m_file is left unchanged, so an earlier file stays current.
        return false;
    }
    // The collection is set up before its registrations are read.
    m_engine->setupData();
    // The namespace comes from the help file itself, not from its file name.
    const QString ns = QHelpEngineCore::namespaceName(path);
    if (m_engine->registeredDocumentations().contains(ns) &&
        m_engine->documentationFileName(ns) != path)
        m_engine->unregisterDocumentation(ns);  // another copy, say after an update
    if (!m_engine->registeredDocumentations().contains(ns))
        m_engine->registerDocumentation(path);
    // A second setup loads the contents and index of what was just registered.
    m_engine->setupData();
    m_file = path;
    return true;
}

void HelpViewer::runCommand(const QString& helpFile, HtmlHelpCommand command, int32_t number)
{
    // Closing only hides the window; no file has to be opened for it.
    if (command == HtmlHelpCommand::CloseAll) {
        hide();
        return;
    }
    // open has already shown its warning, so the window stays as it was.
    if (!open(helpFile))
        return;
    switch (command) {
    case HtmlHelpCommand::DisplayToc:
        showDefaultTopic();
        present(ContentsTab);
        break;
    case HtmlHelpCommand::DisplayIndex:
        present(IndexTab);
        m_indexSearch->setFocus();
        m_indexSearch->selectAll();  // typing replaces the last search
        break;
    case HtmlHelpCommand::HelpContext:
        showContext(number);
        present(ContentsTab);
        break;
    // DisplayTopic and any other command show the default topic.
    default:
        showDefaultTopic();
        present(ContentsTab);
        break;
    }
}

void HelpViewer::showPage(const QUrl& url) { m_browser->setSource(url); }

void HelpViewer::showDefaultTopic()
{
    // With no documentation registered, the page shown does not change.
    const QStringList docs = m_engine->registeredDocumentations();
    if (docs.isEmpty())
        return;
    // The default topic is index.html under doc in the first namespace.
    showPage(QUrl(QStringLiteral("qthelp://%1/doc/index.html").arg(docs.first())));
}

void HelpViewer::showContext(int32_t number)
{
    // For example, number 42 looks up the identifier "context.42"; an unknown number falls back to
    // the default topic.
    const QList<QHelpLink> links =
        m_engine->documentsForIdentifier(QStringLiteral("context.%1").arg(number));
    if (links.isEmpty())
        showDefaultTopic();
    else
        showPage(links.first().url);
}

void HelpViewer::present(int tab)
{
    m_tabs->setCurrentIndex(tab);
    // showNormal also restores a minimised window, and raise with activateWindow brings it in
    // front and gives it focus.
    showNormal();
    raise();
    activateWindow();
}

}  // namespace vorundix

// What the program calls when it loads the module.
extern "C" __attribute__((visibility("default"))) vorundix::HelpWindow* vorundix_create_help_viewer(
    vorundix::AppContext& ctx)
{
    // The caller owns the new viewer; HelpBridge holds it in a unique_ptr.
    return new vorundix::HelpViewer(ctx);
}
