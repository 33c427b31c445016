#include "ui/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vorundix {

namespace {

QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // calendar sheet with a red top band
    p.setPen(QPen(QColor(90, 20, 20), 1.2));
    p.setBrush(QColor(255, 255, 242));
    p.drawRoundedRect(QRectF(2.5, 4.5, 27, 25), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawRoundedRect(QRectF(3.1, 5.1, 25.8, 7), 2.5, 2.5);
    p.setBrush(QColor(90, 20, 20));
    p.drawRect(QRectF(9, 2, 2.5, 6));
    p.drawRect(QRectF(20.5, 2, 2.5, 6));

    // bell
    QPainterPath bell;
    bell.moveTo(9, 25);
    bell.cubicTo(11, 23, 10.5, 15, 16, 14.5);
    bell.cubicTo(21.5, 15, 21, 23, 23, 25);
    bell.closeSubpath();
    p.setBrush(QColor(230, 170, 20));
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.drawPath(bell);
    p.drawEllipse(QPointF(16, 26.3), 1.8, 1.8);
    return pixmap;
}

}  // namespace

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawIcon(size));
    return icon;
}

}  // namespace vorundix
