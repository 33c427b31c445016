/*
 * Shows a frameless, modal About dialog that stays on top: a blue panel holding a homepage link,
 * scrolling-style credits with the icon, and help and website links. The constructor only sets the
 * window's flags and fixed size. setVisible builds the widgets on the first show, so showEvent can
 * centre the window and focus the panel. A left click on the panel or the credits closes the
 * window, and done() then brings back the alert window.
 */
#include "extras/about_window.h"

#include "vorundix_version.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/app_context.h"
#include "ui/app_icon.h"
#include "ui/ui_support.h"
#include "widgets/credits_panel.h"
#include "widgets/link_label.h"

#ifndef VORUNDIX_HOMEPAGE
// Used when the build does not define its own homepage.
#define VORUNDIX_HOMEPAGE "https://vorundix.org/"
#endif

namespace vorundix {

namespace {
constexpr QSize kClientSize(244, 186);  // the window's fixed client area

const QColor kPanelBlue(0, 0, 170);
const QColor kCreditsText(196, 234, 254);

QString homepage() { return QString::fromLatin1(VORUNDIX_HOMEPAGE); }

// Each link is given the platform from the context, along with its caption, address and tooltip.
LinkLabel* link(AppContext& ctx, const char* name, const QString& caption, const QString& address,
                const QString& hint)
{
    auto* label = new LinkLabel(ctx.platform, caption, address);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(hint);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

QStringList aboutCredits()
{
    // The credits start with eight empty lines before the text.
    QStringList lines(8, QString());
    lines << QStringLiteral("Vorundix ") + QString::fromLatin1(kShortVersion) << QString()
          << QStringLiteral("Every day remembered,") << QStringLiteral("nothing ever missed.")
          << QString() << QStringLiteral("Written by the Vorundix team")
          << QStringLiteral("with Qt and C++") << QString()
          << QStringLiteral("Sounds made for Vorundix") << QStringLiteral("Icon drawn in code")
          << QString() << QStringLiteral("Free software for") << QStringLiteral("your desktop")
          << QString();
    return lines;
}

AboutWindow::AboutWindow(AppContext& ctx) : m_ctx(ctx)
{
    initWindow(this, "frmAbout", QStringLiteral("About Vorundix"),
               Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(kClientSize);
}

void AboutWindow::buildContent()
{
    // m_panel marks the content as built, so later shows reuse the same widgets.
    if (m_panel)
        return;
    m_panel = new QFrame;
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(3);
    m_panel->setAutoFillBackground(true);
    m_panel->setToolTip(QStringLiteral("Click to close"));
    // StrongFocus lets the panel take focus in showEvent.
    m_panel->setFocusPolicy(Qt::StrongFocus);
    QPalette blue = m_panel->palette();
    blue.setColor(QPalette::Window, kPanelBlue);
    m_panel->setPalette(blue);

    QFont bold(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    m_topLink = link(m_ctx, "topLink", QStringLiteral("www.vorundix.org"), homepage(),
                     QStringLiteral("Visit Website"));
    m_credits = new CreditsPanel;
    nameControl(m_credits, QStringLiteral("CreditsPanel1"), QStringLiteral("Credits"));
    m_credits->setToolTip(QStringLiteral("Click to close"));
    m_credits->setFixedSize(238, 113);
    m_credits->setFont(bold);
    QPalette credits = m_credits->palette();
    credits.setColor(QPalette::Window, QColor(Qt::blue));
    credits.setColor(QPalette::WindowText, kCreditsText);
    m_credits->setPalette(credits);
    // The 61-pixel icon is stretched to 66 by 61.
    m_credits->setImage(applicationIcon().pixmap(61).scaled(66, 61));
    m_credits->setLines(aboutCredits());
    m_helpLink =
        link(m_ctx, "helpLink", QStringLiteral("Online help"), homepage() + QStringLiteral("help/"),
             QStringLiteral("Read the guide online"));
    m_websiteLink = link(m_ctx, "websiteLink", QStringLiteral("Visit website"), homepage(),
                         QStringLiteral("Visit Website"));
    for (LinkLabel* l : {m_helpLink, m_websiteLink})
        l->setFont(bold);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_helpLink);
    bottom->addWidget(m_websiteLink);
    auto* inside = new QVBoxLayout(m_panel);
    inside->setContentsMargins(0, 3, 0, 3);
    inside->setSpacing(2);
    inside->addWidget(m_topLink);
    inside->addWidget(m_credits, 0, Qt::AlignHCenter);
    inside->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);

    // guardedSlot wraps the click handler through the context.
    connect(m_credits, &CreditsPanel::clicked, this,
            guardedSlot(m_ctx, [this] { onCreditsClicked(); }));
}

void AboutWindow::setVisible(bool visible)
{
    // The content must exist before QDialog::setVisible runs, because showEvent uses m_panel.
    if (visible)
        buildContent();
    QDialog::setVisible(visible);
}

void AboutWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    m_panel->setFocus();  // Tab leads to the links; none looks hovered when the window opens
}

// A click anywhere on the panel outside its links closes the window.
void AboutWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the left button closes the window; the handler runs through `guarded` with the
    // platform.
    if (event->button() == Qt::LeftButton)
        guarded(m_ctx.platform, [this] { onPanelClicked(); });
}

void AboutWindow::onPanelClicked() { close(); }

void AboutWindow::onCreditsClicked() { close(); }

void AboutWindow::done(int result)
{
    QDialog::done(result);
    // In Qt, close() and Escape reach done() through reject(), so every way the dialog ends brings
    // back the alert window.
    m_ctx.windows->showWindow(WindowKind::Alert);
}

}  // namespace vorundix
