#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorundix {

// Three-way merge of the list with a calendar on a server: what each side changed since the last
// sync, and what to do about it. Nothing here talks to a server or touches the file; the caller
// carries the steps out and records the new state.

// `content` is an event in one comparable form on both sides (the row's fields as the list would
// hold them), so that what the server sends back unchanged compares equal to the row.

// A row of the list as it is now: its identity and its content.
struct LocalEvent {
    std::string uid;
    std::string content;
};

// A resource on the server as it is now. `holdable` is false for what a row cannot hold (several
// weekdays, COUNT, a daily rule, a to-do): such a resource is left as it is.
struct RemoteEvent {
    std::string uid;
    std::string href;
    std::string etag;
    std::string content;
    bool holdable = true;
};

// What both sides held at the end of the last sync.
struct SyncedEvent {
    std::string uid;
    std::string href;
    std::string etag;
    std::string content;

    bool operator==(const SyncedEvent&) const = default;
};

struct SyncStep {
    enum class Kind {
        Send,         // PUT `content` to `href`, If-Match `etag` (If-None-Match: * when empty)
        DeleteThere,  // DELETE `href`, If-Match `etag`
        TakeHere,     // the row `uid` becomes (or is added as) the server's `content`
        RemoveHere,   // the row `uid` is removed
        KeepOwnCopy,  // conflict: the server's version is taken (a TakeHere precedes it) and
                      // this computer's `content` is kept as a new row under a new identity
        Adopt,        // both sides already hold the same: only the state is recorded
        LeaveThere,   // a server event the list cannot hold; named in the result
        Forget,       // gone from both sides: only the state lets it go
        Pair,         // the row `hereUid` and the server's `uid`, new on both sides, are alike:
                      // the row takes the server's identity, and nothing is sent or taken
    };
    Kind kind;
    std::string uid;
    std::string href;
    std::string etag;
    std::string content;
    std::string hereUid = {};
};

struct SyncPlan {
    std::vector<SyncStep> steps;
    int sent = 0, received = 0, conflicts = 0, leftThere = 0;
};

// `local` and `remote` by uid; `synced` as recorded after the last sync, by uid. Events new on
// both sides under other identities (the same list set up on two computers) are paired by
// content, so that they are kept once.
SyncPlan planSync(const std::map<std::string, LocalEvent>& local,
                  const std::map<std::string, RemoteEvent>& remote,
                  const std::map<std::string, SyncedEvent>& synced);

}  // namespace vorundix
