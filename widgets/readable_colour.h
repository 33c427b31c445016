#pragma once

#include <QColor>
#include <QPalette>

#include <initializer_list>

class QWidget;

namespace vorundix {

// The contrast ratio of two colours as the accessibility guidelines measure it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// `preferred` (a theme's text colour) where it reads on `background` (at least 4.5 : 1),
// otherwise black or white, whichever reads better.
QColor readableOn(const QColor& background, const QColor& preferred);

// `colour` where it reads on each of `backgrounds`; otherwise the same hue made just dark or
// light enough to read there, so that a colour that means something keeps its look.
QColor nearestReadable(std::initializer_list<QColor> backgrounds, const QColor& colour);
QColor nearestReadable(const QColor& background, const QColor& colour);

// `colour`, or as near to it as reads on the theme's window in `palette`, also where a style
// shades the window a little (inside a group box).
QColor readableOnWindow(const QPalette& palette, const QColor& colour);

// `widget`, its frame and its scroll bars drawn on `colour`, whatever the theme, as a style
// sheet's "background" would have them. A palette, not a style sheet: the first style sheet of
// a run costs its start several milliseconds.
void setFixedBackground(QWidget* widget, const QColor& colour);

// Text of `role` in `widget` drawn in `colour`, whatever the theme.
void setFixedColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Text of `role` in `widget` that stays readable on the fixed `background` it is drawn on,
// whatever the theme: its dimmed (disabled) colour too, and the alternate rows (a calendar's
// header) drawn on `background` where the theme's would not take the text.
void keepReadableOn(QWidget* widget, const QColor& background,
                    QPalette::ColorRole role = QPalette::WindowText);

}  // namespace vorundix
