/*
 * Builds the XML bodies of the PROPFIND, MKCALENDAR and calendar-query requests with
 * QXmlStreamWriter. document writes the prologue, the namespace declarations and the root element;
 * each public function fills in the content through its callback.
 */
#include "sync/caldav/dav_bodies.h"

#include <QXmlStreamWriter>

#include <functional>

namespace vorundix::dav {

namespace {

constexpr QLatin1String kCompFilter("comp-filter");

// A document with the three namespaces declared once on its root element.
QByteArray document(const Name& root, const std::function<void(QXmlStreamWriter&)>& content)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    // Declared before the root start element, so they land on the root and every element below
    // reuses the prefixes.
    xml.writeNamespace(kDavNs, QStringLiteral("d"));
    xml.writeNamespace(kCalDavNs, QStringLiteral("c"));
    xml.writeNamespace(kCalServerNs, QStringLiteral("cs"));
    xml.writeStartElement(root.ns, root.local);
    content(xml);
    // writeEndDocument closes every element still open, so a callback may leave its own elements
    // open.
    xml.writeEndDocument();
    return body;
}

void writeProp(QXmlStreamWriter& xml, const QList<Name>& properties)
{
    xml.writeStartElement(kDavNs, QStringLiteral("prop"));
    for (const Name& name : properties)
        xml.writeEmptyElement(name.ns, name.local);
    xml.writeEndElement();
}

}  // namespace

QByteArray propfindBody(const QList<Name>& properties)
{
    return document({kDavNs, QLatin1String("propfind")},
                    [&](QXmlStreamWriter& xml) { writeProp(xml, properties); });
}

QByteArray mkcalendarBody(const QString& displayName)
{
    return document({kCalDavNs, QLatin1String("mkcalendar")}, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(kDavNs, QStringLiteral("set"));
        xml.writeStartElement(kDavNs, QStringLiteral("prop"));
        // The display name is the only property set on the new calendar.
        xml.writeTextElement(kDisplayName.ns, kDisplayName.local, displayName);
        xml.writeEndElement();
        xml.writeEndElement();
    });
}

QByteArray calendarQueryBody()
{
    return document({kCalDavNs, QLatin1String("calendar-query")}, [](QXmlStreamWriter& xml) {
        writeProp(xml, {kGetEtag, kCalendarData});
        xml.writeStartElement(kCalDavNs, QStringLiteral("filter"));
        xml.writeStartElement(kCalDavNs, kCompFilter);
        // A VCALENDAR comp-filter with no inner filter matches every object, events and to-dos
        // alike.
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VCALENDAR"));
        // Closes the comp-filter, the filter and the root at once.
        xml.writeEndDocument();
    });
}

}  // namespace vorundix::dav
