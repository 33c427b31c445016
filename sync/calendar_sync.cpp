#include "sync/calendar_sync.h"

#include <deque>
#include <set>
#include <utility>

#include "exchange/icalendar_export.h"
#include "sync/remote_events.h"
#include "sync/sync_session.h"

namespace vorundix {

namespace {

// How often a step someone else overtook is planned again within one sync.
constexpr int kMaxRounds = 3;
// Answers that concern the account or the server as a whole, not the one event.
constexpr int kLoginNeeded = 401;
constexpr int kForbidden = 403;
constexpr int kProxyLoginNeeded = 407;
constexpr int kTimedOut = 408;
constexpr int kTooMany = 429;
// Requests under way at once: a server answers several faster than one after another, and
// Qt opens at most six connections to a host.
constexpr int kRequestsAtOnce = 4;

using Kind = SyncStep::Kind;
using Outcome = SyncReport::Outcome;

// A request the plan makes of the server.
struct ServerStep {
    bool put = true;  // else a removal
    std::string uid;
    std::string href;
    std::string etag;
    QByteArray ics;  // what a put sends
    std::string content;
    bool counted = true;
    QString name;  // the event, where the server refuses it
};

template <class Value>
std::map<std::string, Value> only(const std::map<std::string, Value>& all,
                                  const std::set<std::string>& uids)
{
    std::map<std::string, Value> some;
    for (const std::string& uid : uids) {
        if (const auto at = all.find(uid); at != all.end())
            some.insert(*at);
    }
    return some;
}

QString cannotBeRead(const EventRow& row)
{
    return QString::fromStdString(row.description) + QStringLiteral(": its date cannot be read");
}

std::string tagText(const DavCalendarTag& tag)
{
    if (tag.ctag.isEmpty() && tag.syncToken.isEmpty())
        return {};  // nothing to compare: the events are always listed
    return (tag.ctag + QLatin1Char(' ') + tag.syncToken).toStdString();
}

}  // namespace

Outcome syncOutcomeOf(int httpStatus)
{
    if (httpStatus < 0)
        return Outcome::Failed;
    const bool later =
        httpStatus == 0 || httpStatus >= 500 || httpStatus == kTimedOut || httpStatus == kTooMany;
    return later ? Outcome::Unreachable : Outcome::Refused;
}

bool refusesOnlyThis(int httpStatus)
{
    const bool whole = httpStatus == kLoginNeeded || httpStatus == kForbidden ||
                       httpStatus == kProxyLoginNeeded || httpStatus == kTimedOut ||
                       httpStatus == kTooMany;
    return httpStatus >= 400 && httpStatus < 500 && !whole;
}

struct CalendarSync::Run {
    SyncRequest request;
    Reported done;
    SyncReport report;
    std::map<std::string, EventRow> rows;     // this computer's, by identity
    std::map<std::string, LocalEvent> local;  // the same, as the plan compares them
    std::string tag;
    std::deque<ServerStep> steps;
    std::set<std::string> overtaken;  // steps a 412 stopped: planned again
    int round = 0;
    int inFlight = 0;
    bool broken = false;  // a request failed: what is under way ends, nothing more starts
    bool wroteThere = false;
    int requestsBefore = 0;

    // The state was kept for this calendar: another calendar is another list.
    bool stateIsOurs(const SyncState& state) const
    {
        return state.calendar == request.calendar.toString();
    }

    // The first failure is the one told.
    void breakOff(Outcome outcome, const QString& error)
    {
        if (std::exchange(broken, true))
            return;
        report.outcome = outcome;
        report.error = error;
    }

    // Each row as the last sync left it, sent or kept here for want of a date, and none gone.
    bool unchangedHere() const
    {
        const SyncState& was = request.state;
        if (!stateIsOurs(was))
            return false;
        for (const auto& [uid, event] : local) {
            const auto synced = was.events.find(uid);
            if (synced != was.events.end() && synced->second.content == event.content)
                continue;
            const auto unsent = was.unsent.find(uid);
            if (unsent == was.unsent.end() || unsent->second != event.content)
                return false;
        }
        for (const auto& [uid, event] : was.events) {
            if (!local.contains(uid))
                return false;
        }
        for (const auto& [uid, content] : was.unsent) {
            if (!local.contains(uid))
                return false;
        }
        return true;
    }

