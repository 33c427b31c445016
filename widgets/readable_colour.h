#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace vorundix {

// The contrast ratio of two colours as the accessibility guidelines measure it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// `preferred` (a theme's text colour) where it reads on `background` (at least 4.5 : 1),
// otherwise black or white, whichever reads better.
QColor readableOn(const QColor& background, const QColor& preferred);

// `widget`, its frame and its scroll bars drawn on `colour`, whatever the theme, as a style
// sheet's "background" would have them. A palette, not a style sheet: the first style sheet of
// a run costs its start several milliseconds.
void setFixedBackground(QWidget* widget, const QColor& colour);

// Text of `role` in `widget` drawn in `colour`, whatever the theme.
void setFixedColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Text of `role` in `widget` that stays readable on the fixed `background` it is drawn on,
// whatever the theme.
void keepReadableOn(QWidget* widget, const QColor& background,
                    QPalette::ColorRole role = QPalette::WindowText);

}  // namespace vorundix
