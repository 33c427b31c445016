#pragma once

#include <QLabel>

namespace vorundix {

class Shell;

// A label that opens a web address: hand cursor, underlined and yellow under the mouse,
// reachable with Tab and opened with Enter or Space as well as a click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(Shell& shell, const QString& caption, const QString& address,
              QWidget* parent = nullptr);

    QString address() const { return m_address; }
    // What a click, Enter, Space or a screen reader's press does.
    void openAddress();

signals:
    void opened(const QString& address);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void highlight(bool on);
    // Screen readers see these labels as links with a press action.
    static void installAccessibility();

    Shell& m_shell;
    QString m_address;
    QColor m_normal;
};

}  // namespace vorundix
