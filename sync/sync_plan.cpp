#include "sync/sync_plan.h"

#include <map>
#include <vector>

namespace vorundix {

namespace {

using Kind = SyncStep::Kind;

// A walk over events by uid, in the map's order.
template <class Event>
class Walk {
public:
    explicit Walk(const std::map<std::string, Event>& events)
        : m_at(events.begin()), m_end(events.end())
    {
    }
    const std::string* nextUid() const { return m_at == m_end ? nullptr : &m_at->first; }
    // The event with `uid` when it is the next one, and the walk moves past it.
    const Event* take(const std::string& uid)
    {
        if (m_at == m_end || m_at->first != uid)
            return nullptr;
        return &(m_at++)->second;
    }

private:
    typename std::map<std::string, Event>::const_iterator m_at, m_end;
};

class Planner {
public:
    SyncPlan plan;

    // Ends the plan once every uid has been decided.
    SyncPlan finish()
    {
        pairNew();
        return std::move(plan);
    }

    void decide(const std::string& uid, const LocalEvent* here, const RemoteEvent* there,
                const SyncedEvent* was)
    {
        if (there && !there->holdable)
            return leaveThere(*there);  // never taken here, never removed there
        if (!was)
            return firstMeeting(here, there);
        if (!here && !there)
            return forget(uid);
        const bool changedHere = !here || here->content != was->content;
        // Another client may save an event again with nothing a row holds changed: a new tag,
        // the same content. That is no change, but the new tag is the one to send against.
        const bool retagged = there && there->etag != was->etag && there->content == was->content;
        const bool changedThere = !there || (there->etag != was->etag && !retagged);
        if (changedHere && changedThere)
            return bothChanged(uid, here, there);
        if (changedHere && here)
            return send(uid, there->href, there->etag, here->content);
        if (changedHere)
            return step(Kind::DeleteThere, uid, there->href, there->etag, {}, plan.sent);
        if (changedThere && there)
            return take(*there);
        if (changedThere)
            return step(Kind::RemoveHere, uid, was->href, {}, {}, plan.received);
        if (retagged)
            adopt(*there);
    }

private:
    void step(Kind kind, const std::string& uid, const std::string& href, const std::string& etag,
              const std::string& content, int& counter)
    {
        plan.steps.push_back({kind, uid, href, etag, content});
        ++counter;
    }
    void send(const std::string& uid, const std::string& href, const std::string& etag,
              const std::string& content)
    {
        step(Kind::Send, uid, href, etag, content, plan.sent);
    }
    void take(const RemoteEvent& there)
    {
        step(Kind::TakeHere, there.uid, there.href, there.etag, there.content, plan.received);
    }
    void leaveThere(const RemoteEvent& there)
    {
        step(Kind::LeaveThere, there.uid, there.href, there.etag, {}, plan.leftThere);
    }
    void forget(const std::string& uid)
    {
        int none = 0;
        step(Kind::Forget, uid, {}, {}, {}, none);
    }
    void adopt(const RemoteEvent& there)
    {
        int none = 0;
        step(Kind::Adopt, there.uid, there.href, there.etag, there.content, none);
    }
    // The server's version wins; this computer's is kept beside it and counted once.
    void conflict(const LocalEvent& here, const RemoteEvent& there)
    {
        int none = 0;
        step(Kind::TakeHere, there.uid, there.href, there.etag, there.content, none);
        step(Kind::KeepOwnCopy, here.uid, {}, {}, here.content, plan.conflicts);
    }

    // Neither side was seen at the last sync: new on one side, or on both (state lost).
    void firstMeeting(const LocalEvent* here, const RemoteEvent* there)
    {
        if (here && there)
            return here->content == there->content ? adopt(*there) : conflict(*here, *there);
        if (here)
            return m_newHere.push_back(here);
        if (there)
            m_newThere.emplace(there->content, there);
    }

    // What is new on one side is sent or taken, unless the other side has one alike, new too.
    void pairNew()
    {
        for (const LocalEvent* here : m_newHere) {
            const auto alike = m_newThere.find(here->content);
            if (alike == m_newThere.end()) {
                send(here->uid, {}, {}, here->content);
                continue;
            }
            const RemoteEvent& there = *alike->second;
            plan.steps.push_back(
                {Kind::Pair, there.uid, there.href, there.etag, there.content, here->uid});
            m_newThere.erase(alike);
        }
        for (const auto& [content, there] : m_newThere)
            take(*there);
    }

    // A change wins over a removal.
    void bothChanged(const std::string& uid, const LocalEvent* here, const RemoteEvent* there)
    {
        if (here && there)
            return here->content == there->content ? adopt(*there) : conflict(*here, *there);
        if (there)
            return take(*there);
        if (here)
            send(uid, {}, {}, here->content);  // gone there: made anew
    }

    std::vector<const LocalEvent*> m_newHere;
    std::multimap<std::string, const RemoteEvent*> m_newThere;  // by content
};

}  // namespace

SyncPlan planSync(const std::map<std::string, LocalEvent>& local,
                  const std::map<std::string, RemoteEvent>& remote,
                  const std::map<std::string, SyncedEvent>& synced)
{
    // All three are sorted by uid: walked side by side, each uid is met once, in that order,
    // without a lookup (a list of thousands).
    Walk here(local);
    Walk there(remote);
    Walk was(synced);
    Planner planner;
    for (;;) {
        const std::string* uid = nullptr;
        for (const std::string* next : {here.nextUid(), there.nextUid(), was.nextUid()}) {
            if (next && (!uid || *next < *uid))
                uid = next;
        }
        if (!uid)
            break;
        planner.decide(*uid, here.take(*uid), there.take(*uid), was.take(*uid));
    }
    return planner.finish();
}

}  // namespace vorundix
