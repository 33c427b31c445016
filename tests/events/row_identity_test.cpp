// Identities a calendar server knows rows by, kept across saves and across copies that do not
// know them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "events/event_list.h"
#include "events/events_file.h"
#include "events/ini_file.h"
#include "events/row_identity.h"
#include "events/list_merge.h"
#include "tests/support/older_copy.h"

using namespace vorundix;

namespace {

class RowIdentityTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("Events.dat"); }
    std::vector<EventRow> load()
    {
        EventList list;
        Settings settings;
        EventsFile(path(), list, settings).load();
        return list.eventRows();
    }
    void save(std::vector<EventRow> rows)
    {
        EventList list;
        Settings settings;
        EventsFile file(path(), list, settings);
        file.load();
        list.reset(std::move(rows));
        file.save();
    }
    static EventRow row(const char* description, const char* id)
    {
        EventRow r{"25/12/xx : Yearly", "3", description, "N"};
        r.syncId = id;
        return r;
    }
    QTemporaryDir dir;
};

TEST_F(RowIdentityTest, KeptWithTheirRowsThroughSavesAndEdits)
{
    save({row("Christmas", "uid-1"), row("Boxing", ""), row("Christmas", "uid-3")});
    EXPECT_EQ(IniFile::load(path()).readString(section::kSync, "1", ""),
              "uid-1 " + rowFingerprint(row("Christmas", "")));
    std::vector<EventRow> rows = load();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].syncId, "uid-1");
    EXPECT_EQ(rows[1].syncId, "");
    EXPECT_EQ(rows[2].syncId, "uid-3");  // alike rows keep their own, in order

    rows[0].description = "Christmas Day";  // an edit here keeps the identity
    save(rows);
    EXPECT_EQ(load()[0].syncId, "uid-1");
}

TEST_F(RowIdentityTest, AnOlderCopysRenumberingAndEditsAreFollowedByContent)
{
    save({row("Gone", "uid-1"), row("Kept", "uid-2"), row("Edited", "uid-3"),
          row("Moved", "uid-4")});
    // the first removed, the third edited, by a copy that does not know identities
    test::saveAsAnOlderCopy(path(),
                            {row("Kept", ""), row("Edited elsewhere", ""), row("Moved", "")});
    const std::vector<EventRow> rows = load();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].syncId, "uid-2");
    EXPECT_EQ(rows[1].syncId, "");  // changed where its identity could not follow: a new event
    EXPECT_EQ(rows[2].syncId, "uid-4");
    // the next save keeps only what belongs to a row
    save(rows);
    const IniFile ini = IniFile::load(path());
    EXPECT_EQ(ini.numberedValues(section::kSync, 100).size(), 2u);
}

TEST_F(RowIdentityTest, AnIdentityGivenHereSurvivesAMergeWithAnotherWriter)
{
    const EventRow plain{"25/12/xx : Yearly", "3", "Christmas", "N"};
    EventRow identified = plain;
    identified.syncId = "uid-9";
    const EventRow other{"Friday : Weekly", "0", "Gym", "N"};
    const RowMerge merge = mergeRows({plain}, {identified}, {other, plain});
    ASSERT_EQ(merge.rows.size(), 2u);
    EXPECT_EQ(merge.rows[1].syncId, "uid-9");
    EXPECT_TRUE(merge.unapplied.empty());
}

}  // namespace
