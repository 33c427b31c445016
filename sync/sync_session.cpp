/*
 * Carries out one sync of the list and the texts that describe its result. SyncSession::run first
 * reads the file again and gives rows their identities, with m_applying set so the scheduler
 * ignores those edits, and saves. It then builds a request from the non-blank rows and the stored
 * state and hands it to the service. finish applies the report's changes through ListChanger,
 * which maps identities to row indexes once, checks each change against the row's expected content
 * and batches appends. For each change left alone, finish puts back the state the last sync
 * recorded, saves the file, and writes the state only when the file holds no unsaved changes.
 */
#include "sync/sync_session.h"

#include <QUuid>

#include <map>
#include <set>

#include "events/event_list.h"
#include "events/events_file.h"
#include "platform/app_error.h"

namespace vorundix {

namespace {

std::map<std::string, int> rowsByIdentity(const EventList& list)
{
    // emplace keeps the first row for an identity; rows with an empty syncId are skipped.
    std::map<std::string, int> rows;
    for (int row = 0; row < list.scanCount(); ++row) {
        if (!list.row(row).syncId.empty())
            rows.emplace(list.row(row).syncId, row);
    }
    return rows;
}

class ListChanger {
public:
    explicit ListChanger(EventList& list) : m_list(list), m_rows(rowsByIdentity(list)) {}

