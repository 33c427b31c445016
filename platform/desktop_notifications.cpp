/*
 * Shows one desktop notification at a time over D-Bus. show() keeps the message in m_waiting and
 * asks the server's capabilities while they are unknown, then send() issues Notify with the last
 * id, so the new notification replaces the old one. A message that arrives while a Notify is out
 * waits for that call's reply. ActionInvoked signals count only for the shown id; those that
 * arrive before that id is known are kept in m_early.
 */
#include "platform/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include "platform/platform.h"

namespace vorundix {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

const QString kDefaultAction = QStringLiteral("default");  // a click on the notification
// Passed as Notify's expire timeout: -1 leaves the time to the server, and 0 keeps the
// notification until it is closed.
constexpr int kServerChoosesExpiry = -1;
constexpr int kNeverExpires = 0;

QDBusMessage call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// A server that reads markup shows a description's "<b>" as bold and drops "<review>": the
// text goes out as typed.
QString asMarkupText(QString text)
{
    // Ampersands go first, or the "&" of each "&lt;" would be escaped again: "a<b & c" becomes
    // "a&lt;b &amp; c".
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

// Before the first notification is sent, so that none of its actions is missed.
void DesktopNotifications::subscribe()
{
    if (m_subscribed)
        return;
    m_subscribed = true;
    // a D-Bus signal has no typed connect in Qt; the slot is named
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    auto* owner =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &DesktopNotifications::forgetServer);
}

void DesktopNotifications::forgetServer()
{
    // With the capabilities unknown, the next show() asks the new server again. Id 0 makes the
    // next Notify open a new notification instead of replacing one.
    m_hasActions.reset();
    m_readsMarkup = false;
    m_id = 0;
    m_early.clear();
}

void DesktopNotifications::show(const QString& summary, const QString& body, const Actions& actions,
                                Lasting lasting)
{
    subscribe();
    m_waiting = Message{summary, body, actions, lasting};
    // A new message cancels a withdraw still pending from before.
    m_withdrawWhenSent = false;
    if (!m_hasActions)
        requestCapabilities();
    else if (!m_sending)
        send();  // else once the one on its way has its id, which this one replaces
}

void DesktopNotifications::requestCapabilities()
{
    if (m_asking)
        return;
    m_asking = true;
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError()) {
            // m_hasActions stays unknown, so a later show() asks again.
            m_waiting.reset();  // no server: nothing to show, nothing to say
            return;
        }
        m_hasActions = reply.value().contains(QStringLiteral("actions"));
        m_readsMarkup = reply.value().contains(QStringLiteral("body-markup"));
        send();
    });
}

void DesktopNotifications::send()
{
    if (!m_waiting)
        return;
    const Message message = *m_waiting;
    m_waiting.reset();
    QStringList actions;
    // send() is only reached once the capabilities are known, so the optional holds a value here;
    // the default key lets a click on the body be reported.
    if (*m_hasActions) {
        actions << kDefaultAction << QStringLiteral("Show");
        for (const auto& [key, label] : message.actions)
            actions << key << label;
    }
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("org.vorundix.Vorundix")}};
    const bool resident = message.lasting == Lasting::Resident;
    if (resident && *m_hasActions)
        hints.insert(QStringLiteral("resident"), true);
    QDBusMessage notify = call(QStringLiteral("Notify"));
    // The arguments follow Notify's order: application name, id to replace (0 for a new one),
    // icon, summary, body, actions, hints and timeout.
    notify << QString::fromLatin1(kApplicationTitle) << m_id
           << QStringLiteral("org.vorundix.Vorundix") << message.summary
           << (m_readsMarkup ? asMarkupText(message.body) : message.body) << actions << hints
           << (resident ? kNeverExpires : kServerChoosesExpiry);
    m_sending = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        m_sending = false;
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError())
            m_id = reply.value();
        // The moved-from vector is cleared so it is surely empty. Actions for any id other than
        // the new one are dropped.
        const auto early = std::move(m_early);
        m_early.clear();
        for (const auto& [id, key] : early) {
            if (id == m_id)
                emit actionInvoked(key);
        }
        // A withdraw asked for during the call runs now; otherwise a message that came in
        // meanwhile goes out and replaces the one just shown.
        if (m_withdrawWhenSent)
            withdraw();
        else
            send();
    });
}

void DesktopNotifications::withdraw()
{
    m_waiting.reset();
    // While a call is on its way the id to close is not settled, so the close waits for the reply.
    if (m_sending || m_asking) {
        m_withdrawWhenSent = true;
        return;
    }
    m_withdrawWhenSent = false;
    if (m_id == 0)
        return;
    QDBusMessage close = call(QStringLiteral("CloseNotification"));
    close << m_id;
    m_bus.asyncCall(close);
    m_id = 0;
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key)
{
    // Id 0 is never a shown notification. An action for another id is kept only while a Notify is
    // on its way.
    if (id != 0 && id == m_id)
        emit actionInvoked(key);
    else if (m_sending)
        m_early.emplace_back(id, key);  // may be for the one whose id is on its way
}

}  // namespace vorundix
