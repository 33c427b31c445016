#pragma once

#include <QByteArray>
#include <QList>

#include "sync/caldav/dav_names.h"

namespace vorundix::dav {

// The XML bodies of the requests this client sends.
QByteArray propfindBody(const QList<Name>& properties);
QByteArray mkcalendarBody(const QString& displayName);
// Every object of a calendar (events, to-dos...) with its etag and data.
QByteArray calendarQueryBody();

}  // namespace vorundix::dav
