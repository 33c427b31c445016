/*
 * A proxy style whose standardIcon, asked with no style option, hands back an icon whose engine
 * asks the base style for the real icon only when it is first painted, sized or listed. Every
 * engine call goes through icon(), which fetches the icon once and keeps it.
 */
#include "widgets/deferred_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace vorundix {

namespace {

// Stands for one standard icon of a style and asks the style for it at the first drawing.
class StandardIconEngine : public QIconEngine {
public:
    StandardIconEngine(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // A copy starts empty and fetches its own icon at its first use.
    QIconEngine* clone() const override { return new StandardIconEngine(m_style, m_which); }
    QString key() const override { return QStringLiteral("vorundix-standard-icon"); }

private:
    QIcon& icon()
    {
        // The style is held by a QPointer: once it is gone, a still-empty icon stays null.
        if (m_icon.isNull() && m_style)
            m_icon = m_style->standardIcon(m_which);
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

}  // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                      const QWidget* widget) const
{
    if (option != nullptr)  // shaped for one drawing: ask now
        return QProxyStyle::standardIcon(which, option, widget);
    // baseStyle() rather than this, so the later fetch does not come back here and make another
    // deferred icon.
    return QIcon(new StandardIconEngine(baseStyle(), which));
}

}  // namespace vorundix
