#pragma once

#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace vorundix {

// Lines of credits scrolling upward without end, an image at the left; it moves only while
// it can be seen.
class CreditsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CreditsPanel(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }
    void setImage(const QPixmap& image);
    // Pixels the text has moved up since the start of a round.
    int offset() const { return m_offset; }
    bool scrolling() const { return m_timer.isActive(); }
    // One step up, starting over after the last line.
    void step();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int roundLength() const;

    QStringList m_lines;
    QPixmap m_image;
    QTimer m_timer;
    int m_offset = 0;
};

}  // namespace vorundix
