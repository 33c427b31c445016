/*
 * Talks to a CalDAV server for one account: each public call builds a WebDAV request, hands it to
 * the transport and turns the reply into a DavResult for the caller's callback. Finding calendars
 * chains asynchronous steps: findStart asks the account's address (or the well-known address
 * first) for its principal, findHome asks the principal for the calendar home, and listHome lists
 * the home's calendars. Each step passes an earlier failure on through carried. Writes (PUT,
 * DELETE, MKCALENDAR) go through refused, which turns a 412 into DavOutcome::Changed. A PUT whose
 * reply lacks a strong etag is followed by a PROPFIND for it. The calls share only the account and
 * the transport.
 */
#include "sync/caldav/caldav_client.h"

#include "sync/caldav/dav_bodies.h"
#include "sync/caldav/dav_multistatus.h"
#include "sync/caldav/dav_transport.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <optional>

namespace vorundix {

namespace {

// Component names are case-insensitive in iCalendar.
constexpr char kEventBegins[] = "BEGIN:VEVENT";

using dav::Reply;
using dav::Request;
using dav::Response;
using Responses = QList<Response>;

// The only status multistatus reads a body from; any other, even a 2xx, is a failure there.
constexpr int kMultiStatus = 207;
// Passed by remove to refused, so a resource already gone counts as removed.
constexpr int kNotFound = 404;
constexpr int kPreconditionFailed = 412;
// An absolute path, so resolving it against a server address replaces whatever path that address
// has.
constexpr QLatin1String kWellKnown("/.well-known/caldav");
// Names a uid that is not plain; see segment.
constexpr auto kNameHash = QCryptographicHash::Sha256;

// %1 is the status, %2 the reason phrase, %3 the address without user info.
const QString kServerAnswered = QStringLiteral("the server answered %1 %2 for %3");
const QString kNoPrincipal =
    QStringLiteral("the server does not say where the user's calendars are");
const QString kNothingFound = QStringLiteral("the server sent no properties for %1");

bool succeeded(int status) { return status >= 200 && status < 300; }

template <class T>
DavResult<T> failure(const Reply& reply)
{
    // A transport error (no connection, a refused certificate or login, no answer in time, a
    // refused redirect) already says why; only a bare HTTP status needs wording here.
    if (!reply.error.isEmpty())
        return davFailed<T>(reply.error, reply.status);
    const QString where = reply.url.toDisplayString(QUrl::RemoveUserInfo);
    return davFailed<T>(kServerAnswered.arg(reply.status).arg(reply.reason, where), reply.status);
}

// A failure passed on by a step that gives another kind of value.
template <class T, class U>
DavResult<T> carried(const DavResult<U>& result)
{
    // The outcome is kept, so a Changed stays Changed and a Failed keeps its message and status;
    // the value is the default of T.
    return {result.outcome, T{}, result.error, result.httpStatus};
}

// 412 is its own outcome; anything else that is not 2xx (nor `alsoDone`) a failure.
template <class T>
std::optional<DavResult<T>> refused(const Reply& reply, int alsoDone = 0)
{
    // Checked before the error test: a 412 with no transport error becomes Changed with an empty
    // value, e.g. a PUT whose If-Match etag no longer matches.
    if (reply.status == kPreconditionFailed && reply.error.isEmpty())
        return DavResult<T>{DavOutcome::Changed, T{}, {}, reply.status};
    // With alsoDone at 404, a DELETE of a resource already gone passes as done.
    if (!reply.error.isEmpty() || !(succeeded(reply.status) || reply.status == alsoDone))
        return failure<T>(reply);
    // nullopt means the reply succeeded and the caller builds its own value.
    return std::nullopt;
}

QUrl asFolder(QUrl url)
{
    // Relative references resolve inside a folder only when its path ends in '/': "x.ics" against
    // /cal gives /x.ics, against /cal/ gives /cal/x.ics.
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

// A path segment for a name. Servers refuse some characters in names (Radicale a '/', even
// percent-encoded), so a uid with any but the plainest is named by its hash.
QUrl segment(const QString& name, const char* suffix)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9@._-]+$"));
    // Example: uid "abc-123" stays as it is; "a/b" becomes the 64 hex digits of its SHA-256.
    const QByteArray safe = plain.match(name).hasMatch()
                                ? name.toUtf8()
                                : QCryptographicHash::hash(name.toUtf8(), kNameHash).toHex();
    // The suffix is added after encoding, so its '/' or '.ics' stays literal; '@' is still
    // percent-encoded because it is not an unreserved character.
    return QUrl::fromEncoded(QUrl::toPercentEncoding(safe) + suffix);
}

void multistatus(dav::Transport* transport, const Request& request,
                 std::function<void(const DavResult<Responses>&)> done)
{
    transport->send(request, [done](const Reply& reply) {
        // A 2xx other than 207 is a failure too, since only a Multi-Status body holds the
        // responses.
        if (!reply.error.isEmpty() || reply.status != kMultiStatus)
            return done(failure<Responses>(reply));
        QString error;
        // Hrefs are resolved against reply.url, the address after any redirects.
        std::optional<Responses> responses = dav::readMultistatus(reply.body, reply.url, &error);
        if (!responses)
            return done(davFailed<Responses>(error, reply.status));
        done(davDone(std::move(*responses), reply.status));
    });
}

void propfind(dav::Transport* transport, const QUrl& url, const QByteArray& depth,
              const QList<dav::Name>& properties,
              std::function<void(const DavResult<Responses>&)> done)
{
    // No headers of its own; dispatch adds the XML Content-Type because the body is not empty.
    multistatus(transport, {"PROPFIND", url, dav::propfindBody(properties), depth, {}},
                std::move(done));
}

// The answer about `url` itself in a Depth 0 PROPFIND.
DavResult<Response> single(const DavResult<Responses>& result, const QUrl& url)
{
    if (!result.ok())
        return carried<Response>(result);
    // A 207 with no response element still fails, keeping the 207 as its status.
    if (result.value.isEmpty()) {
        return davFailed<Response>(kNothingFound.arg(url.toDisplayString(QUrl::RemoveUserInfo)),
                                   result.httpStatus);
    }
    // The first response is taken without comparing its href with url.
    return davDone(result.value.front(), result.httpStatus);
}

DavCalendar calendarOf(const Response& response)
{
    const dav::Property* components = response.find(dav::kComponentSet);
    // No component set: the calendar takes every kind.
    const bool events = !components || components->components.isEmpty() ||
                        components->components.contains(dav::kEventComponent);
    return {response.href, response.text(dav::kDisplayName), events};
}

}  // namespace

