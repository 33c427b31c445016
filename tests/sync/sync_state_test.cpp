// What a sync compares and what it remembers between syncs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sync/sync_state.h"
#include "tests/support/test_files.h"

using namespace vorundix;

namespace {

TEST(SyncContentTest, AlikeAcrossSeparatorsAndMarksApartByWhatTheEventIs)
{
    // syncContent is expected to ignore the date separator, the pending flag and the identity, so
    // these two rows compare alike.
    const EventRow slashes{"08/03/2026", "2", "Dentist", "N"};
    EventRow dashes{"08-03-2026", "2", "Dentist", "Y"};
    dashes.syncId = "uid-1";
    EXPECT_EQ(syncContent(slashes), syncContent(dashes));  // separator, pending, identity
    EXPECT_EQ(syncContent(EventRow{"08.xx.xx : Monthly", "0", "Rent", "N"}),
              syncContent(EventRow{"08/xx/xx : Monthly", "0", "Rent", "N"}));

    // a rule is compared, not the day its date text was made on
    const EventRow club{"08/xx/xx : Monthly", "0", "Club", "N",
                        "FREQ=MONTHLY;BYDAY=2TU;DTSTART=20261208"};
    EventRow later = club;
    later.dateText = "12/xx/xx : Monthly";
    EXPECT_EQ(syncContent(club), syncContent(later));

    // Each entry changes one field of a copy through a pointer to member, and every such change
    // must make the content differ.
    const std::pair<std::string EventRow::*, const char*> changes[] = {
        {&EventRow::noticeDays, "3"},
        {&EventRow::description, "Dentist at 9"},
        {&EventRow::dateText, "09/03/2026"},
        {&EventRow::since, "2001"},
        {&EventRow::repeatRule, "FREQ=WEEKLY;BYDAY=SU;DTSTART=20260308"}};
    for (const auto& [field, value] : changes) {
        EventRow other = slashes;
        other.*field = value;
        EXPECT_NE(syncContent(other), syncContent(slashes)) << value;
    }
}

TEST(SyncStateTest, KeptWholeAndAMissingOrDamagedFileIsNoSyncYet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sync-state.json");
    // A missing file reads as an empty state, the same as never having synced.
    EXPECT_EQ(readSyncState(path), SyncState{});

    SyncState state{"https://example.org/cal/",
                    "\"tag-7\"",
                    {},
                    {"Standup: it repeats a set number of times"},
                    {}};
    // Quotes, a weak tag and a non-ASCII description must all come back unchanged.
    state.events["uid-1"] = {"uid-1", "/cal/uid-1.ics", "\"e1\"", "08/03/2026\n2\nDentist\n\n"};
    state.events["uid-2"] = {"uid-2", "/cal/b.ics", "W/\"e2\"", "RULE FREQ=WEEKLY\n0\nÄpfel\n\n"};
    state.unsent["uid-3"] = "31/02/xx : Yearly\n0\nBroken\n\n";
    writeSyncState(path, state);
    EXPECT_EQ(readSyncState(path), state);

    // Truncated JSON reads as an empty state rather than a partial one.
    test::writeFile(path, "{\"calendar\": \"https://exa");  // cut off
    EXPECT_EQ(readSyncState(path), SyncState{});

    // The folder of a list never saved yet is made.
    const QString unmade = dir.filePath("data/vorundix/sync-state.json");
    writeSyncState(unmade, state);
    EXPECT_EQ(readSyncState(unmade), state);
}

}  // namespace
