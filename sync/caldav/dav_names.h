/*
 * Names the XML elements of WebDAV, CalDAV and the calendarserver namespace that the request
 * bodies write and the multistatus reader looks up. Each Name pairs a namespace with a local name,
 * and key() gives the "{ns}local" text the reader stores properties under.
 */
#pragma once

#include <QLatin1String>
#include <QString>

namespace vorundix::dav {

// An XML element of the protocol: its namespace and local name.
struct Name {
    QLatin1String ns;
    QLatin1String local;
    // "{namespace}local": how the reader keys what it found.
    QString key() const { return QLatin1Char('{') + ns + QLatin1Char('}') + local; }
};

constexpr QLatin1String kDavNs("DAV:");
constexpr QLatin1String kCalDavNs("urn:ietf:params:xml:ns:caldav");
constexpr QLatin1String kCalServerNs("http://calendarserver.org/ns/");

constexpr Name kResourceType{kDavNs, QLatin1String("resourcetype")};
constexpr Name kCollection{kDavNs, QLatin1String("collection")};
constexpr Name kDisplayName{kDavNs, QLatin1String("displayname")};
constexpr Name kCurrentUserPrincipal{kDavNs, QLatin1String("current-user-principal")};
constexpr Name kGetEtag{kDavNs, QLatin1String("getetag")};
constexpr Name kSyncToken{kDavNs, QLatin1String("sync-token")};
// A resourcetype child: isA(kCalendar) tells a calendar collection from others.
constexpr Name kCalendar{kCalDavNs, QLatin1String("calendar")};
constexpr Name kCalendarHomeSet{kCalDavNs, QLatin1String("calendar-home-set")};
constexpr Name kCalendarData{kCalDavNs, QLatin1String("calendar-data")};
constexpr Name kComponentSet{kCalDavNs, QLatin1String("supported-calendar-component-set")};
// In the calendarserver namespace, not DAV:.
constexpr Name kGetCtag{kCalServerNs, QLatin1String("getctag")};

// Compared with comp names the reader has upper-cased.
constexpr QLatin1String kEventComponent("VEVENT");

}  // namespace vorundix::dav
