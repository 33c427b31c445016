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
#define VORUNDIX_HOMEPAGE "https://vorundix.org/"
#endif

namespace vorundix {

namespace {
constexpr QSize kClientSize(244, 186);  // the window's fixed client area
}  // namespace

namespace {

const QColor kPanelBlue(0, 0, 170);
const QColor kCreditsText(196, 234, 254);

QString homepage() { return QString::fromLatin1(VORUNDIX_HOMEPAGE); }

TLinkLabel* link(AppContext& ctx, const char* name, const QString& caption,
                 const QString& address, const QString& hint)
{
    auto* label = new TLinkLabel(ctx.platform, caption, address);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(hint);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

QStringList aboutCredits()
{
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

TfrmAbout::TfrmAbout(AppContext& ctx) : m_ctx(ctx)
{
    initWindow(this, "frmAbout", QStringLiteral("About Vorundix"),
               Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(kClientSize);
}

void TfrmAbout::buildContent()
{
    if (Panel1)
        return;
    Panel1 = new QFrame;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(3);
    Panel1->setAutoFillBackground(true);
    Panel1->setToolTip(QStringLiteral("Click to close"));
    Panel1->setFocusPolicy(Qt::StrongFocus);
    QPalette blue = Panel1->palette();
    blue.setColor(QPalette::Window, kPanelBlue);
    Panel1->setPalette(blue);

    QFont bold(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    topLink = link(m_ctx, "topLink", QStringLiteral("www.vorundix.org"), homepage(),
                   QStringLiteral("Visit Website"));
    CreditsPanel1 = new TCreditsPanel;
    nameControl(CreditsPanel1, QStringLiteral("CreditsPanel1"), QStringLiteral("Credits"));
    CreditsPanel1->setToolTip(QStringLiteral("Click to close"));
    CreditsPanel1->setFixedSize(238, 113);
    CreditsPanel1->setFont(bold);
    QPalette credits = CreditsPanel1->palette();
    credits.setColor(QPalette::Window, QColor(Qt::blue));
    credits.setColor(QPalette::WindowText, kCreditsText);
    CreditsPanel1->setPalette(credits);
    CreditsPanel1->setImage(applicationIcon().pixmap(61).scaled(66, 61));
    CreditsPanel1->setLines(aboutCredits());
    helpLink = link(m_ctx, "helpLink", QStringLiteral("Online help"),
                    homepage() + QStringLiteral("help/"), QStringLiteral("Read the guide online"));
    websiteLink = link(m_ctx, "websiteLink", QStringLiteral("Visit website"), homepage(),
                       QStringLiteral("Visit Website"));
    for (TLinkLabel* l : {helpLink, websiteLink})
        l->setFont(bold);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(helpLink);
    bottom->addWidget(websiteLink);
    auto* inside = new QVBoxLayout(Panel1);
    inside->setContentsMargins(0, 3, 0, 3);
    inside->setSpacing(2);
    inside->addWidget(topLink);
    inside->addWidget(CreditsPanel1, 0, Qt::AlignHCenter);
    inside->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);

    connect(CreditsPanel1, &TCreditsPanel::clicked, this,
            guardedSlot(m_ctx, [this] { CreditsPanel1Click(); }));
}

void TfrmAbout::setVisible(bool visible)
{
    if (visible)
        buildContent();
    QDialog::setVisible(visible);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    Panel1->setFocus();  // Tab leads to the links; none looks hovered when the window opens
}

// A click anywhere on the panel outside its links closes the window.
void TfrmAbout::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        guarded(m_ctx.platform, [this] { Panel1Click(); });
}

void TfrmAbout::Panel1Click() { close(); }

void TfrmAbout::CreditsPanel1Click() { close(); }

void TfrmAbout::done(int result)
{
    QDialog::done(result);
    m_ctx.windows->showWindow(WindowKind::Alert);
}

}  // namespace vorundix
