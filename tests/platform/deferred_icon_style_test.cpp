// The style that reads its standard icons only when first drawn draws them as the style it
// stands in for does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "widgets/deferred_icon_style.h"

using namespace vorundix;

namespace {

TEST(DeferredIconStyleTest, StandardIconsLookAsTheBaseStylesOnes)
{
    DeferredIconStyle style(QStringLiteral("Fusion"));
    QWidget widget;
    for (const auto which : {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                             QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ArrowBack}) {
        SCOPED_TRACE(int(which));
        const QIcon deferred = style.standardIcon(which, nullptr, &widget);
        const QIcon direct = style.baseStyle()->standardIcon(which, nullptr, &widget);
        EXPECT_FALSE(deferred.isNull());
        EXPECT_EQ(deferred.actualSize(QSize(32, 32)), direct.actualSize(QSize(32, 32)));
        EXPECT_EQ(deferred.pixmap(32).toImage(), direct.pixmap(32).toImage());
        EXPECT_EQ(deferred.pixmap(16, QIcon::Disabled).toImage(),
                  direct.pixmap(16, QIcon::Disabled).toImage());
    }
}

}  // namespace
