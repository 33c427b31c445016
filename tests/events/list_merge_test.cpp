// Changes made here put on top of a file another program changed: each row found again by
// its content, a change that no longer fits told, nothing else lost.
#include <gtest/gtest.h>

#include "events/list_merge.h"

using namespace vorundix;

namespace {

using Rows = std::vector<EventRow>;

// Four distinct events. kOutside plays a row that only the other program added.
const EventRow kDentist{"05-12-2026", "3", "Dentist", "N"};
const EventRow kGym{"Monday : Weekly", "1", "Gym", "N"};
const EventRow kSwim{"Friday : Weekly", "0", "Swim", "N"};
const EventRow kOutside{"01-01-2027", "0", "from the laptop", "N"};

// Returns a copy of row with the field named by the member pointer replaced. The helpers below
// each set one field this way.
EventRow with(EventRow row, std::string EventRow::*field, std::string value)
{
    row.*field = std::move(value);
    return row;
}
EventRow pending(const EventRow& row) { return with(row, &EventRow::pendingFlag, "Y"); }
EventRow described(const EventRow& row, std::string text)
{
    return with(row, &EventRow::description, std::move(text));
}

EventRow ruled(const EventRow& row, std::string rule)
{
    return with(row, &EventRow::repeatRule, std::move(rule));
}
EventRow synced(const EventRow& row, std::string identity)
{
    return with(row, &EventRow::syncId, std::move(identity));
}

// One scenario: base holds the rows both sides started from, mine the rows as edited here, and
// theirs the file as it is now. merged is the expected result, and unapplied is how many changes
// from mine could not be placed.
struct MergeCase {
    const char* name;
    Rows base, mine, theirs;
    Rows merged;
    size_t unapplied;
};

TEST(ListMergeTest, ChangesMadeHereGoOnTopOfTheFileAsItIsNow)
{
    // A blank row in mine marks a removal. In merged it stands where the removed row now sits, so
    // the list does not get shorter.
    const EventRow blank;
    // In the twins cases, a row differs from its twin only by repeatRule, since or syncId, and
    // that field alone decides which row a change lands on. With two equal Swims blanked and three
    // in theirs, each base row claims one row of theirs, so two are blanked and the third stays. A
    // change to a row that theirs also changed, or dropped, counts as unapplied. A pending mark on
    // a dropped row is discarded without a count.
    const MergeCase cases[] = {
        {"nothing changed here: the file as it is",
         {kDentist, kGym},
         {kDentist, kGym},
         {kGym, kOutside},
         {kGym, kOutside},
         0},
        {"an addition here and one there",
         {kDentist},
         {kDentist, kSwim},
         {kDentist, kOutside},
         {kDentist, kOutside, kSwim},
         0},
        {"a removal finds its row where it moved",
         {kDentist, kGym},
         {kDentist, blank},
         {kOutside, kGym, kDentist},
         {kOutside, blank, kDentist},
         0},
        {"an edit finds its row where it moved",
         {kDentist, kGym},
         {kDentist, described(kGym, "Yoga")},
         {kOutside, kGym, kDentist},
         {kOutside, described(kGym, "Yoga"), kDentist},
         0},
        {"an answer goes to the event, not to its old number",
         {pending(kDentist), kGym},
         {kDentist, kGym},
         {kGym, pending(kDentist)},
         {kGym, kDentist},
         0},
        {"a mark set here stays on its event",
         {kDentist, kGym},
         {pending(kDentist), kGym},
         {kOutside, kDentist},
         {kOutside, pending(kDentist)},
         0},
        {"a mark kept here survives a file without it",
         {pending(kDentist)},
         {pending(kDentist)},
         {kDentist, kOutside},
         {pending(kDentist), kOutside},
         0},
        {"an edit of a row changed there is not forced",
         {kGym},
         {described(kGym, "Yoga")},
         {with(kGym, &EventRow::noticeDays, "5")},
         {with(kGym, &EventRow::noticeDays, "5")},
         1},
        {"a removal of a row removed there is told",
         {kDentist, kGym},
         {blank, kGym},
         {kGym},
         {kGym},
         1},
        {"a mark for a row removed there is dropped quietly",
         {kDentist},
         {pending(kDentist)},
         {kOutside},
         {kOutside},
         0},
        {"twins but for their rule: an edit of the one removed there is told",
         {ruled(kSwim, "FREQ=WEEKLY;INTERVAL=2"), ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3")},
         {described(ruled(kSwim, "FREQ=WEEKLY;INTERVAL=2"), "Pool"),
          ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3")},
         {ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3")},
         {ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3")},
         1},
        {"twins but for their rule: an edit finds its own where it moved",
         {ruled(kSwim, "FREQ=WEEKLY;INTERVAL=2"), ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3")},
         {ruled(kSwim, "FREQ=WEEKLY;INTERVAL=2"),
          described(ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3"), "Pool")},
         {ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3"), ruled(kSwim, "FREQ=WEEKLY;INTERVAL=2")},
         {described(ruled(kSwim, "FREQ=WEEKLY;INTERVAL=3"), "Pool"),
          ruled(kSwim, "FREQ=WEEKLY;INTERVAL=2")},
         0},
        {"twins but for their first year",
         {with(kDentist, &EventRow::since, "1980"), with(kDentist, &EventRow::since, "1990")},
         {blank, with(kDentist, &EventRow::since, "1990")},
         {with(kDentist, &EventRow::since, "1990")},
         {with(kDentist, &EventRow::since, "1990")},
         1},
        {"twins on the server: a removal goes to the one with its identity",
         {synced(kSwim, "a"), synced(kSwim, "b")},
         {blank, synced(kSwim, "b")},
         {synced(kSwim, "b"), synced(kSwim, "a")},
         {synced(kSwim, "b"), blank},
         0},
        {"equal rows pair one to one",
         {kSwim, kSwim},
         {blank, blank},
         {kSwim, kSwim, kSwim},
         {blank, blank, kSwim},
         0},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RowMerge merge = mergeRows(c.base, c.mine, c.theirs);
        EXPECT_EQ(merge.rows, c.merged);
        EXPECT_EQ(merge.unapplied.size(), c.unapplied);
    }
}

TEST(ListMergeTest, AnUnappliedChangeSaysWhatItWasAndWhatItWouldHaveBeen)
{
    // Theirs is empty, so neither the removal of Dentist nor the edit of Gym finds a row. Both are
    // unapplied, in row order, each with was taken from base and now taken from mine.
    const RowMerge merge = mergeRows({kDentist, kGym}, {EventRow{}, described(kGym, "Yoga")}, {});
    ASSERT_EQ(merge.unapplied.size(), 2u);
    EXPECT_EQ(merge.unapplied[0].was, kDentist);
    EXPECT_TRUE(merge.unapplied[0].now.isBlank());
    EXPECT_EQ(merge.unapplied[1].now.description, "Yoga");
}

TEST(ListMergeTest, EachSettingChangedHereWinsTheRestComeFromTheFile)
{
    // Settings merge field by field. checkInterval, changed only here, keeps 60000. attentionSound
    // and showMissed, changed only in the file, come from it. pendingDuration, changed nowhere,
    // stays as in base.
    const Settings base = Settings::defaults();
    Settings mine = base, theirs = base;
    mine.checkInterval = 60000;
    theirs.attentionSound = "Solfami.wav";
    theirs.showMissed = false;
    const Settings merged = mergeSettings(base, mine, theirs);
    EXPECT_EQ(merged.checkInterval, 60000u);
    EXPECT_EQ(merged.attentionSound, "Solfami.wav");
    EXPECT_FALSE(merged.showMissed);
    EXPECT_EQ(merged.pendingDuration, base.pendingDuration);
}

}  // namespace
