#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <variant>

#include "sync/caldav/dav_result.h"

namespace vorundix {

namespace dav {
class Transport;
struct Response;
}  // namespace dav

struct CalDavAccount {
    QUrl url;  // the server's or a calendar's
    QString user;
    QString password;
};

struct DavCalendar {
    QUrl url;
    QString displayName;
    bool holdsEvents = true;  // it takes VEVENTs (a to-do list does not)
};

// Either may be missing; a calendar whose tags are unchanged has nothing new.
struct DavCalendarTag {
    QString ctag;
    QString syncToken;
};

// An object in a calendar with its data; one that holds no event is a to-do, a journal entry...
struct DavResource {
    QUrl href;
    QString etag;
    QByteArray data;
    bool isEvent = true;
};

struct DavStored {
    QUrl href;
    QString etag;
};

struct DavUpload {
    QString uid;      // names a new resource: <uid>.ics in the calendar
    QUrl href;        // empty: a new resource
    QString ifMatch;  // empty: only when none is there yet (If-None-Match: *)
    QByteArray ics;
};

// A calendar on a CalDAV server, asked asynchronously: every call answers through its callback
// once the server has, never blocking the event loop. A 412 comes as DavOutcome::Changed.
class CalDavClient : public QObject {
public:
    template <class T>
    using Done = std::function<void(const DavResult<T>&)>;

    explicit CalDavClient(CalDavAccount account, QObject* parent = nullptr);

    // The user's calendars; only that one when the account's address is a calendar.
    void findCalendars(Done<QList<DavCalendar>> done);
    // A new calendar named `name` among the user's calendars.
    void makeCalendar(const QString& name, Done<DavCalendar> done);
    void calendarTag(const QUrl& calendar, Done<DavCalendarTag> done);
    // The events with their data, and the resources that are not events.
    void listEvents(const QUrl& calendar, Done<QList<DavResource>> done);
    void put(const QUrl& calendar, const DavUpload& upload, Done<DavStored> done);
    // One already gone counts as removed.
    void remove(const QUrl& href, const QString& ifMatch, Done<std::monostate> done);

    // Requests sent to the server so far: what a sync costs.
    int requestsSent() const;
    // A request with no answer for this long fails as unanswered (30 seconds unless set).
    void setAnswerWithin(std::chrono::milliseconds within);

private:
    void findStart(Done<dav::Response> done);
    void findStartAt(const QUrl& url, const QUrl& fallback, Done<dav::Response> done);
    void findHome(const dav::Response& start, Done<QUrl> done);
    void listHome(const QUrl& home, Done<QList<DavCalendar>> done);
    void fetchEtag(const QUrl& href, int putStatus, Done<DavStored> done);

    CalDavAccount m_account;
    dav::Transport* m_transport;
};

}  // namespace vorundix
