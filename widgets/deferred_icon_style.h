#pragma once

#include <QProxyStyle>

namespace vorundix {

// The application's style with the standard icons (the menu bar's extension arrow, dialog
// and toolbar pictures) read from their image files only when first drawn. Building a window
// that never draws them then reads no image at all, and Qt does not load every image-format
// plugin at start-up to find out which one reads a built-in picture.
class DeferredIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override;
};

}  // namespace vorundix
