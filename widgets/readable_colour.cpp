/*
 * Measures how well text reads on a background with the accessibility guidelines' contrast ratio
 * and picks or adjusts text colours until they reach 4.5 : 1. contrastRatio builds on each
 * colour's relative luminance. readableOn falls back to black or white, while nearestReadable
 * keeps the hue and saturation and walks the lightness until every given background passes. The
 * widget helpers write the results into palettes, so they take effect without a style sheet.
 */
#include "widgets/readable_colour.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorundix {

namespace {

constexpr double kReadable = 4.5;
// QColor::darker(103) gives the colour at 100/103 of its value, so this covers a group box drawn a
// few percent darker than the window.
constexpr int kWindowShade = 103;  // a group box's shade of the window, with some to spare

double luminance(const QColor& c)
{
    const auto linear = [](double channel) {
        // sRGB channels in 0..1 are linearised before weighting: low values take the linear
        // segment, the rest the 2.4 power curve.
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour always goes on top, so the order of the arguments does not matter: white
    // against black gives (1 + 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

bool readsOnAll(std::initializer_list<QColor> backgrounds, const QColor& colour)
{
    return std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
        return contrastRatio(background, colour) >= kReadable;
    });
}

}  // namespace

QColor readableOn(const QColor& background, const QColor& preferred)
{
    if (contrastRatio(background, preferred) >= kReadable)
        return preferred;
    const QColor black(Qt::black), white(Qt::white);
    // On a tie, black is chosen.
    return contrastRatio(background, black) >= contrastRatio(background, white) ? black : white;
}

QColor nearestReadable(std::initializer_list<QColor> backgrounds, const QColor& colour)
{
    if (readsOnAll(backgrounds, colour))
        return colour;
    const QColor hsl = colour.toHsl();
    // A grey colour has hue -1, so 0 is used instead; with no saturation the hue changes nothing.
    const int hue = std::max(hsl.hslHue(), 0), lightness = hsl.lightness();
    // a step of lightness at a time either way, up to black and white
    for (int step = 1; step <= 255; ++step) {
        // At each distance darker is tried before lighter: from lightness 128, step 1 tries 127
        // then 129 and step 2 tries 126 then 130, so the first hit is the smallest change.
        for (const int l : {lightness - step, lightness + step}) {
            if (l < 0 || l > 255)
                continue;
            const QColor candidate = QColor::fromHsl(hue, hsl.hslSaturation(), l).toRgb();
            if (readsOnAll(backgrounds, candidate))
                return candidate;
        }
    }
    return colour;  // no shade of it reads on all of them
}

QColor nearestReadable(const QColor& background, const QColor& colour)
{
    return nearestReadable({background}, colour);
}

QColor readableOnWindow(const QPalette& palette, const QColor& colour)
{
    const QColor window = palette.color(QPalette::Window);
    // The window and its slightly darker group-box shade must both pass.
    return nearestReadable({window, window.darker(kWindowShade)}, colour);
}

void setFixedBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // a view's background, a frame's
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        palette.setColor(role, colour);
    widget->setPalette(palette);
    // Only with auto fill on does the widget paint its own background role.
    widget->setAutoFillBackground(true);
}

void setFixedColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void keepReadableOn(QWidget* widget, const QColor& background, QPalette::ColorRole role)
{
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        // In the Active and Inactive groups the theme's colour stays where it already reaches 4.5
        // : 1 on the fixed background.
        const QColor text = readableOn(background, palette.color(group, role));
        palette.setColor(group, role, text);
        // Alternate rows must also show the adjusted text readably; where they would not, they
        // take the fixed background.
        if (contrastRatio(palette.color(group, QPalette::AlternateBase), text) < kReadable)
            palette.setColor(group, QPalette::AlternateBase, background);
    }
    // dimmer, yet readable: a calendar writes the other months' days in it
    palette.setColor(QPalette::Disabled, role,
                     nearestReadable(background, palette.color(QPalette::Disabled, role)));
    widget->setPalette(palette);
}

}  // namespace vorundix
