#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <string>

#include "events/event_row.h"
#include "sync/caldav/caldav_client.h"
#include "sync/sync_plan.h"

namespace vorundix {

// The calendar's resources as the plan compares them: each event a row could hold, with that
// row; each other resource by its identity (or its address, when it has none), with the reason
// it stays on the server.
struct RemoteSide {
    std::map<std::string, RemoteEvent> events;
    std::map<std::string, EventRow> rows;    // what a holdable event becomes here
    std::map<std::string, QString> leftWhy;  // "Standup: it repeats a set number of times"
};

RemoteSide readRemoteSide(const QList<DavResource>& resources, QDate today, char separator);

}  // namespace vorundix
