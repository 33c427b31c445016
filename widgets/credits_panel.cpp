/*
 * Scrolls its lines upward one pixel per timer step, the timer running only between show and hide
 * events. m_offset climbs to one round, the lines' total height, then restarts at zero, and
 * painting lays rounds end to end from -m_offset until the panel's height is covered.
 */
#include "widgets/credits_panel.h"

#include <QRegularExpression>

#include <QMouseEvent>
#include <QPainter>

namespace vorundix {

namespace {
constexpr int kStepMs = 40;  // 25 pixels a second: slow enough to read
}

CreditsPanel::CreditsPanel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &CreditsPanel::step);
}

void CreditsPanel::setLines(const QStringList& lines)
{
    // Lines without any non-space character are left out of the spoken description, though they
    // still scroll as gaps.
    m_lines = lines;
    // what scrolls by can be read at once by a screen reader
    setAccessibleDescription(QStringList(lines)
                                 .filter(QRegularExpression(QStringLiteral("\\S")))
                                 .join(QLatin1Char('\n')));
    // A new text starts at the top of its round.
    m_offset = 0;
    update();
}

void CreditsPanel::setImage(const QPixmap& image)
{
    m_image = image;
    update();
}

int CreditsPanel::roundLength() const { return int(m_lines.size()) * fontMetrics().height(); }

void CreditsPanel::step()
{
    if (++m_offset >= roundLength())
        m_offset = 0;
    update();
}

void CreditsPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    int textLeft = 6;
    if (!m_image.isNull()) {
        p.drawPixmap(4, (height() - m_image.height()) / 2, m_image);
        // Text starts 10 pixels past the image's width: 4 to its left and 6 between.
        textLeft = m_image.width() + 10;
    }
    p.setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    const int round = roundLength();
    // With no lines the background is still filled and the image drawn before returning.
    if (round == 0)
        return;
    // two rounds one after the other, so the end runs into the start without a gap
    for (int base = -m_offset; base < height(); base += round) {
        for (int i = 0; i < m_lines.size(); ++i) {
            const int y = base + i * lineHeight;
            if (y + lineHeight < 0 || y > height())
                continue;
            p.drawText(QRect(textLeft, y, width() - textLeft - 4, lineHeight), Qt::AlignHCenter,
                       m_lines[i]);
        }
    }
}

void CreditsPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void CreditsPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void CreditsPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace vorundix
