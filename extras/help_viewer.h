#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <cstdint>

#include "extras/help_commands.h"
#include "extras/help_window.h"

class QHelpEngine;
class QLineEdit;
class QToolBar;
class QTabWidget;

namespace vorundix {

struct AppContext;

// Shows pages of the compiled help, resolving its own links inside it.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}
    void setEngine(QHelpEngine* engine) { m_engine = engine; }
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine* m_engine = nullptr;
};

// "Vorundix Help": the contents, the keyword index with its search box, and the topic shown.
class HelpViewer : public QWidget, public HelpWindow {
    Q_OBJECT
public:
    explicit HelpViewer(AppContext& ctx);
    ~HelpViewer() override;

    void runCommand(const QString& helpFile, HtmlHelpCommand command, int32_t number) override;

    QHelpEngine* engine() const { return m_engine; }
    // The file the viewer has open, or empty.
    QString openFile() const { return m_file; }

private:
    QToolBar* buildToolBar();
    bool open(const QString& helpFile);
    void showPage(const QUrl& url);
    void showDefaultTopic();
    void showContext(int32_t number);
    void present(int tab);

    AppContext& m_ctx;
    QHelpEngine* m_engine = nullptr;
    QString m_file;
    QString m_collection;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_indexSearch = nullptr;
    HelpBrowser* m_browser = nullptr;
};

}  // namespace vorundix