CalDavClient::CalDavClient(CalDavAccount account, QObject* parent)
    : QObject(parent),
      m_account(std::move(account)),
      m_transport(new dav::Transport(m_account.user, m_account.password, this))
{
    // The stored address carries no user info; the user and password reach the transport only as
    // given in the account.
    m_account.url = m_account.url.adjusted(QUrl::RemoveUserInfo);
}

void CalDavClient::findCalendars(Done<QList<DavCalendar>> done)
{
    findStart([this, done](const DavResult<Response>& start) {
        if (!start.ok())
            return done(carried<QList<DavCalendar>>(start));
        // An account address that is itself a calendar ends the search there, with no principal or
        // home lookup.
        if (start.value.isA(dav::kCalendar))
            return done(davDone(QList<DavCalendar>{calendarOf(start.value)}, start.httpStatus));
        findHome(start.value, [this, done](const DavResult<QUrl>& home) {
            if (!home.ok())
                return done(carried<QList<DavCalendar>>(home));
            // done goes to listHome unchanged, so its list or its failure is what the caller gets.
            listHome(home.value, done);
        });
    });
}

void CalDavClient::makeCalendar(const QString& name, Done<DavCalendar> done)
{
    findStart([this, name, done](const DavResult<Response>& start) {
        if (!start.ok())
            return done(carried<DavCalendar>(start));
        findHome(start.value, [this, name, done](const DavResult<QUrl>& home) {
            if (!home.ok())
                return done(carried<DavCalendar>(home));
            // Example: home /dav/u and name "Work" give /dav/u/Work/; "Work Trips" has a space, so
            // its segment is its hash.
            const QUrl url = asFolder(home.value).resolved(segment(name, "/"));
            const Request request{"MKCALENDAR", url, dav::mkcalendarBody(name), {}, {}};
            m_transport->send(request, [name, done](const Reply& reply) {
                if (auto no = refused<DavCalendar>(reply))
                    return done(*no);
                // holdsEvents is set without asking the server; the request body sets only the
                // display name.
                done(davDone(DavCalendar{reply.url, name, true}, reply.status));
            });
        });
    });
}