    // Told again by a sync that found nothing new (every one of them still here), as by the one
    // that met them.
    void nameUnsent()
    {
        for (const auto& [uid, content] : report.state.unsent) {
            if (const auto row = rows.find(uid); row != rows.end())
                report.keptHere.append(cannotBeRead(row->second));
        }
    }

    void record(const std::string& uid, const std::string& href, const std::string& etag,
                const std::string& content)
    {
        report.state.events[uid] = {uid, href, etag, content};
    }

    std::string contentHere(const std::string& uid) const
    {
        const auto at = local.find(uid);
        return at == local.end() ? std::string() : at->second.content;
    }

    void carryOut(const SyncPlan& plan, const RemoteSide& remote)
    {
        report.received += plan.received;
        report.conflicts += plan.conflicts;
        for (const SyncStep& step : plan.steps)
            carryOut(step, remote);
    }

    void carryOut(const SyncStep& step, const RemoteSide& remote)
    {
        switch (step.kind) {
        case Kind::Send: send(step.uid, step.href, step.etag, rows.at(step.uid), true); break;
        case Kind::DeleteThere:
            steps.push_back({false,
                             step.uid,
                             step.href,
                             step.etag,
                             {},
                             {},
                             true,
                             QUrl(QString::fromStdString(step.href)).fileName()});
            break;
        case Kind::TakeHere:
            report.changes.push_back({ListChange::Kind::Take, step.uid, remote.rows.at(step.uid),
                                      contentHere(step.uid)});
            record(step.uid, step.href, step.etag, step.content);
            break;
        case Kind::RemoveHere:
            report.changes.push_back(
                {ListChange::Kind::Remove, step.uid, {}, contentHere(step.uid)});
            report.state.events.erase(step.uid);
            break;
        case Kind::KeepOwnCopy: keepOwnCopy(step.uid); break;
        case Kind::Adopt: record(step.uid, step.href, step.etag, step.content); break;
        case Kind::LeaveThere: report.leftThere.append(remote.leftWhy.at(step.uid)); break;
        case Kind::Forget: report.state.events.erase(step.uid); break;
        case Kind::Pair:
            // The row becomes the server's, alike but for its identity.
            report.changes.push_back({ListChange::Kind::Take, step.hereUid,
                                      remote.rows.at(step.uid), contentHere(step.hereUid)});
            record(step.uid, step.href, step.etag, step.content);
            break;
        }
    }

    // This computer's version of an event changed on both sides, as a new event on both.
    void keepOwnCopy(const std::string& uid)
    {
        EventRow copy = rows.at(uid);
        copy.description += kOwnCopySuffix;
        copy.syncId = newSyncIdentity();
        report.changes.push_back({ListChange::Kind::AddCopy, copy.syncId, copy, {}});
        send(copy.syncId, {}, {}, copy, false);
    }

