// Events.dat has other writers: a save goes on top of the file as it is now, and a file that
// another program has not finished writing is neither taken as the list nor saved over.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <utility>

#include "events/events_file.h"
#include "events/ini_file.h"
#include "platform/app_error.h"
#include "tests/support/named_pipe.h"
#include "tests/support/test_files.h"
#include "events/whole_file.h"

using namespace vorundix;

namespace {

QByteArray fileWith(const std::vector<EventRow>& rows, const QByteArray& settings = "")
{
    QByteArray text = "[Version]\nVersion=v3\n" + settings;
    for (const char* section : {"Dates", "Notice", "Events", "Pending"}) {
        text += QByteArray("[") + section + "]\n";
        for (size_t i = 0; i < rows.size(); ++i) {
            const EventRow& r = rows[i];
            const std::string& value = section[0] == 'D'   ? r.dateText
                                       : section[0] == 'N' ? r.noticeDays
                                       : section[0] == 'E' ? r.description
                                                           : r.pendingFlag;
            text += QByteArray::number(qulonglong(i + 1)) + "=" + QByteArray::fromStdString(value) +
                    "\n";
        }
    }
    return text + "[Check]\nCheck=" + QByteArray::number(qulonglong(rows.size())) + "\n";
}

const EventRow kDentist{"05-12-2026", "3", "Dentist", "N"};
const EventRow kGym{"Monday : Weekly", "1", "Gym", "Y"};
const EventRow kLaptop{"01-01-2027", "0", "from the laptop", "N"};

class EventsFileMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::writeFile(path(), fileWith({kDentist, kGym}));
        file.load();
        file.setUnappliedHandler([this](std::vector<UnappliedChange> c) {
            unapplied.insert(unapplied.end(), c.begin(), c.end());
        });
    }
    QString path() const { return dir.filePath("Events.dat"); }
    // Another program puts a new file in place, as a sync tool does.
    void replaceOutside(const QByteArray& content) const { writeWholeFile(path(), content); }
    std::vector<EventRow> stored() const
    {
        EventList read;
        Settings s;
        EventsFile(path(), read, s).load();
        return read.eventRows();
    }

    QTemporaryDir dir;
    EventList list;
    Settings settings;
    EventsFile file{path(), list, settings};
    std::vector<UnappliedChange> unapplied;
};

// Each of the list's changes, made while another program added an event and moved the rows.
TEST_F(EventsFileMergeTest, EveryChangeIsSavedOnTopOfAnOutsideChange)
{
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"edit", [&] { list.setDescription(0, "Dentist, Dr Who"); }},
        {"remove", [&] { list.clearRow(0); }},
        {"add", [&] { list.appendEvent("Friday : Weekly", "0", "Swim"); }},
        {"answer", [&] { list.setPendingFlag(1, kNotPending); }},
        {"settings", [&] { settings.checkInterval = 60000; }},
    };
    const std::vector<std::vector<EventRow>> expected = {
        {kLaptop, kGym, {"05-12-2026", "3", "Dentist, Dr Who", "N"}},
        {kLaptop, kGym},
        {kLaptop, kGym, kDentist, {"Friday : Weekly", "0", "Swim", "N"}},
        {kLaptop, {"Monday : Weekly", "1", "Gym", "N"}, kDentist},
        {kLaptop, kGym, kDentist},
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].first);
        test::writeFile(path(), fileWith({kDentist, kGym}));
        file.load();
        replaceOutside(
            fileWith({kLaptop, kGym, kDentist}, "[Sound]\nAttentionSound=Solfami.wav\n"));
        changes[i].second();
        file.save();
        EXPECT_EQ(stored(), expected[i]);
        EXPECT_EQ(list.eventRows().size(), std::max<size_t>(3, expected[i].size()));
        EXPECT_EQ(settings.attentionSound, "Solfami.wav");  // theirs, where not changed here
        EXPECT_EQ(settings.checkInterval, i == 4 ? 60000u : 3600000u);
    }
    EXPECT_TRUE(unapplied.empty());
}

