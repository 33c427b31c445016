#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <optional>

#include "sync/caldav/dav_names.h"

namespace vorundix::dav {

// One property of a resource, in the parts this client reads of any property.
struct Property {
    QString text;            // all its text: an etag, a tag, a name, calendar data
    QList<QUrl> hrefs;       // the DAV:href inside, resolved against the request's URL
    QStringList children;    // keys of its child elements, as in a resourcetype
    QStringList components;  // the comp names, as in a supported-calendar-component-set
};

// One resource of a 207 Multi-Status answer with the properties the server found.
struct Response {
    QUrl href;
    int status = 0;  // its own status, when it came without properties (e.g. 404)
    QHash<QString, Property> properties;

    const Property* find(const Name& name) const;
    QString text(const Name& name) const;  // trimmed; empty when missing
    bool isA(const Name& type) const;      // its resourcetype holds `type`
};

// The responses of a multistatus body; nothing and `error` when it is not one.
std::optional<QList<Response>> readMultistatus(const QByteArray& body, const QUrl& base,
                                               QString* error);

// The same resource, whatever percent-encoding or trailing slash each side wrote.
bool sameResource(const QUrl& a, const QUrl& b);
// One text for all the addresses of a resource that sameResource takes as one: a key for
// finding a resource among many without comparing it with each.
QString resourceKey(const QUrl& url);

}  // namespace vorundix::dav
