/*
 * A plain-text label that opens its address through the shell on a left click, Return, Enter or
 * Space, then emits opened. It is underlined and yellow while the mouse is over it or it has
 * focus, and takes its normal colour only when neither holds. A factory installed once gives each
 * LinkLabel an accessible link whose value is the address and whose press action opens it.
 */
#include "widgets/link_label.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/platform.h"

namespace vorundix {

LinkLabel::LinkLabel(Shell& shell, const QString& caption, const QString& address, QWidget* parent)
    : QLabel(caption, parent), m_shell(shell), m_address(address), m_normal(Qt::cyan)
{
    setAccessibleName(caption);
    setAccessibleDescription(address);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Plain text, so markup in a caption is shown as written.
    setTextFormat(Qt::PlainText);
    // Sets the cyan, unhighlighted look before the label is first shown.
    highlight(false);
    installAccessibility();
}

namespace {

// A screen reader meets a link it can press, not a plain text.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const LinkLabel*>(widget());
        switch (t) {
        case QAccessible::Name:
            return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Value: return label->address();
        default: return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            static_cast<LinkLabel*>(widget())->openAddress();
    }
};

QAccessibleInterface* linkLabelAccessible(const QString& className, QObject* object)
{
    // Matching LinkLabel's own class name answers only for LinkLabels; the widget check guards the
    // static_cast.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}

}  // namespace

void LinkLabel::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(linkLabelAccessible);
        return true;
    }();
    (void)installed;
}

void LinkLabel::highlight(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, on ? QColor(Qt::yellow) : m_normal);
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    highlight(true);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    // On leaving, the highlight stays while the label has focus; on losing focus, it stays while
    // the mouse is over it.
    highlight(hasFocus());
}

void LinkLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    highlight(true);
}

void LinkLabel::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    highlight(underMouse());
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press released outside the label, as when dragged off, opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openAddress();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    // Only these keys open the link; all others go on to QLabel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        openAddress();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::openAddress()
{
    m_shell.open(m_address);  // a failure to open is not reported
    emit opened(m_address);
}

}  // namespace vorundix