TEST_F(EventsFileMergeTest, AChangeThatNoLongerFitsIsToldAndNotForced)
{
    replaceOutside(fileWith({{"05-12-2026", "3", "Dentist at 10", "N"}, kGym}));
    list.setDescription(0, "Dentist, Dr Who");
    file.save();
    EXPECT_EQ(stored(), (std::vector<EventRow>{{"05-12-2026", "3", "Dentist at 10", "N"}, kGym}));
    ASSERT_EQ(unapplied.size(), 1u);
    EXPECT_EQ(unapplied[0].was, kDentist);
    EXPECT_EQ(unapplied[0].now.description, "Dentist, Dr Who");
}

// Files a writer left half way, or is still writing: the count and the keys disagree.
TEST_F(EventsFileMergeTest, AFileNotWholeIsNeitherTakenNorSavedOver)
{
    const QByteArray whole = fileWith({kDentist, kGym, kLaptop});
    const QByteArray cases[] = {
        whole.left(whole.indexOf("[Check]")),             // cut before its count
        whole.left(whole.indexOf("[Notice]")),            // cut in the rows
        QByteArray(whole).replace("Check=3", "Check=2"),  // a key beyond the count
        QByteArray(whole).replace("3=01-01-2027\n", ""),  // the last date missing
        QByteArray(whole).replace("Check=3", "Check=x"),  // a count that is no number
        // whole, but not readable as events
        fileWith({kDentist}, "[Interval]\nCheckInterval=-1\n"),
        "[Check]\nfour=1\n[Dates]\n1=01-01-2027\n",
    };
    for (const QByteArray& half : cases) {
        SCOPED_TRACE(half.toStdString());
        test::writeFile(path(), fileWith({kDentist, kGym}));
        file.load();
        replaceOutside(half);
        EXPECT_EQ(file.catchUp(), EventsFile::Reading::NotWhole);
        list.appendEvent("Friday : Weekly", "0", "Swim");
        file.save();
        EXPECT_EQ(test::readFile(path()), half) << "saved over";
        EXPECT_EQ(list.scanCount(), 3) << "the list on screen stays";
        EXPECT_TRUE(file.hasUnsavedChanges());
        // the writer finishes: the change made meanwhile goes on top
        replaceOutside(whole);
        EXPECT_EQ(file.catchUp(), EventsFile::Reading::Merged);
        file.save();
        EXPECT_EQ(stored().size(), 4u);
        EXPECT_FALSE(file.hasUnsavedChanges());
    }
}

// A reader that has read nothing yet (a start, a command alone) takes no half file either:
// what it changes waits, and goes on top of the file once the writer has finished.
TEST_F(EventsFileMergeTest, AFirstLoadTakesOnlyAWholeFile)
{
    const QByteArray whole = fileWith({kDentist, kGym, kLaptop});
    const EventRow swim{"Friday : Weekly", "0", "Swim", "N"};
    const QByteArray halves[] = {
        {},                                               // truncated, nothing written yet
        whole.left(whole.indexOf("[Check]")),             // cut before its count
        whole.left(whole.indexOf("[Notice]")),            // cut in the rows
        QByteArray(whole).replace("Check=3", "Check=2"),  // a key beyond the count
    };
    for (const QByteArray& half : halves) {
        SCOPED_TRACE(half.toStdString());
        QFile writer(path());  // in place, as a slow copy writes
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        writer.write(half);
        writer.flush();
        EventList read;
        Settings readSettings;
        EventsFile reader(path(), read, readSettings);
        EXPECT_EQ(reader.load(), EventsFile::Reading::NotWhole);
        EXPECT_EQ(read.scanCount(), 0);
        read.appendEvent(swim.dateText, swim.noticeDays, swim.description);
        reader.save();
        EXPECT_EQ(test::readFile(path()), half) << "saved over";
        writer.resize(0);
        writer.write(whole);
        writer.close();
        reader.save();
        EXPECT_EQ(stored(), (std::vector<EventRow>{kDentist, kGym, kLaptop, swim}));
    }
}

