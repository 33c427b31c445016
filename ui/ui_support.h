#pragma once

#include <QString>
#include <Qt>

#include <utility>

#include "ui/app_context.h"
#include "platform/error_guard.h"

class QWidget;
class QLabel;
class QColor;
class QAction;
class QPushButton;
class QCheckBox;

namespace vorundix {

// A slot that runs a handler under the general error guard.
template <class Handler>
auto guardedSlot(AppContext& ctx, Handler handler)
{
    return [&ctx, handler = std::move(handler)]() mutable { guarded(ctx.platform, handler); };
}

// A button or menu item that asks for another window.
void opensWindow(AppContext& ctx, QPushButton* button, WindowKind kind);
void opensWindow(AppContext& ctx, QAction* item, WindowKind kind);

// "Hide in System Tray": hides the window, or minimises it where there is no tray to come
// back from.
void hideToTray(AppContext& ctx, QWidget* window);

// The current date and time in the user's short date and long time formats.
ClockTexts clockTexts(const AppContext& ctx);

// "Today is" + gap + date + dash + time.
QString todayText(const ClockTexts& now, const QString& gap, const QString& dash);

// Beeps, then shows an error box (caption "Error").
void refuse(AppContext& ctx, const QString& text);

void centreOnScreen(QWidget* window);

// Text colour through the palette: a style sheet would drop the window's font. Disabled
// text keeps the style's grey.
void setTextColour(QWidget* widget, const QColor& colour);

// The program's common window set-up: name, caption, Arial 8 and the title-bar flags. The
// icon is the application's, drawn once for all windows.
void initWindow(QWidget* window, const char* objectName, const QString& caption,
                Qt::WindowFlags flags);

// A push button with its caption as accessible name and a hint.
QPushButton* makeButton(const char* objectName, const QString& caption, const QString& hint);

// A check box with its caption as accessible name.
QCheckBox* makeCheckBox(const char* objectName, const QString& caption);

// Gives a control the name a screen reader (and a test) finds it by.
void nameControl(QWidget* control, const QString& objectName, const QString& accessibleName);
// A label's caption as a screen reader should say it: "&User name:" -> "User name".
QString spokenCaption(QString caption);

}  // namespace vorundix
