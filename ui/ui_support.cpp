/*
 * Helpers the windows share: controls that ask for another window through the context's
 * WindowRequests under the error guard, hiding to the tray, clock and error texts, and the common
 * set-up of windows and controls. Tray, regional formats, clock, beep and message box all go
 * through ctx.platform.
 */
#include "ui/ui_support.h"

#include <QCheckBox>

#include <QGuiApplication>
#include <QScreen>
#include <QAction>
#include <QPushButton>
#include <QWidget>

namespace vorundix {

void opensWindow(AppContext& ctx, QPushButton* button, WindowKind kind)
{
    // The button is the connection's context, so the link ends with it; ctx.windows is read only
    // when clicked, so it must be set by then, not when this is wired.
    QObject::connect(button, &QPushButton::clicked, button,
                     guardedSlot(ctx, [&ctx, kind] { ctx.windows->showWindow(kind); }));
}

void opensWindow(AppContext& ctx, QAction* item, WindowKind kind)
{
    QObject::connect(item, &QAction::triggered, item,
                     guardedSlot(ctx, [&ctx, kind] { ctx.windows->showWindow(kind); }));
}

void hideToTray(AppContext& ctx, QWidget* window)
{
    if (ctx.platform.hasNotificationArea())
        window->hide();
    else
        window->showMinimized();
}

ClockTexts clockTexts(const AppContext& ctx)
{
    // now is read once, so the date and time shown belong to the same moment.
    const RegionalSettings regional = ctx.platform.regionalSettings();
    const QDateTime now = ctx.platform.now();
    return {regional.shortDate(now.date()), regional.longTime(now.time())};
}

QString todayText(const ClockTexts& now, const QString& gap, const QString& dash)
{
    // E.g. gap " " and dash " - " give "Today is <date> - <time>"; no other spaces are added.
    return QStringLiteral("Today is") + gap + now.date + dash + now.time;
}

void refuse(AppContext& ctx, const QString& text)
{
    ctx.platform.beep();
    ctx.platform.message(MessageIcon::Error, QStringLiteral("Error"), text, MessageButtons::Ok);
}

void centreOnScreen(QWidget* window)
{
    // A window not yet shown may have no screen, so the primary one stands in; with no screen at
    // all the window stays where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    w->setPalette(palette);
}

void initWindow(QWidget* window, const char* objectName, const QString& caption,
                Qt::WindowFlags flags)
{
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(caption);
    window->setFont(QFont(QStringLiteral("Arial"), 8));
    window->setWindowFlags(flags);
}

QPushButton* makeButton(const char* objectName, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption);
    nameControl(b, QString::fromLatin1(objectName), caption);
    b->setToolTip(hint);
    return b;
}

QCheckBox* makeCheckBox(const char* objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    nameControl(box, QString::fromLatin1(objectName), caption);
    return box;
}

void nameControl(QWidget* control, const QString& objectName, const QString& accessibleName)
{
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
}

QString spokenCaption(QString caption)
{
    // E.g. "&Save to:" gives "Save to": every & goes, and only one trailing colon is cut.
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

}  // namespace vorundix
