/*
 * Sends WebDAV requests through a QNetworkAccessManager and answers each on its callback with one
 * Reply. send checks the address first (https to any host, plain http only to this computer) and
 * answers a refused one on a queued call. dispatch sets Depth, headers and the timeout, follows
 * redirects itself under the same rules, and answerOf turns the finished reply into a Reply whose
 * error says why no usable answer came. The login is offered once per reply when the server asks.
 */
#include "sync/caldav/dav_transport.h"

#include <QAuthenticator>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

#include <memory>

namespace vorundix::dav {

namespace {

// Five redirects are followed; a sixth redirect answer is refused, so one request takes at most
// six.
constexpr int kMaxRedirects = 5;
// A dynamic property marking a reply that has already been given the login.
constexpr const char* kLoginGiven = "vorundixLoginGiven";
constexpr QLatin1String kHttps("https");
constexpr QLatin1String kHttp("http");

const QString kLoginRefused = QStringLiteral("the server refused the user name or password");
const QString kNoAnswer = QStringLiteral("the server did not answer within %1 seconds");
const QString kCertificateRefused = QStringLiteral("the server's certificate was refused: %1");
const QString kPlainHttp = QStringLiteral(
    "plain http is used only with this computer: the address of %1 must start with https://");
const QString kNotWeb = QStringLiteral("%1 is not an http or https address");
const QString kTooManyRedirects = QStringLiteral("the server sent the request on too many times");
const QString kLessSafeRedirect =
    QStringLiteral("the server sent the request on to a less safe address (%1)");

bool isThisComputer(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Where a redirect sends the request; empty when the answer is not one.
QUrl redirectOf(QNetworkReply* reply, const QUrl& from)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl to = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status < 300 || status >= 400 || to.isEmpty())
        return {};
    return from.resolved(to);
}

// Only to the same scheme or a safer one, and plain http still only to this computer.
QString redirectRefusal(const QUrl& from, const QUrl& to, int redirectsLeft)
{
    if (redirectsLeft <= 0)
        return kTooManyRedirects;
    const bool safer =
        to.scheme().toLower() == kHttps || from.scheme().toLower() == to.scheme().toLower();
    // refusal also stops plain http to another host even when the request started on http.
    if (!safer || !Transport::refusal(to).isEmpty())
        return kLessSafeRedirect.arg(to.toDisplayString(QUrl::RemoveUserInfo));
    return {};
}

Reply answerOf(QNetworkReply* reply, const QUrl& url, const QString& certificateFailure,
               std::chrono::milliseconds answerWithin)
{
    Reply answer;
    answer.url = url;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (reply->isOpen())  // a request given up is closed: nothing to read
        answer.body = reply->readAll();
    answer.etag = reply->rawHeader("ETag");
    // A recorded certificate failure comes first, ahead of the reply's own error.
    if (!certificateFailure.isEmpty())
        answer.error = certificateFailure;
    else if (reply->error() == QNetworkReply::AuthenticationRequiredError)
        answer.error = kLoginRefused;
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        answer.error =
            kNoAnswer.arg(std::chrono::duration_cast<std::chrono::seconds>(answerWithin).count());
    else if (answer.status == 0)
        answer.error = reply->errorString();
    return answer;
}

}  // namespace

Transport::Transport(QString user, QString password, QObject* parent)
    : QObject(parent),
      m_network(new QNetworkAccessManager(this)),
      m_user(std::move(user)),
      m_password(std::move(password))
{
    // Asked a second time: the password was wrong; giving nothing ends the request with
    // AuthenticationRequiredError.
    connect(m_network, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* login) {
                if (reply->property(kLoginGiven).toBool())
                    return;
                reply->setProperty(kLoginGiven, true);
                login->setUser(m_user);
                login->setPassword(m_password);
            });
}

QString Transport::refusal(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An empty result means the address may be used.
    if (scheme == kHttps && !url.host().isEmpty())
        return {};
    if (scheme == kHttp && !url.host().isEmpty())
        return isThisComputer(url.host()) ? QString() : kPlainHttp.arg(url.host());
    return kNotWeb.arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

void Transport::send(const Request& request, std::function<void(const Reply&)> done)
{
    if (const QString why = refusal(request.url); !why.isEmpty()) {
        // Queued, so done never runs before send returns, just as with a real request.
        QMetaObject::invokeMethod(
            this,
            [done, why, url = request.url] {
                // Status 0, with the refusal as the error.
                done({0, {}, why, url, {}, {}});
            },
            Qt::QueuedConnection);
        return;
    }
    dispatch(request, kMaxRedirects, std::move(done));
}

// Redirects are followed here, not by Qt: Qt turns a redirected PROPFIND into a GET.
void Transport::dispatch(const Request& request, int redirectsLeft,
                         std::function<void(const Reply&)> done)
{
    // Counted per hop, before the request goes out.
    ++m_requestsSent;
    QNetworkRequest networkRequest(request.url.adjusted(QUrl::RemoveUserInfo));
    networkRequest.setTransferTimeout(int(m_answerWithin.count()));
    // Manual, so a 3xx comes back here and the loop below resends it.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    if (!request.depth.isEmpty())
        networkRequest.setRawHeader("Depth", request.depth);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // A caller's Content-Type, such as put's text/calendar, is kept over the XML default.
    if (!request.body.isEmpty() && !networkRequest.hasRawHeader("Content-Type"))
        networkRequest.setRawHeader("Content-Type", "application/xml; charset=utf-8");

    QNetworkReply* reply = m_network->sendCustomRequest(networkRequest, request.verb, request.body);
    // Shared by the two handlers below, so finished can report what sslErrors recorded.
    auto certificateFailure = std::make_shared<QString>();
#if QT_CONFIG(ssl)
    // The errors are not ignored, so the handshake fails and the reply finishes with an error;
    // this only records the reasons.
    connect(reply, &QNetworkReply::sslErrors, this,
            [certificateFailure](const QList<QSslError>& errors) {
                QStringList reasons;
                for (const QSslError& error : errors)
                    reasons.append(error.errorString());
                *certificateFailure = kCertificateRefused.arg(reasons.join(QLatin1String("; ")));
            });
#endif
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, request, redirectsLeft, certificateFailure, done] {
                reply->deleteLater();
                Reply answer = answerOf(reply, request.url, *certificateFailure, m_answerWithin);
                const QUrl next = redirectOf(reply, request.url);
                // An answer with an error, or one that is no redirect, goes to the caller as it
                // is.
                if (!answer.error.isEmpty() || next.isEmpty())
                    return done(answer);
                if (const QString why = redirectRefusal(request.url, next, redirectsLeft);
                    !why.isEmpty()) {
                    answer.error = why;
                    return done(answer);
                }
                // The same verb, body and headers go to the new address.
                Request moved = request;
                moved.url = next;
                dispatch(moved, redirectsLeft - 1, done);
            });
}

}  // namespace vorundix::dav
