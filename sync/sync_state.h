#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>

#include "events/event_row.h"
#include "sync/sync_plan.h"

namespace vorundix {

// An event in the one form both sides are compared in: its date (the rule where it has one, the
// date text with "/" otherwise, so that two computers with other date separators agree), its
// notice, description and first year. The pending mark and the identity are no part of it.
std::string syncContent(const EventRow& row);

// What the list and the calendar held at the end of the last sync, kept outside Events.dat: the
// calendar, its tag, and each event's address, tag and content.
struct SyncState {
    QString calendar;
    QString tag;
    std::map<std::string, SyncedEvent> events;  // by identity
    // What the last listing left on the server, told again by a sync that found nothing new.
    QStringList leftThere;
    // Rows that make no event (their date cannot be read), by identity: their content, so that
    // a sync with nothing changed need not list the calendar again for them.
    std::map<std::string, std::string> unsent;

    bool operator==(const SyncState&) const = default;
};

// A missing or damaged file reads as no sync yet: the next sync meets both sides anew, and the
// plan then adopts what is alike and keeps both of what differs, so nothing is lost.
SyncState readSyncState(const QString& path);
// Replaces the file whole, making its folder where there is none.
void writeSyncState(const QString& path, const SyncState& state);

}  // namespace vorundix