    // False when the row changed here since the sync saw it.
    bool apply(const ListChange& change)
    {
        const auto at = m_rows.find(change.uid);
        // An identity not in the list gives row -1 and content "", so a missing row compares like
        // an empty expected content.
        const int row = at == m_rows.end() ? -1 : at->second;
        const std::string now = row < 0 ? std::string() : syncContent(m_list.row(row));
        switch (change.kind) {
        case ListChange::Kind::Take:
            // Take applies only to an unchanged row: a missing row is added only when `expected`
            // is empty, and with `expected` "x" and the row gone the change is left alone.
            if (now != change.expected)
                return false;
            row < 0 ? append(change.row, kNotPending) : replace(row, change.row);
            return true;
        case ListChange::Kind::Remove:
            // Removing a row that is already gone succeeds whatever was expected.
            if (row >= 0 && now != change.expected)
                return false;
            if (row >= 0) {
                m_list.clearRow(row);
                // The identity leaves the map, so a later change with the same uid finds no row.
                m_rows.erase(at);
            }
            return true;
        // An own copy is added without any check and keeps its row's pending flag.
        case ListChange::Kind::AddCopy: append(change.row, change.row.pendingFlag); return true;
        }
        return false;
    }

private:
    // New rows wait for finish(): a view follows thousands of them in one step.
    void append(EventRow event, const std::string& pending)
    {
        event.pendingFlag = pending.empty() ? kNotPending : pending;
        m_appended.push_back(std::move(event));
    }
    // The pending mark is this computer's own.
    void replace(int row, EventRow event)
    {
        event.pendingFlag = m_list.row(row).pendingFlag;
        m_list.replaceRow(row, std::move(event));
    }

public:
    // Must run once, after every apply, for the batched rows to reach the list.
    void finish() { m_list.appendEvents(std::move(m_appended)); }

private:
    EventList& m_list;
    std::map<std::string, int> m_rows;
    std::vector<EventRow> m_appended;
};

}  // namespace

std::string newSyncIdentity()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

bool giveIdentities(EventList& list)
{
    std::set<std::string> seen;
    bool given = false;
    // Rows A(id1), B(id1) and C("") give B and C new identities; A keeps id1, and blank rows get
    // none.
    for (int row = 0; row < list.scanCount(); ++row) {
        const EventRow& event = list.row(row);
        if (event.isBlank())
            continue;
        if (!event.syncId.empty() && seen.insert(event.syncId).second)
            continue;
        EventRow named = event;
        named.syncId = newSyncIdentity();
        seen.insert(named.syncId);
        list.replaceRow(row, std::move(named));
        given = true;
    }
    return given;
}

std::vector<std::string> applyListChanges(EventList& list, const std::vector<ListChange>& changes)
{
    ListChanger changer(list);
    std::vector<std::string> leftAlone;
    for (const ListChange& change : changes) {
        if (!changer.apply(change))
            leftAlone.push_back(change.uid);
    }
    changer.finish();
    return leftAlone;
}

QString syncCountsText(const SyncReport& report)
{
    return QStringLiteral("%1 sent, %2 received, %3 in conflict, %4 left on the server")
        .arg(report.sent)
        .arg(report.received)
        .arg(report.conflicts)
        .arg(report.leftThere.size());
}

QString syncSummaryText(const SyncReport& report)
{
    QString text = syncCountsText(report);
    for (const QString& left : report.leftThere)
        text += QStringLiteral("\nLeft on the server: ") + left;
    for (const QString& kept : report.keptHere)
        text += QStringLiteral("\nKept on this computer only: ") + kept;
    return text;
}

bool syncDidAnything(const SyncReport& report)
{
    return report.sent > 0 || report.received > 0 || report.conflicts > 0 ||
           !report.leftThere.isEmpty() || !report.keptHere.isEmpty();
}

QString syncResultText(const SyncReport& report)
{
    if (report.ok())
        return syncSummaryText(report);
    QString text = QStringLiteral("The sync did not end: ") + report.error;
    if (syncDidAnything(report))
        text += QLatin1Char('\n') + syncSummaryText(report);
    return text;
}

SyncSession::SyncSession(EventList& list, EventsFile& file, QString statePath, SyncService& service)
    : m_list(list), m_file(file), m_statePath(std::move(statePath)), m_service(service)
{
}

bool SyncSession::run(const QUrl& calendar, const QDate& today, char separator,
                      const QDateTime& stamp, SyncService::Reported done)
{
    if (m_running)
        return false;
    // Reading the file again first means rows written by another writer get identities too.
    m_file.catchUp();
    // Identities are the sync's own, sent by this very sync: no change to sync again.
    m_applying = true;
    const bool named = giveIdentities(m_list);
    m_applying = false;
    if (named)
        m_file.save();
    m_running = true;
    // The state is read from the file at each run.
    SyncRequest request{calendar, {}, readSyncState(m_statePath), today, separator, stamp};
    for (EventRow& row : m_list.eventRows()) {
        // Blank rows are not sent.
        if (!row.isBlank())
            request.rows.push_back(std::move(row));
    }
    // The state as read is held so that finish can restore entries for changes left alone.
    const SyncState before = request.state;
    m_service.sync(
        request, [this, before, done](const SyncReport& report) { finish(before, report, done); });
    return true;
}

void SyncSession::finish(const SyncState& before, SyncReport report,
                         const SyncService::Reported& done)
{
    try {
        if (!report.changes.empty()) {
            m_file.catchUp();  // another writer's change read here is this computer's to send
            m_applying = true;
            // What changed here meanwhile keeps its last state: the next sync meets both.
            for (const std::string& uid : applyListChanges(m_list, report.changes)) {
                const auto was = before.events.find(uid);
                // A left-alone uid with no earlier entry is dropped from the new state, as if
                // never synced.
                if (was == before.events.end())
                    report.state.events.erase(uid);
                else
                    report.state.events[uid] = was->second;
            }
            m_applying = false;
            m_file.save();
        }
        // A file another program is still writing keeps the changes waiting in the list: the
        // state follows only what the file holds, so the next sync meets them again.
        if (report.state != before && !m_file.hasUnsavedChanges())
            writeSyncState(m_statePath, report.state);
    } catch (const AppError& error) {
        // The changes stay in the list; the state stays as it was, so the next sync sees them.
        report.outcome = SyncReport::Outcome::Failed;
        report.error = QString::fromStdString(error.what());
    }
    // Reset here too, so a throw while applying does not leave the scheduler ignoring list
    // changes.
    m_applying = false;
    m_running = false;
    // `done` comes after m_running is cleared, so a callback can start another run at once.
    done(report);
}

}  // namespace vorundix
