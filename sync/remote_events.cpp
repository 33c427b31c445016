/*
 * Turns the resources fetched from a calendar into what the sync plan compares. readRemoteSide
 * hands each resource to readResource, which parses it with readCalendar. A resource holding
 * exactly one event with a uid becomes a holdable event with its row and sync content. Anything
 * else goes to leave, which keeps it on the server with a reason, keyed by its uid or, without
 * one, by its encoded address. A later resource with the same key replaces the earlier events
 * entry.
 */
#include "sync/remote_events.h"

#include "events/row_repeat.h"
#include "exchange/icalendar_import.h"
#include "sync/sync_state.h"

namespace vorundix {

namespace {

std::string addressOf(const DavResource& resource)
{
    return resource.href.toString(QUrl::FullyEncoded).toStdString();
}

QString leftText(const std::string& summary, const std::string& reason)
{
    return QString::fromStdString(summary.empty() ? reason : summary + ": " + reason);
}

// Left entries get empty content and holdable false, so planSync gives them a LeaveThere step and
// never takes or deletes them.
void leave(RemoteSide& side, const DavResource& resource, std::string uid, QString why)
{
    if (uid.empty())
        uid = addressOf(resource);
    side.events[uid] = {uid, addressOf(resource), resource.etag.toStdString(), {}, false};
    side.leftWhy[uid] = std::move(why);
}

void readResource(RemoteSide& side, const DavResource& resource, QDate today, char separator)
{
    // A resource neither marked as an event nor carrying data is not parsed at all.
    if (!resource.isEvent && resource.data.isEmpty()) {
        const QString name = resource.href.fileName(QUrl::FullyDecoded);
        return leave(side, resource, {},
                     name + QStringLiteral(": not an event (a to-do or a note)"));
    }
    const CalendarImport read = readCalendar(resource.data);
    if (read.error)
        return leave(side, resource, {}, QString::fromStdString(*read.error));
    // If any event was skipped, the whole resource is left, named by the first skipped event, even
    // when others were read.
    if (!read.skipped.empty()) {
        const SkippedEvent& first = read.skipped.front();
        return leave(side, resource, first.uid, leftText(first.summary, first.reason));
    }
    // For example, a resource with two events, or one event without a UID, is left; an empty uid
    // makes leave key it by address.
    if (read.events.size() != 1 || read.uids.front().empty()) {
        const std::string uid = read.uids.empty() ? std::string() : read.uids.front();
        return leave(side, resource, uid, QStringLiteral("not one event with an identity"));
    }
    const std::string& uid = read.uids.front();
    EventRow row = entryRow(read.events.front(), today, separator);
    // The uid becomes the row's sync identity, and syncContent of the row is the content compared
    // against the local side and the last sync.
    row.syncId = uid;
    side.events[uid] = {uid, addressOf(resource), resource.etag.toStdString(), syncContent(row),
                        true};
    side.rows[uid] = std::move(row);
}

}  // namespace

RemoteSide readRemoteSide(const QList<DavResource>& resources, QDate today, char separator)
{
    RemoteSide side;
    for (const DavResource& resource : resources)
        readResource(side, resource, today, separator);
    return side;
}

}  // namespace vorundix
