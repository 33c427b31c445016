// The list's side of a sync: identities, and the server's changes applied by identity.
#include <gtest/gtest.h>

#include <set>

#include "events/event_list.h"
#include "sync/sync_session.h"
#include "sync/sync_state.h"

using namespace vorundix;

namespace {

// Builds a row with a fixed date that is not pending; the notice argument is the field the tests
// change to make a row differ from what a sync saw.
EventRow row(const std::string& description, const std::string& uid = {},
             const std::string& notice = "0")
{
    EventRow event{"24-12-2026", notice, description, kNotPending};
    event.syncId = uid;
    return event;
}

TEST(SyncIdentities, EveryRowGetsOneOfItsOwnAndKeptOnesStay)
{
    EventList list;
    // A kept identity, a row without one, a copy sharing "uid-1" and a blank row: the copy must
    // get a new identity while the first row keeps its own, and the second call returns false
    // because every row already has one of its own.
    list.reset({row("Kept", "uid-1"), row("New"), row("Copied", "uid-1"), {}});
    EXPECT_TRUE(giveIdentities(list));
    EXPECT_EQ(list.row(0).syncId, "uid-1");
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i)
        ids.insert(list.row(i).syncId);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_FALSE(ids.count(""));
    EXPECT_TRUE(list.row(3).syncId.empty()) << "a removed row stays blank";
    EXPECT_FALSE(giveIdentities(list));
}

TEST(SyncListChanges, AppliedByIdentityWhereTheRowIsAsTheSyncSawIt)
{
    EventList list;
    EventRow pending = row("Dentist", "a");
    pending.pendingFlag = kPending;
    list.reset({pending, row("Bins", "b"), row("Club", "c"), row("Gym", "d"), row("Yoga", "i"),
                row("Swim", "k")});
    // The content each change records as seen at sync time; Club's is taken from a row with notice
    // 5, so it no longer matches the row here.
    const std::string dentistSeen = syncContent(list.row(0));
    const std::string clubSeen = syncContent(row("Club", "c", "5"));  // changed here since
    const std::vector<ListChange> changes = {
        {ListChange::Kind::Take, "a", row("Dentist at 9", "a"), dentistSeen},
        {ListChange::Kind::Remove, "b", {}, syncContent(list.row(1))},
        {ListChange::Kind::Take, "c", row("Club night", "c"), clubSeen},
        {ListChange::Kind::Remove, "d", {}, syncContent(row("Gym", "d", "3"))},
        {ListChange::Kind::Take, "e", row("Optician", "e"), {}},
        {ListChange::Kind::AddCopy, "f", row("Gym (changed on this computer)", "f"), {}},
        // rows alike to the server's events, taking their identities
        {ListChange::Kind::Take, "i", row("Yoga", "j"), syncContent(list.row(4))},
        {ListChange::Kind::Take, "k", row("Swim", "l"), syncContent(row("Swim", "k", "4"))},
    };
    // The returned identities are the changes left unapplied because the row here differs from
    // what the sync saw: Club and Swim were changed, and Gym's removal saw notice 3. Identities
    // with no row are expected to be appended, so Optician lands at index 6 and the copy at 7.
    EXPECT_EQ(applyListChanges(list, changes), (std::vector<std::string>{"c", "d", "k"}));
    EXPECT_EQ(list.row(0).description, "Dentist at 9");
    EXPECT_TRUE(list.row(0).isPending()) << "the pending mark is this computer's own";
    EXPECT_TRUE(list.row(1).isBlank());
    EXPECT_EQ(list.row(2).description, "Club");
    EXPECT_EQ(list.row(3).description, "Gym");
    // Yoga matched what the sync saw, so it takes the server's identity; Swim did not, so it keeps
    // its own.
    EXPECT_EQ(list.row(4).syncId, "j");
    EXPECT_EQ(list.row(5).syncId, "k");
    EXPECT_EQ(list.row(6).description, "Optician");
    EXPECT_EQ(list.row(6).pendingFlag, kNotPending);
    EXPECT_EQ(list.row(7).syncId, "f");
}

TEST(SyncResultText, WhyItDidNotEndThenCountsThenWhatWasLeft)
{
    SyncReport report;
    report.sent = 2;
    report.received = 1;
    report.leftThere = {QStringLiteral("Standup: it repeats a set number of times")};
    EXPECT_EQ(syncResultText(report).toStdString(),
              "2 sent, 1 received, 0 in conflict, 1 left on the server\n"
              "Left on the server: Standup: it repeats a set number of times");
    // With an outcome other than the default, the reason comes first, followed by the same counts
    // and the events left on the server.
    report.outcome = SyncReport::Outcome::Unreachable;
    report.error = QStringLiteral("Connection refused");
    EXPECT_EQ(syncResultText(report).toStdString(),
              "The sync did not end: Connection refused\n"
              "2 sent, 1 received, 0 in conflict, 1 left on the server\n"
              "Left on the server: Standup: it repeats a set number of times");
    // Broken off before it did anything: no counts of nothing.
    SyncReport atOnce;
    atOnce.outcome = SyncReport::Outcome::Refused;
    atOnce.error = QStringLiteral("the server refused the user name or password");
    EXPECT_EQ(syncResultText(atOnce).toStdString(),
              "The sync did not end: the server refused the user name or password");
}

}  // namespace
