#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QDBusPendingCallWatcher;

namespace vorundix {

// One of the desktop's notifications (org.freedesktop.Notifications on the session bus): a new
// one replaces the last shown through the same object; each object keeps its own. Actions are
// offered only where the server says it has them. Every call is asynchronous, and with no server on
// the bus nothing happens and nothing is reported.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    using Actions = std::vector<std::pair<QString, QString>>;  // key, label
    enum class Lasting {
        Expires,   // as the server chooses
        Resident,  // until withdrawn, its actions kept after one is chosen
    };

    explicit DesktopNotifications(QDBusConnection bus, QObject* parent = nullptr);

    void show(const QString& summary, const QString& body, const Actions& actions,
              Lasting lasting = Lasting::Expires);
    // Takes the shown notification back.
    void withdraw();

signals:
    // An action of the shown notification, or "default" for a click on it.
    void actionInvoked(const QString& key);

private slots:
    void onActionInvoked(uint id, const QString& key);

private:
    struct Message {
        QString summary, body;
        Actions actions;
        Lasting lasting;
    };
    void subscribe();
    // Another server took the name: what the last one could do and its ids no longer hold.
    void forgetServer();
    void requestCapabilities();
    void send();

    QDBusConnection m_bus;
    bool m_subscribed = false;         // to the server's signals, at the first notification
    std::optional<bool> m_hasActions;  // unknown until the server answered
    bool m_readsMarkup = false;        // the server reads bodies as markup
    bool m_asking = false;
    std::optional<Message> m_waiting;  // to send once the capabilities are known
    uint m_id = 0;                     // the shown notification
    bool m_sending = false;
    // actions that came in while the id of the notification on its way was not yet known
    std::vector<std::pair<uint, QString>> m_early;
    bool m_withdrawWhenSent = false;
};

}  // namespace vorundix