// A server's address: its well-known CalDAV address first, then the address itself.
void CalDavClient::findStart(Done<Response> done)
{
    const QUrl url = m_account.url;
    const bool server = url.path().isEmpty() || url.path() == QLatin1String("/");
    if (server)
        findStartAt(url.resolved(QUrl(kWellKnown)), url, std::move(done));
    else
        findStartAt(url, {}, std::move(done));
}

void CalDavClient::findStartAt(const QUrl& url, const QUrl& fallback, Done<Response> done)
{
    // current-user-principal leads on to the home; resourcetype, displayname and the component set
    // let findCalendars stop here when the address is a calendar.
    const QList<dav::Name> properties{dav::kResourceType, dav::kDisplayName, dav::kComponentSet,
                                      dav::kCurrentUserPrincipal};
    propfind(m_transport, url, "0", properties,
             [this, url, fallback, done](const DavResult<Responses>& result) {
                 DavResult<Response> start = single(result, url);
                 const bool knowsUser =
                     start.ok() && (start.value.isA(dav::kCalendar) ||
                                    start.value.find(dav::kCurrentUserPrincipal));
                 // Only a server that answered is asked again: no answer (a refused
                 // certificate, no connection) would come no better at the other address.
                 const bool answered = start.ok() || start.httpStatus != 0;
                 // The fallback is retried once, with an empty fallback of its own, so at most two
                 // PROPFINDs are sent and the second one's result is the one passed on. A 401
                 // stops here because the fallback is asked with the same login.
                 if (!knowsUser && fallback.isValid() && answered && start.httpStatus != 401)
                     return findStartAt(fallback, {}, done);
                 done(start);
             });
}

void CalDavClient::findHome(const Response& start, Done<QUrl> done)
{
    const dav::Property* principal = start.find(dav::kCurrentUserPrincipal);
    // Status 0: this failure comes without a request.
    if (!principal || principal->hrefs.isEmpty())
        return done(davFailed<QUrl>(kNoPrincipal, 0));
    // Only the first href is followed.
    const QUrl url = principal->hrefs.front();
    propfind(m_transport, url, "0", {dav::kCalendarHomeSet},
             [url, done](const DavResult<Responses>& result) {
                 const DavResult<Response> found = single(result, url);
                 if (!found.ok())
                     return done(carried<QUrl>(found));
                 const dav::Property* home = found.value.find(dav::kCalendarHomeSet);
                 if (!home || home->hrefs.isEmpty())
                     return done(davFailed<QUrl>(kNoPrincipal, found.httpStatus));
                 done(davDone(home->hrefs.front(), found.httpStatus));
             });
}

void CalDavClient::listHome(const QUrl& home, Done<QList<DavCalendar>> done)
{
    const QList<dav::Name> properties{dav::kResourceType, dav::kDisplayName, dav::kComponentSet};
    // Depth 1 answers for the home itself and each member; the resourcetype check keeps only
    // calendars.
    propfind(m_transport, asFolder(home), "1", properties,
             [done](const DavResult<Responses>& result) {
                 if (!result.ok())
                     return done(carried<QList<DavCalendar>>(result));
                 QList<DavCalendar> calendars;
                 for (const Response& response : result.value) {
                     if (response.isA(dav::kCalendar))
                         calendars.append(calendarOf(response));
                 }
                 done(davDone(calendars, result.httpStatus));
             });
}

void CalDavClient::calendarTag(const QUrl& calendar, Done<DavCalendarTag> done)
{
    propfind(m_transport, calendar, "0", {dav::kGetCtag, dav::kSyncToken},
             [calendar, done](const DavResult<Responses>& result) {
                 const DavResult<Response> found = single(result, calendar);
                 if (!found.ok())
                     return done(carried<DavCalendarTag>(found));
                 // Either text is empty when the server lacks that property, since the reader
                 // drops properties that came in a non-2xx propstat.
                 const DavCalendarTag tag{found.value.text(dav::kGetCtag),
                                          found.value.text(dav::kSyncToken)};
                 done(davDone(tag, found.httpStatus));
             });
}

