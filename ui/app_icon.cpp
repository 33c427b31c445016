#include "ui/app_icon.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vorundix {

namespace {

void drawIcon(QPainter& p, const QRect& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    p.scale(rect.width() / 32.0, rect.height() / 32.0);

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
    p.restore();
}

// Draws the icon when, and at the size, it is painted: nothing is drawn ahead for windows
// whose icon nobody sees. Each size is drawn once, as every window hands its icon to the
// window system at several sizes, and twice as it is made.
class DrawnIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        drawIcon(*painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const quint64 key = (quint64(quint32(size.width())) << 32) | quint32(size.height());
        if (const auto found = m_drawn.constFind(key); found != m_drawn.constEnd())
            return *found;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, pixmap.rect(), mode, state);
        p.end();
        m_drawn.insert(key, pixmap);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new DrawnIconEngine; }

private:
    QHash<quint64, QPixmap> m_drawn;  // by width and height
};

}  // namespace

QIcon applicationIcon() { return QIcon(new DrawnIconEngine); }

}  // namespace vorundix
