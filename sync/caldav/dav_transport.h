#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <utility>

class QNetworkAccessManager;

namespace vorundix::dav {

struct Request {
    QByteArray verb;
    QUrl url;
    QByteArray body;
    QByteArray depth;  // empty: no Depth header
    QList<std::pair<QByteArray, QByteArray>> headers;
};

struct Reply {
    int status = 0;  // 0: no HTTP answer came; `error` says why
    QString reason;  // the status line's text
    QString error;   // a refused address, certificate or login, a timeout, a broken connection
    QUrl url;        // where the answer came from, after redirects
    QByteArray body;
    QByteArray etag;  // the ETag header, as sent
};

// Sends requests as the account, with the checks every request needs: https (plain http only
// to this computer), the system's certificate checks, redirects only to an address as safe,
// the login given once per request, and an answer within the transfer timeout.
class Transport : public QObject {
public:
    Transport(QString user, QString password, QObject* parent);

    void send(const Request& request, std::function<void(const Reply&)> done);

    // How long a request may go without a byte from the server before it is given up.
    void setAnswerWithin(std::chrono::milliseconds within) { m_answerWithin = within; }

    // Requests sent so far, each redirect counted as one more.
    int requestsSent() const { return m_requestsSent; }

    // Why the client will not talk to `url`; empty when it will.
    static QString refusal(const QUrl& url);

private:
    void dispatch(const Request& request, int redirectsLeft,
                  std::function<void(const Reply&)> done);

    QNetworkAccessManager* m_network;
    QString m_user;
    QString m_password;
    int m_requestsSent = 0;
    std::chrono::milliseconds m_answerWithin{std::chrono::seconds(30)};
};

}  // namespace vorundix::dav