// Counts each request dispatched, so each redirect hop adds one.
int CalDavClient::requestsSent() const { return m_transport->requestsSent(); }

void CalDavClient::setAnswerWithin(std::chrono::milliseconds within)
{
    m_transport->setAnswerWithin(within);
}

void CalDavClient::listEvents(const QUrl& calendar, Done<QList<DavResource>> done)
{
    // Every object of the calendar in one request, its data telling an event from a to-do: a
    // second listing of the members alone costs some servers more than the events themselves.
    const Request query{"REPORT", asFolder(calendar), dav::calendarQueryBody(), "1", {}};
    multistatus(m_transport, query, [done](const DavResult<Responses>& result) {
        if (!result.ok())
            return done(carried<QList<DavResource>>(result));
        QList<DavResource> objects;
        for (const Response& response : result.value) {
            const dav::Property* data = response.find(dav::kCalendarData);
            // A response without calendar-data, such as one whose data came in a 404 propstat, is
            // skipped.
            if (!data)
                continue;
            const QByteArray text = data->text.toUtf8();
            // Upper-casing the whole text makes the match case-insensitive; BEGIN:VEVENT anywhere
            // makes the object an event.
            objects.append({response.href, response.text(dav::kGetEtag), text,
                            text.toUpper().contains(kEventBegins)});
        }
        done(davDone(std::move(objects), result.httpStatus));
    });
}

void CalDavClient::put(const QUrl& calendar, const DavUpload& upload, Done<DavStored> done)
{
    // A new resource is named from its uid: "x1" in /cal/ gives /cal/x1.ics; an existing one keeps
    // the href the server gave.
    const QUrl url = upload.href.isEmpty()
                         ? asFolder(calendar).resolved(segment(upload.uid, ".ics"))
                         : upload.href;
    Request request{"PUT", url, upload.ics, {}, {{"Content-Type", "text/calendar; charset=utf-8"}}};
    // With no etag the PUT only creates: something already there gives a 412, which becomes
    // Changed. With one, the PUT replaces only that exact version.
    if (upload.ifMatch.isEmpty())
        request.headers.append({QByteArray("If-None-Match"), QByteArray("*")});
    else
        request.headers.append({QByteArray("If-Match"), upload.ifMatch.toUtf8()});
    m_transport->send(request, [this, done](const Reply& reply) {
        if (auto no = refused<DavStored>(reply))
            return done(*no);
        // A weak etag means the server changed what it stored; ask for the one it holds.
        if (reply.etag.isEmpty() || reply.etag.startsWith("W/"))
            return fetchEtag(reply.url, reply.status, done);
        // reply.url is where the data ended up after any redirects.
        done(davDone(DavStored{reply.url, QString::fromUtf8(reply.etag)}, reply.status));
    });
}

void CalDavClient::fetchEtag(const QUrl& href, int putStatus, Done<DavStored> done)
{
    propfind(m_transport, href, "0", {dav::kGetEtag},
             [href, putStatus, done](const DavResult<Responses>& result) {
                 const DavResult<Response> found = single(result, href);
                 if (!found.ok())
                     return done(carried<DavStored>(found));
                 // The PUT's status is kept instead of the PROPFIND's 207, so the caller sees e.g.
                 // 201 or 204; an etag the server does not send comes back empty.
                 done(davDone(DavStored{href, found.value.text(dav::kGetEtag)}, putStatus));
             });
}

void CalDavClient::remove(const QUrl& href, const QString& ifMatch, Done<std::monostate> done)
{
    Request request{"DELETE", href, {}, {}, {}};
    // Without ifMatch the DELETE removes whatever is there.
    if (!ifMatch.isEmpty())
        request.headers.append({QByteArray("If-Match"), ifMatch.toUtf8()});
    m_transport->send(request, [done](const Reply& reply) {
        if (auto no = refused<std::monostate>(reply, kNotFound))
            return done(*no);
        done(davDone(std::monostate{}, reply.status));
    });
}

}  // namespace vorundix