// The wait of a start or a command: each look after a pause; the writer finishes meanwhile,
// or does not, and the reader says so.
TEST_F(EventsFileMergeTest, ALoadWaitsForTheWriter)
{
    const QByteArray whole = fileWith({kDentist, kGym, kLaptop});
    for (const bool finishes : {true, false}) {
        SCOPED_TRACE(finishes);
        test::writeFile(path(), whole.left(whole.size() / 2));
        int looks = 0;
        EventList read;
        Settings readSettings;
        EventsFile reader(path(), read, readSettings);
        const EventsFile::Reading reading = reader.loadWhole([&] {
            if (++looks == 2 && finishes)
                test::writeFile(path(), whole);
            return looks < 5;
        });
        EXPECT_EQ(reading, finishes ? EventsFile::Reading::Merged : EventsFile::Reading::NotWhole);
        EXPECT_EQ(read.eventRows().size(), finishes ? 3u : 0u);
        EXPECT_EQ(looks, finishes ? 2 : 5);
    }
}

// Another program puts its file in place while a save here is being made: the save is made
// again on top of that file, or waits for it to be whole.
TEST_F(EventsFileMergeTest, AFileReplacedWhileASaveIsMadeIsNotSavedOver)
{
    const QByteArray theirs = fileWith({kGym, kLaptop});  // removes the dentist, adds one
    const EventRow swim{"Friday : Weekly", "0", "Swim", "N"};
    const std::pair<const char*, std::function<void(QFile&)>> writers[] = {
        {"by rename", [&](QFile&) { replaceOutside(theirs); }},
        {"in place, half way",
         [&](QFile& inPlace) {
             ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
             inPlace.write(theirs.left(theirs.size() / 2));
             inPlace.flush();
         }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        test::writeFile(path(), fileWith({kDentist, kGym}));
        file.load();
        list.appendEvent(swim.dateText, swim.noticeDays, swim.description);
        QFile inPlace(path());
        bool written = false;
        file.setBeforeReplace([&] {
            if (!std::exchange(written, true))
                write(inPlace);
        });
        file.save();
        file.setBeforeReplace({});
        if (inPlace.isOpen()) {
            EXPECT_EQ(test::readFile(path()), theirs.left(theirs.size() / 2)) << "saved over";
            inPlace.write(theirs.mid(theirs.size() / 2));
            inPlace.close();
            file.save();
        }
        EXPECT_EQ(stored(), (std::vector<EventRow>{kGym, kLaptop, swim}));
        EXPECT_FALSE(file.hasUnsavedChanges());
    }
}

// A file that stays as it is, its count and keys disagreeing, may be one made by hand: read
// as it is, missing keys taking their defaults, and kept as the backup at the first save.
TEST_F(EventsFileMergeTest, AFileReadAsItIsIsKeptAsTheBackup)
{
    const QByteArray handMade = "[Version]\nVersion=v3\n[Dates]\n1=01-01-2027\n[Events]\n1=Nap\n";
    test::writeFile(path(), handMade);
    file.loadAsItIs();
    EXPECT_EQ(list.eventRows(), (std::vector<EventRow>{{"01-01-2027", "0", "Nap", "N"}}));
    file.save();
    EXPECT_EQ(test::readFile(file.backupPath()), handMade);
    EXPECT_EQ(stored(), (std::vector<EventRow>{{"01-01-2027", "0", "Nap", "N"}}));
}

TEST_F(EventsFileMergeTest, FilesThatAreWholeAreRead)
{
    const QByteArray cases[] = {
        "[Version]\nVersion=v3\n[Check]\nCheck=0\n[Sound]\nAttentionSound=\n",
        fileWith({kLaptop}).replace("[Pending]\n1=N\n", ""),  // a hand-made file
        "[Check]\n2=x\n[Dates]\n1=01-01-2027\n",              // the older format
    };
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.toStdString());
        file.load();
        replaceOutside(content);
        EXPECT_EQ(file.catchUp(), EventsFile::Reading::Merged);
    }
}

