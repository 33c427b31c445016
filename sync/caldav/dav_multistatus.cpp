/*
 * Parses a 207 Multi-Status body into Response values with a streaming reader. read scans for
 * DAV:response elements, readResponse reads each one's href, status and propstats, and
 * readPropstat keeps a propstat's properties only when its status is 2xx. readProperty collects a
 * property's text, hrefs, child keys and comp names, resolving every href against the request's
 * address. Properties are keyed as "{namespace}local", the form Name::key builds, which find and
 * isA look up.
 */
#include "sync/caldav/dav_multistatus.h"

#include <QXmlStreamReader>

namespace vorundix::dav {

namespace {

constexpr QLatin1String kMultistatus("multistatus");
constexpr QLatin1String kResponse("response");
constexpr QLatin1String kHref("href");
constexpr QLatin1String kStatus("status");
constexpr QLatin1String kPropstat("propstat");
constexpr QLatin1String kProp("prop");
constexpr QLatin1String kComp("comp");
constexpr QLatin1String kCompName("name");

QString keyOf(const QXmlStreamReader& xml)
{
    return QLatin1Char('{') + xml.namespaceUri().toString() + QLatin1Char('}') +
           xml.name().toString();
}

bool isDav(const QXmlStreamReader& xml, QLatin1String local)
{
    return xml.namespaceUri() == kDavNs && xml.name() == local;
}

// "HTTP/1.1 200 OK" -> 200
int statusCode(const QString& line)
{
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    return parts.size() > 1 ? parts[1].toInt() : 0;
}

class Reader {
public:
    Reader(const QByteArray& body, const QUrl& base) : m_xml(body), m_base(base) {}

    std::optional<QList<Response>> read(QString* error)
    {
        bool multistatus = false;
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The root is only noted; responses found under another root are read but the body
            // still fails.
            if (isDav(m_xml, kMultistatus))
                multistatus = true;
            else if (isDav(m_xml, kResponse))
                m_responses.append(readResponse());
        }
        if (m_xml.hasError() || !multistatus) {
            *error = QStringLiteral("the server's answer is not a WebDAV multistatus: %1")
                         .arg(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("other"));
            return std::nullopt;
        }
        return m_responses;
    }

private:
    QUrl resolved(const QString& href) const
    {
        return m_base.resolved(QUrl(href.trimmed(), QUrl::TolerantMode));
    }

    Response readResponse()
    {
        Response response;
        // readNextStartElement returns false at the response's end tag, so the reader stops just
        // past it.
        while (m_xml.readNextStartElement()) {
            if (isDav(m_xml, kHref))
                response.href = resolved(m_xml.readElementText());
            else if (isDav(m_xml, kStatus))
                response.status = statusCode(m_xml.readElementText());
            else if (isDav(m_xml, kPropstat))
                readPropstat(&response);
            else
                m_xml.skipCurrentElement();
        }
        return response;
    }

    // Only the properties found (2xx) count; missing ones come with a 404 propstat.
    void readPropstat(Response* response)
    {
        QHash<QString, Property> found;
        int status = 0;
        while (m_xml.readNextStartElement()) {
            if (isDav(m_xml, kProp)) {
                while (m_xml.readNextStartElement()) {
                    const QString key = keyOf(m_xml);
                    // A property listed twice keeps the one read last.
                    found.insert(key, readProperty());
                }
            } else if (isDav(m_xml, kStatus)) {
                status = statusCode(m_xml.readElementText());
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Example: getctag in a propstat with "HTTP/1.1 404 Not Found" is dropped, so
        // text(kGetCtag) is empty.
        if (status >= 200 && status < 300)
            response->properties.insert(found);
    }

    Property readProperty()
    {
        Property property;
        // Counts the child elements open below the property; the property's own end tag comes at
        // depth 0 and ends the loop.
        int depth = 0;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isCharacters()) {
                property.text += m_xml.text();
            } else if (m_xml.isStartElement() && isDav(m_xml, kHref)) {
                // readElementText consumes the href's end tag, so depth is left as it was.
                property.hrefs.append(resolved(m_xml.readElementText()));
            } else if (m_xml.isStartElement()) {
                if (depth == 0)
                    property.children.append(keyOf(m_xml));
                // comp is matched by local name in any namespace.
                if (m_xml.name() == kComp)
                    property.components.append(
                        m_xml.attributes().value(kCompName).toString().toUpper());
                ++depth;
            } else if (m_xml.isEndElement() && depth-- == 0) {
                break;
            }
        }
        return property;
    }

    QXmlStreamReader m_xml;
    QUrl m_base;
    QList<Response> m_responses;
};

}  // namespace

const Property* Response::find(const Name& name) const
{
    const auto at = properties.constFind(name.key());
    return at == properties.cend() ? nullptr : &*at;
}

QString Response::text(const Name& name) const
{
    const Property* property = find(name);
    return property ? property->text.trimmed() : QString();
}

bool Response::isA(const Name& type) const
{
    const Property* resourceType = find(kResourceType);
    return resourceType && resourceType->children.contains(type.key());
}

std::optional<QList<Response>> readMultistatus(const QByteArray& body, const QUrl& base,
                                               QString* error)
{
    return Reader(body, base).read(error);
}

bool sameResource(const QUrl& a, const QUrl& b) { return resourceKey(a) == resourceKey(b); }

QString resourceKey(const QUrl& url)
{
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // No host holds a '/', so the parts cannot run into each other.
    return url.host().toCaseFolded() + QLatin1Char('/') + QString::number(url.port()) +
           QLatin1Char('/') + path;
}

}  // namespace vorundix::dav