    // A row whose date cannot be read makes no event: it stays on this computer only.
    void send(const std::string& uid, const std::string& href, const std::string& etag,
              const EventRow& row, bool counted)
    {
        const QString name = QString::fromStdString(row.description);
        CalendarExport event = exportCalendar({row}, request.today, request.stamp);
        if (event.written == 0) {
            report.state.unsent[uid] = syncContent(row);
            return report.keptHere.append(cannotBeRead(row));
        }
        steps.push_back(
            {true, uid, href, etag, std::move(event.text), syncContent(row), counted, name});
    }
};

CalendarSync::CalendarSync(CalDavClient& client, QObject* parent)
    : QObject(parent), m_client(client)
{
}

CalendarSync::~CalendarSync() = default;

void CalendarSync::sync(const SyncRequest& request, Reported done)
{
    m_run = std::make_unique<Run>();
    Run& run = *m_run;
    run.request = request;
    run.done = std::move(done);
    run.requestsBefore = m_client.requestsSent();
    run.report.state = request.state;
    for (const EventRow& row : request.rows) {
        run.rows[row.syncId] = row;
        run.local[row.syncId] = {row.syncId, syncContent(row)};
    }
    askTag();
}

void CalendarSync::askTag()
{
    m_client.calendarTag(m_run->request.calendar, [this](const DavResult<DavCalendarTag>& tag) {
        if (!tag.ok())
            return stepFailed(tag.httpStatus, tag.error);
        m_run->tag = tagText(tag.value);
        const bool unchangedThere =
            !m_run->tag.empty() && m_run->tag == m_run->request.state.tag.toStdString();
        if (unchangedThere && m_run->unchangedHere())
            return finish();
        list();
    });
}

void CalendarSync::list()
{
    m_client.listEvents(m_run->request.calendar,
                        [this](const DavResult<QList<DavResource>>& listed) {
                            if (!listed.ok())
                                return stepFailed(listed.httpStatus, listed.error);
                            planAgainst(listed.value);
                        });
}

void CalendarSync::planAgainst(const QList<DavResource>& resources)
{
    Run& run = *m_run;
    const RemoteSide remote = readRemoteSide(resources, run.request.today, run.request.separator);
    // Another calendar is another list: what the last one held is no guide.
    if (!run.stateIsOurs(run.report.state))
        run.report.state = SyncState{run.request.calendar.toString(), {}, {}, {}, {}};
    const SyncState& state = run.report.state;
    if (run.round == 0) {
        run.report.state.unsent.clear();  // met again by the plan
        run.carryOut(planSync(run.local, remote.events, state.events), remote);
    } else {
        // Only what was overtaken is met again; the rest was carried out.
        const std::set<std::string> again = std::exchange(run.overtaken, {});
        run.carryOut(
            planSync(only(run.local, again), only(remote.events, again), only(state.events, again)),
            remote);
    }
    ++run.round;
    nextSteps();
}

void CalendarSync::nextSteps()
{
    Run& run = *m_run;
    while (!run.broken && !run.steps.empty() && run.inFlight < kRequestsAtOnce)
        startStep();
    if (run.inFlight > 0)
        return;  // the last answer goes on from here
    if (!run.broken && !run.overtaken.empty() && run.round < kMaxRounds)
        return list();
    finish();
}

void CalendarSync::startStep()
{
    Run& run = *m_run;
    const ServerStep step = run.steps.front();
    run.steps.pop_front();
    if (m_stepObserver)
        m_stepObserver(int(run.steps.size()));
    ++run.inFlight;
    const auto answered = [this, step](DavOutcome outcome, int httpStatus, const QString& error) {
        Run& current = *m_run;
        --current.inFlight;
        if (outcome == DavOutcome::Failed && refusesOnlyThis(httpStatus)) {
            // The rest goes on; this one stays as it is on both sides, named.
            current.report.keptHere.append(step.name + QStringLiteral(": the server refused it (") +
                                           error + QLatin1Char(')'));
        } else if (outcome == DavOutcome::Failed) {
            current.breakOff(syncOutcomeOf(httpStatus), error);
        } else {
            current.wroteThere = true;
            if (outcome == DavOutcome::Changed)
                current.overtaken.insert(step.uid);
            else if (step.counted)
                ++current.report.sent;
        }
        nextSteps();
    };
    if (!step.put) {
        return m_client.remove(QUrl(QString::fromStdString(step.href)),
                               QString::fromStdString(step.etag),
                               [this, step, answered](const DavResult<std::monostate>& result) {
                                   if (result.ok())
                                       m_run->report.state.events.erase(step.uid);
                                   answered(result.outcome, result.httpStatus, result.error);
                               });
    }
    DavUpload upload{QString::fromStdString(step.uid), QUrl(QString::fromStdString(step.href)),
                     QString::fromStdString(step.etag), step.ics};
    m_client.put(run.request.calendar, upload,
                 [this, step, answered](const DavResult<DavStored>& result) {
                     if (result.ok()) {
                         m_run->record(step.uid,
                                       result.value.href.toString(QUrl::FullyEncoded).toStdString(),
                                       result.value.etag.toStdString(), step.content);
                     }
                     answered(result.outcome, result.httpStatus, result.error);
                 });
}

void CalendarSync::stepFailed(int httpStatus, const QString& error)
{
    m_run->breakOff(syncOutcomeOf(httpStatus), error);
    finish();
}

void CalendarSync::finish()
{
    std::unique_ptr<Run> run = std::move(m_run);
    SyncReport& report = run->report;
    if (run->round > 0)
        report.state.leftThere = report.leftThere;
    else if (report.ok()) {
        // Nothing listed: nothing new on either side.
        report.leftThere = report.state.leftThere;
        run->nameUnsent();
    }
    // After a write there the tag moved: the next sync lists the events once to learn it.
    report.state.tag =
        run->wroteThere || !report.ok() ? QString() : QString::fromStdString(run->tag);
    report.requests = m_client.requestsSent() - run->requestsBefore;
    run->done(report);
}

}  // namespace vorundix