// After ten seconds the user is told; the save then keeps the other program's file aside.
TEST_F(EventsFileMergeTest, GivingUpKeepsTheUnreadFileAsTheBackup)
{
    const QByteArray half = "[Version]\nVersion=v3\n[Dates]\n1=01-01-2027\n";
    replaceOutside(half);
    ASSERT_EQ(file.catchUp(), EventsFile::Reading::NotWhole);
    file.giveUpWaiting();
    list.appendEvent("Friday : Weekly", "0", "Swim");
    file.save();
    EXPECT_EQ(test::readFile(file.backupPath()), half);
    EXPECT_EQ(stored().size(), 3u);
}

// The day's save found the file not whole, so the load after it takes neither a half list nor
// the reader's error: what the list holds stays until a catch-up finds the file whole.
TEST_F(EventsFileMergeTest, ALoadAfterACatchUpFoundTheFileNotWholeKeepsTheList)
{
    const QByteArray whole = fileWith({kDentist, kGym, kLaptop});
    for (const QByteArray& half : {QByteArray(), whole.left(whole.indexOf("[Notice]"))}) {
        SCOPED_TRACE(half.toStdString());
        test::writeFile(path(), fileWith({kDentist, kGym}));
        file.load();
        replaceOutside(half);
        file.save();
        EXPECT_NO_THROW(file.load());
        EXPECT_EQ(list.eventRows(), (std::vector<EventRow>{kDentist, kGym}));
        replaceOutside(whole);
        file.load();
        EXPECT_EQ(list.eventRows().size(), 3u);
    }
}

// Nothing is left unread once a later load has read the file whole: no backup at the next save.
TEST_F(EventsFileMergeTest, AGoodLoadAfterAFailedOneMakesNoBackup)
{
    const std::function<void()> failures[] = {
        [this] {
            test::writeFile(path(), "[Version]\nVersion=v2\n[Check]\n");
            EXPECT_EQ(file.load(), EventsFile::Reading::NotWhole);  // no count yet
            EXPECT_THROW(file.loadAsItIs(), AppError);
        },
        [this] { file.giveUpWaiting(); },
    };
    for (const auto& fail : failures) {
        fail();
        replaceOutside(fileWith({kDentist, kGym}));
        file.load();
        list.appendEvent("Friday : Weekly", "0", "Swim");
        file.save();
        EXPECT_FALSE(QFile::exists(file.backupPath()));
        EXPECT_EQ(stored().size(), 3u);
    }
}

// A named pipe put in the file's place cannot hold the save that follows the failed load.
TEST(EventsFileNamedPipeTest, ASaveAfterAPipeIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    test::NamedPipe pipe(path);
    EventList list;
    Settings settings;
    EventsFile file(path, list, settings);
    EXPECT_THROW(file.load(), AppError);
    list.appendEvent("Friday : Weekly", "0", "Swim");
    EXPECT_THROW(file.save(), AppError);
    EXPECT_FALSE(pipe.heldAReader());
}

TEST_F(EventsFileMergeTest, SaveIfChangedWritesOnlyWhatTheFileHasNot)
{
    const QByteArray before = test::readFile(path());
    file.saveIfChanged();
    EXPECT_EQ(test::readFile(path()), before);
    list.setPendingFlag(0, kPending);
    EXPECT_TRUE(file.hasUnsavedChanges());
    file.saveIfChanged();
    EXPECT_EQ(stored()[0].pendingFlag, "Y");
    EXPECT_FALSE(file.hasUnsavedChanges());
}

}  // namespace
