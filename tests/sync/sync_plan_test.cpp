// The three-way merge of the list with a server's calendar, each case from one event's history.
#include <gtest/gtest.h>

#include <tuple>

#include "sync/sync_plan.h"

using namespace vorundix;

namespace {

using Kind = SyncStep::Kind;

// One event on each side, as `old` stood at the last sync.
struct History {
    std::optional<std::string> here, there;  // content; none: absent
    std::string thereEtag = "e1";
    std::optional<std::string> synced = "old";
    bool holdable = true;
};

struct Expected {
    std::vector<Kind> kinds;
    std::vector<std::string> contents;
    int sent = 0, received = 0, conflicts = 0, leftThere = 0;
};

struct PlanCase {
    const char* name;
    History history;
    Expected expected;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class SyncPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(SyncPlanTest, EachSideChangeGoesWhereItBelongs)
{
    const History& h = GetParam().history;
    const Expected& e = GetParam().expected;
    std::map<std::string, LocalEvent> local;
    std::map<std::string, RemoteEvent> remote;
    std::map<std::string, SyncedEvent> synced;
    if (h.here)
        local["u"] = {"u", *h.here};
    if (h.there)
        remote["u"] = {"u", "/cal/u.ics", h.thereEtag, *h.there, h.holdable};
    if (h.synced)
        synced["u"] = {"u", "/cal/u.ics", "e0", *h.synced};
    const SyncPlan plan = planSync(local, remote, synced);

    std::vector<Kind> kinds;
    std::vector<std::string> contents;
    for (const SyncStep& step : plan.steps) {
        kinds.push_back(step.kind);
        contents.push_back(step.content);
        EXPECT_EQ(step.uid, "u");
    }
    EXPECT_EQ(kinds, e.kinds);
    EXPECT_EQ(contents, e.contents);
    EXPECT_EQ(plan.sent, e.sent);
    EXPECT_EQ(plan.received, e.received);
    EXPECT_EQ(plan.conflicts, e.conflicts);
    EXPECT_EQ(plan.leftThere, e.leftThere);
}

// The etag "e0" is the last sync's; "e1" means changed there since.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Histories, SyncPlanTest,
    ::testing::Values(
        PlanCase{"Unchanged", {"old", "old", "e0"}, {}},
        PlanCase{"NewHere", {"a", {}, "", {}}, {{Kind::Send}, {"a"}, 1}},
        PlanCase{"NewThere", {{}, "b", "e1", {}}, {{Kind::TakeHere}, {"b"}, 0, 1}},
        PlanCase{"NewThereNotHoldable", {{}, "b", "e1", {}, false},
                 {{Kind::LeaveThere}, {""}, 0, 0, 0, 1}},
        PlanCase{"ChangedHere", {"a", "old", "e0"}, {{Kind::Send}, {"a"}, 1}},
        PlanCase{"RemovedHere", {{}, "old", "e0"}, {{Kind::DeleteThere}, {""}, 1}},
        PlanCase{"ChangedThere", {"old", "b"}, {{Kind::TakeHere}, {"b"}, 0, 1}},
        PlanCase{"RemovedThere", {"old", {}}, {{Kind::RemoveHere}, {""}, 0, 1}},
        PlanCase{"ChangedBothAlike", {"c", "c"}, {{Kind::Adopt}, {"c"}}},
        PlanCase{"ChangedBothApart", {"a", "b"},
                 {{Kind::TakeHere, Kind::KeepOwnCopy}, {"b", "a"}, 0, 0, 1}},
        PlanCase{"RemovedHereChangedThere", {{}, "b"}, {{Kind::TakeHere}, {"b"}, 0, 1}},
        PlanCase{"ChangedHereRemovedThere", {"a", {}}, {{Kind::Send}, {"a"}, 1}},
        PlanCase{"RemovedOnBoth", {{}, {}}, {{Kind::Forget}, {""}}},
        PlanCase{"SavedAgainThereUnchanged", {"old", "old", "e1"}, {{Kind::Adopt}, {"old"}}},
        PlanCase{"ChangedHereSavedAgainThere", {"a", "old", "e1"}, {{Kind::Send}, {"a"}, 1}},
        PlanCase{"MetWithoutStateAlike", {"c", "c", "e1", {}}, {{Kind::Adopt}, {"c"}}},
        PlanCase{"MetWithoutStateApart", {"a", "b", "e1", {}},
                 {{Kind::TakeHere, Kind::KeepOwnCopy}, {"b", "a"}, 0, 0, 1}},
        // changed there into what no row can hold: left there, the row here as it is
        PlanCase{"ChangedThereBeyondARow", {"a", "b", "e1", "old", false},
                 {{Kind::LeaveThere}, {""}, 0, 0, 0, 1}}));
// clang-format on

// The same list set up on a second computer: its rows have identities of their own, and those
// alike to events new there are paired once each; the rest is sent or taken.
TEST(SyncPlanTest, NewOnBothSidesAndAlikeArePairedOnce)
{
    const SyncPlan plan = planSync(
        {{"x", {"x", "c"}}, {"y", {"y", "d"}}, {"z", {"z", "c"}}},
        {{"p", {"p", "/cal/p.ics", "e1", "c"}}, {"q", {"q", "/cal/q.ics", "e1", "e"}}}, {});
    std::vector<std::tuple<Kind, std::string, std::string>> steps;
    for (const SyncStep& step : plan.steps)
        steps.emplace_back(step.kind, step.uid, step.hereUid);
    EXPECT_EQ(steps,
              (std::vector<std::tuple<Kind, std::string, std::string>>{{Kind::Pair, "p", "x"},
                                                                       {Kind::Send, "y", ""},
                                                                       {Kind::Send, "z", ""},
                                                                       {Kind::TakeHere, "q", ""}}));
    EXPECT_EQ(plan.steps[0].href, "/cal/p.ics");
    EXPECT_EQ(plan.steps[0].etag, "e1");
    EXPECT_EQ(plan.sent, 2);
    EXPECT_EQ(plan.received, 1);
    EXPECT_EQ(plan.conflicts, 0);
}

TEST(SyncPlanTest, SendsKeepTheLastSyncsAddressAndTag)
{
    const SyncPlan plan = planSync({{"u", {"u", "new"}}}, {{"u", {"u", "/cal/x.ics", "e0", "old"}}},
                                   {{"u", {"u", "/cal/x.ics", "e0", "old"}}});
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].href, "/cal/x.ics");
    EXPECT_EQ(plan.steps[0].etag, "e0");  // If-Match: a change there meanwhile fails it
    const SyncPlan fresh = planSync({{"v", {"v", "new"}}}, {}, {});
    EXPECT_EQ(fresh.steps[0].etag, "");  // If-None-Match: *
    // Saved again there with nothing a row holds changed: sent against the server's new tag.
    const SyncPlan retagged =
        planSync({{"u", {"u", "new"}}}, {{"u", {"u", "/cal/x.ics", "e1", "old"}}},
                 {{"u", {"u", "/cal/x.ics", "e0", "old"}}});
    ASSERT_EQ(retagged.steps.size(), 1u);
    EXPECT_EQ(retagged.steps[0].etag, "e1");
}

}  // namespace
