#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "sync/sync_service.h"

namespace vorundix {

class EventList;
class EventsFile;

// The state of the last sync is kept beside the list it belongs to.
inline constexpr char kSyncStateFileName[] = "Events.sync.json";
// Ends the description of this computer's version of an event changed on both sides.
inline constexpr char kOwnCopySuffix[] = " (changed on this computer)";

// A new identity for an event, unique on every computer.
std::string newSyncIdentity();

// Gives an identity to every row without one, and a new one to a row whose identity an
// earlier row already has (a copied row); true when any row got one.
bool giveIdentities(EventList& list);

// Applies the server's changes to the list, each row found by its identity; returns the
// identities of the changes left alone because their row changed here meanwhile. A row that was
// to take a server event's identity keeps its own: the state then holds that event as synced
// and missing here, so the next sync sends the row and removes the event (or only removes it,
// where the row went).
std::vector<std::string> applyListChanges(EventList& list, const std::vector<ListChange>& changes);

// "2 sent, 1 received, 0 in conflict, 1 left on the server"
QString syncCountsText(const SyncReport& report);
// The counts, then a line for each event left on the server or kept here only.
QString syncSummaryText(const SyncReport& report);
// Whether a sync sent, received or named anything: one that broke off at once did not.
bool syncDidAnything(const SyncReport& report);
// Why the sync did not end, where it did not, then the summary where it did anything: a line
// with room for one shows the first.
QString syncResultText(const SyncReport& report);

// One sync of the list with its calendar: identities first given and saved (so that an event
// sent keeps its identity whatever happens next), then the server asked, then what the server
// changed applied to the file as it is now, and the state recorded. What a sync broke off
// after is applied and recorded too, so the next one carries on from there.
class SyncSession {
public:
    SyncSession(EventList& list, EventsFile& file, QString statePath, SyncService& service);

    bool running() const { return m_running; }
    // The list is being changed by what the server sent, not by this computer.
    bool applying() const { return m_applying; }
    // Answers false at once, without asking, while a sync runs.
    bool run(const QUrl& calendar, const QDate& today, char separator, const QDateTime& stamp,
             SyncService::Reported done);

private:
    void finish(const SyncState& before, SyncReport report, const SyncService::Reported& done);

    EventList& m_list;
    EventsFile& m_file;
    QString m_statePath;
    SyncService& m_service;
    bool m_running = false;
    bool m_applying = false;
};

}  // namespace vorundix
