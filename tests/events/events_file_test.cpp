/*
 * Tests how EventsFile reads an INI-style Events.dat into an EventList and Settings and writes
 * them back. The cases cover first-run defaults, the current and older formats, renumbering on
 * save, backups after failed loads, leftover temporary files, permissions and links, refused
 * writes, text encodings and memory use. Each fixture test gets a fresh QTemporaryDir, and the
 * fixture's EventsFile is bound to the fixture's list and settings, so a load fills those same
 * objects and a save writes from them. Cases that drop privileges, cap file sizes or measure
 * memory run through test::runInChild, which keeps those limits out of the test runner's own
 * process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "events/events_file.h"
#include "events/ini_file.h"
#include "platform/app_error.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "events/whole_file.h"

using namespace vorundix;

namespace {

class EventsFileTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath("Events.dat"); }
    void writeEvents(const QByteArray& content) const { test::writeFile(path(), content); }
    // Reads the file from disk through IniFile, apart from the fixture's list, so assertions see
    // exactly what a save wrote.
    IniFile stored() const { return IniFile::load(path()); }

    // Copies the first scanCount rows, then checks that the last row (rowCount - 1) is blank. For
    // example, a loaded two-event file gives scanCount 2 and rowCount 3. The EXPECT records a
    // failure but still returns the rows.
    std::vector<EventRow> events() const
    {
        std::vector<EventRow> rows;
        for (int r = 0; r < list.scanCount(); ++r)
            rows.push_back(list.row(r));
        EXPECT_TRUE(list.row(list.rowCount() - 1).isBlank()) << "trailing blank row";
        return rows;
    }

    // Expects `action` to fail with exactly `message`.
    template <class Action>
    void expectError(Action action, const std::string& message)
    {
        // Passes only when the action throws AppError with exactly that text. A normal return is a
        // failure, and any other exception type leaves the test.
        try {
            action();
            ADD_FAILURE() << "no error, expected: " << message;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }

    QTemporaryDir dir;
    EventList list;
    Settings settings;
    // Declared after dir, list and settings, so those members exist when path() and the
    // constructor use them.
    EventsFile file{path(), list, settings};
};

// A well-formed current file: Version v3, a Check count equal to its rows, four row sections keyed
// from 1, and three settings sections. Loads that must not rewrite the file are compared byte for
// byte with it.
const QByteArray kCurrentFile =
    "[Version]\nVersion=v3\n[Check]\nCheck=2\n"
    "[Dates]\n1=05-12-2026\n2=Monday : Weekly\n"
    "[Notice]\n1=3\n2=1\n"
    "[Events]\n1=Dentist\n2=Gym\n"
    "[Pending]\n1=N\n2=Y\n"
    "[Sound]\nAttentionSound=Solfami.wav\n"
    "[Interval]\nCheckInterval=600000\n"
    "[Duration]\nPendingDuration=2\n";

// A first run must not store a program that checks at every 30-second tick.
TEST_F(EventsFileTest, NoFileStartsWithTheSettingsOfAConvertedFileAndWritesNothing)
{
    // With no file on disk, the load gives an empty list and the settings checked below, and it
    // must not create the file.
    file.load();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(settings.attentionSound, "AttentionM.wav");
    EXPECT_EQ(settings.checkInterval, 3600000u);
    EXPECT_EQ(settings.pendingDuration, 4u);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(EventsFileTest, LoadsCurrentFormatWithoutWritingIt)
{
    writeEvents(kCurrentFile);
    // Taking the modification time before the load lets an unchanged time show the load did not
    // rewrite the file, on top of the byte comparison.
    const QDateTime before = QFileInfo(path()).lastModified();
    file.load();
    EXPECT_EQ(events(), (std::vector<EventRow>{{"05-12-2026", "3", "Dentist", "N"},
                                               {"Monday : Weekly", "1", "Gym", "Y"}}));
    EXPECT_EQ(settings.attentionSound, "Solfami.wav");
    EXPECT_EQ(settings.checkInterval, 600000u);
    EXPECT_EQ(settings.pendingDuration, 2u);
    EXPECT_EQ(test::readFile(path()), kCurrentFile);
    EXPECT_EQ(QFileInfo(path()).lastModified(), before);
}

TEST_F(EventsFileTest, MissingKeysTakeTheirDefaultsAndEmptyValuesStayEmpty)
{
    // Uses loadAsItIs because there is no Check count. The expectations show that a hexadecimal
    // interval and a non-numeric duration read as their defaults, while a missing Sound section
    // reads as empty rather than as a first run's sound.
    writeEvents(
        "[version]\nversion=v3\n[Dates]\n1=01-01-2027\n2=\n[Notice]\n2=\n"
        "[Interval]\nCheckInterval=0x36EE80\n[Duration]\nPendingDuration=often\n");
    file.loadAsItIs();  // no Check key: one event
    EXPECT_EQ(events(), (std::vector<EventRow>{{"01-01-2027", "0", "", "N"}}));
    EXPECT_EQ(settings.checkInterval, 3600000u);
    EXPECT_EQ(settings.pendingDuration, 4u);
    EXPECT_EQ(settings.attentionSound, "");
}

TEST_F(EventsFileTest, CheckZeroMeansNoEventsButSettingsAreRead)
{
    // Check=0 gives no rows even though a Dates key exists, yet the Sound section is still read
    // and the missing Interval takes its default.
    writeEvents(
        "[Version]\nVersion=v3\n[Check]\nCheck=0\n[Dates]\n1=01-01-2027\n"
        "[Sound]\nAttentionSound=a.wav\n");
    file.loadAsItIs();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(settings.attentionSound, "a.wav");
    EXPECT_EQ(settings.checkInterval, 3600000u);
}

TEST_F(EventsFileTest, LoadReplacesTheWholeList)
{
    // One added row and one cleared row sit in the list before the load, so the counts show the
    // load discards both: 2 file rows plus the trailing blank row, 3 in all.
    list.appendEvent("01-01-2027", "1", "unsaved");
    list.appendEvent("02-01-2027", "1", "removed");
    list.clearRow(1);
    writeEvents(kCurrentFile);
    file.load();
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(list.rowCount(), 3);
}

TEST_F(EventsFileTest, SaveRenumbersAndSkipsBlankAndSlashRows)
{
    // Row 1 is cleared and row 2's date starts with //, so only rows 0 and 3 are stored,
    // renumbered as keys 1 and 2. Row 3's empty notice is written empty; its empty pending flag is
    // written as N.
    list.appendEvent("01-01-2027", "1", "first");
    list.appendEvent("02-01-2027", "2", "gone");
    list.appendEvent("//", "0", "never stored");
    list.appendEvent("03-01-2027", "", "third");
    list.clearRow(1);
    list.setCell(EventColumn::NoticeDays, 3, "");
    list.setPendingFlag(3, "");
    // The braced values fill interval, sound and duration in that order, as the checks against the
    // Interval, Sound and Duration sections show.
    settings = {7200000, "AttentionF.wav", 3};
    file.save();

    const IniFile ini = stored();
    EXPECT_EQ(ini.readString("Version", "Version", ""), "v3");
    EXPECT_EQ(ini.readString("Check", "Check", ""), "2");
    EXPECT_EQ(ini.keys("Dates"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ini.readString("Dates", "2", ""), "03-01-2027");
    EXPECT_EQ(ini.readString("Notice", "2", "missing"), "");  // written as it was
    EXPECT_EQ(ini.readString("Pending", "2", ""), "N");
    EXPECT_EQ(ini.readString("Sound", "AttentionSound", ""), "AttentionF.wav");
    EXPECT_EQ(ini.readString("Interval", "CheckInterval", ""), "7200000");
    EXPECT_EQ(ini.readString("Duration", "PendingDuration", ""), "3");
    // the list keeps its blank row until the next load, and the empty flag became "N"
    EXPECT_TRUE(list.row(1).isBlank());
    EXPECT_EQ(list.row(3).pendingFlag, "N");
}

TEST_F(EventsFileTest, SaveWithNoEventsWritesCheckZeroAndKeepsForeignSections)
{
    // The save runs without a load, so this file's Dates key and Check=1 are dropped. The expected
    // bytes keep Colours first, write the default-constructed settings as empty and zero, then
    // append Version and a zero Check.
    writeEvents("[Colours]\nBack=1\n[Dates]\n1=01-01-2027\n[Check]\nCheck=1\n");
    file.save();
    EXPECT_EQ(test::readFile(path()),
              "[Colours]\nBack=1\n[Sound]\nAttentionSound=\n[Interval]\nCheckInterval=0\n"
              "[Duration]\nPendingDuration=0\n[Version]\nVersion=v3\n[Check]\nCheck=0\n");
}

TEST_F(EventsFileTest, UnusualValuesSurviveARoundTrip)
{
    // Each value holds something a naive INI writer could break: =, brackets, quotes, backslash,
    // tab, non-ASCII text, 2047 characters, a lowercase flag, a hex-looking notice, or a
    // section-like description.
    const std::vector<EventRow> unusual = {
        {"05-12-2026", "364", "a=b; [not a section] \"quoted\" 100% \\ tab\there", "Y"},
        {"Sunday : Weekly", "6", "Ünïcödé — 日本語 €", "N"},
        {"25-12-xx : Yearly", "0", std::string(2047, 'x'), "y"},
        {"05-xx-xx : Monthly", "0", "", "N"},
        {"01/02/2030", "0x0A", "[Version]", "N"}};
    list.reset(unusual);
    settings = {0xFFFFFFFFu, "/home/u/My Sounds/bell (1).wav", 0};
    file.save();

    EventList reloaded;
    Settings reloadedSettings;
    EventsFile(path(), reloaded, reloadedSettings).load();
    ASSERT_EQ(reloaded.scanCount(), int(unusual.size()));
    for (int r = 0; r < reloaded.scanCount(); ++r)
        EXPECT_EQ(reloaded.row(r), unusual[size_t(r)]) << r;
    EXPECT_EQ(reloadedSettings.attentionSound, "/home/u/My Sounds/bell (1).wav");
    // 4294967295 is beyond the file's integers and reads as the default
    EXPECT_EQ(reloadedSettings.checkInterval, 3600000u);
}

TEST_F(EventsFileTest, NegativeSettingStopsTheLoadWithRangeCheckError)
{
    // The load stops at the negative interval. Rows and sound read earlier stay in place, so the
    // sound is read before the interval and the duration after it.
    writeEvents(
        "[Version]\nVersion=v3\n[Check]\nCheck=1\n[Dates]\n1=01-01-2027\n"
        "[Sound]\nAttentionSound=s.wav\n[Interval]\nCheckInterval=-1\n"
        "[Duration]\nPendingDuration=2\n");
    expectError([&] { file.loadAsItIs(); }, "Range check error");
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(settings.attentionSound, "s.wav");
    EXPECT_EQ(settings.checkInterval, 3600000u);  // not read: a first run's
    EXPECT_EQ(settings.pendingDuration, 4u);      // never reached
}

// A file that cannot be read as events leaves a first run's settings, so the save after it
// stores a working interval, duration and sound.
TEST_F(EventsFileTest, FailedLoadFallsBackToFirstRunSettings)
{
    // Three files with no usable events content. Settings are cleared first, so equality with
    // Settings::defaults() shows the failed load itself set them before the save below stores
    // them.
    for (const char* content : {"", "junk\x01\x02 no sections", "[Other]\nkey=value\n"}) {
        SCOPED_TRACE(content);
        settings = {};
        writeEvents(content);
        EXPECT_ANY_THROW(file.loadAsItIs());
        EXPECT_EQ(settings, Settings::defaults());
        file.save();
        const IniFile saved = IniFile::load(file.path());
        EXPECT_EQ(saved.readString("Interval", "CheckInterval", ""), "3600000");
        EXPECT_EQ(saved.readString("Duration", "PendingDuration", ""), "4");
        EXPECT_EQ(saved.readString("Sound", "AttentionSound", ""), "AttentionM.wav");
    }
}

TEST_F(EventsFileTest, ConvertsAnOlderFileAtOnce)
{
    // With no Version, this is read as the older format, whose Check key name gives the count: key
    // 4 yields three rows, and Dates 4 is dropped. A missing Notice reads as 0 and a missing
    // Pending as Y. The load rewrites the file at once as v3 with Check=3, keeping the Other
    // section.
    writeEvents(
        "[Check]\n4=whatever\n[Dates]\n1=01-01-2027\n2=Friday : Weekly\n3=05-xx-xx : "
        "Monthly\n4=ignored\n[Notice]\n1=2\n[Events]\n1=a\n2=b\n3=c\n[Pending]\n2=N\n"
        "[Other]\nkeep=me\n");
    file.load();
    EXPECT_EQ(events(), (std::vector<EventRow>{{"01-01-2027", "2", "a", "Y"},
                                               {"Friday : Weekly", "0", "b", "N"},
                                               {"05-xx-xx : Monthly", "0", "c", "Y"}}));
    EXPECT_EQ(settings.attentionSound, "AttentionM.wav");
    EXPECT_EQ(settings.checkInterval, 3600000u);
    EXPECT_EQ(settings.pendingDuration, 4u);

    const IniFile ini = stored();
    EXPECT_EQ(ini.readString("Version", "Version", ""), "v3");
    EXPECT_EQ(ini.readString("Check", "Check", ""), "3");
    EXPECT_EQ(ini.keys("Check"), (std::vector<std::string>{"Check"}));
    EXPECT_EQ(ini.readString("Pending", "3", ""), "Y");
    EXPECT_EQ(ini.readString("Sound", "AttentionSound", ""), "AttentionM.wav");
    EXPECT_EQ(ini.readString("Interval", "CheckInterval", ""), "3600000");
    EXPECT_EQ(ini.readString("Duration", "PendingDuration", ""), "4");
    EXPECT_EQ(ini.readString("Other", "keep", ""), "me");
    EXPECT_FALSE(ini.value("Dates", "4").has_value());
}

TEST_F(EventsFileTest, VersionIsComparedWithCase)
{
    // V3 with a capital is not the current version, so the older-format path runs. Check key 2
    // gives one row, pending defaults to Y, and the file is rewritten with v3.
    writeEvents("[Version]\nVersion=V3\n[Check]\n2=\n[Dates]\n1=01-01-2027\n");
    file.load();
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].pendingFlag, "Y");  // the older format's default
    EXPECT_EQ(stored().readString("Version", "Version", ""), "v3");
}

TEST_F(EventsFileTest, FailedConversionChangesNothing)
{
    // Each case fails during conversion with the given message; the file must stay byte for byte
    // as it was, and the list empty.
    const std::pair<QByteArray, std::string> cases[] = {
        {"[Version]\nVersion=v2\n[Check]\n[Dates]\n1=01-01-2027\n", "List index out of bounds (0)"},
        {"[Check]\nfour=1\n[Dates]\n1=01-01-2027\n", "'four' is not a valid integer value"}};
    for (const auto& [content, message] : cases) {
        writeEvents(content);
        expectError([&] { file.loadAsItIs(); }, message);
        EXPECT_EQ(test::readFile(path()), content);
        EXPECT_TRUE(events().empty());
    }
}

TEST_F(EventsFileTest, FirstSaveAfterAFailedLoadKeepsTheUnreadFile)
{
    // The unread file is copied to backupPath at the first save after the failed load. Overwriting
    // that backup afterwards shows that a second save leaves it alone.
    const QByteArray old = "[Version]\nVersion=v2\n[Check]\n[Dates]\n1=01-01-2027\n";
    writeEvents(old);
    EXPECT_THROW(file.loadAsItIs(), AppError);
    list.appendEvent("02-02-2027", "0", "new");
    file.save();
    EXPECT_EQ(test::readFile(file.backupPath()), old);
    EXPECT_EQ(stored().readString("Dates", "1", ""), "02-02-2027");

    // later saves leave the backup alone
    test::writeFile(file.backupPath(), "kept");
    file.save();
    EXPECT_EQ(test::readFile(file.backupPath()), "kept");
}

TEST_F(EventsFileTest, SuccessfulLoadMakesNoBackup)
{
    // A load that succeeds leaves nothing unread, so the save makes no backup.
    writeEvents(kCurrentFile);
    file.load();
    file.save();
    EXPECT_FALSE(QFile::exists(file.backupPath()));
}

// A save killed between naming its temporary file and putting it in place leaves that file
// beside Events.dat; the next save removes this user's such files, and nothing else: not a
// backup the user made, whatever its name.
TEST_F(EventsFileTest, SaveRemovesWhatSavesKilledHalfWayLeft)
{
    QStringList leftovers;
    for (int i = 0; i < 3; ++i) {
        // QTemporaryFile replaces XXXXXX with six characters, matching the save's own naming.
        // Auto-removal is off, so the files outlive this loop.
        QTemporaryFile left(path() + ".saving-XXXXXX");  // as the save names its own
        left.setAutoRemove(false);
        ASSERT_TRUE(left.open());
        leftovers << left.fileName();
    }
    QStringList kept;
    // Each name differs from the leftover pattern in suffix length, a dot, the base name or the
    // separator, so each must survive the save.
    for (const char* name :
         {"Events.dat.bak", "Events.dat.backup", "Events.dat.QwErTy", "Events.dat.saving-QwErT",
          "Events.dat.saving-QwErTyU", "Events.dat.saving-QwE.ty", "Other.dat.saving-QwErTy",
          "Events.datxsaving-QwErTy", "target"}) {
        kept << dir.filePath(name);
        test::writeFile(kept.back(), "x");
    }
    // A directory and a symlink that do match the pattern must also survive, since only this
    // user's regular files are cleared.
    kept << dir.filePath("Events.dat.saving-AsDfGh");
    ASSERT_TRUE(QDir().mkdir(kept.back()));
    kept << dir.filePath("Events.dat.saving-ZxCvBn");
    ASSERT_TRUE(QFile::link(dir.filePath("target"), kept.back()));
    const QString someoneElses = dir.filePath("Events.dat.saving-PoIuYt");
    test::writeFile(someoneElses, "x");
    // If chown fails, the file stays this user's and matches the pattern, so the save may remove
    // it; it is then not added to the kept list.
    if (::chown(QFile::encodeName(someoneElses).constData(), 65534, 65534) == 0)
        kept << someoneElses;  // only root can give a file away

    list.appendEvent("Friday : Weekly", "0", "Swim");
    file.save();
    for (const QString& left : leftovers)
        EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
    for (const QString& other : kept)
        EXPECT_TRUE(QFileInfo::exists(other)) << other.toStdString();
    EXPECT_EQ(stored().readString("Events", "1", ""), "Swim");
}

// The file keeps its permissions and stays where a link leads; a first one gets the usual ones.
TEST_F(EventsFileTest, SaveKeepsPermissionsAndReplacesWhatALinkLeadsTo)
{
    // A fixed umask of 022 makes the new file's expected mode predictable. The scope guard
    // restores the caller's mask even when an ASSERT returns early.
    const mode_t userMask = ::umask(022);
    const auto restoreMask = qScopeGuard([userMask] { ::umask(userMask); });
    list.appendEvent("Friday : Weekly", "0", "Swim");
    file.save();
    EXPECT_EQ(QFileInfo(path()).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser));
    // Events.dat becomes a link to real.dat. The save must write through the link, keep real.dat's
    // owner-only mode, and leave no temporary file in the folder.
    const QString real = dir.filePath("real.dat");
    ASSERT_TRUE(QFile::rename(path(), real));
    ASSERT_TRUE(QFile::link(real, path()));
    list.appendEvent("Monday : Weekly", "0", "Gym");
    file.save();
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(QFileInfo(real).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(IniFile::load(real).readString("Events", "2", ""), "Gym");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{"Events.dat", "real.dat"}));  // no temporary file stays
}

TEST_F(EventsFileTest, SaveCreatesTheProgramDirectory)
{
    // Two missing directory levels, which the save must create before writing.
    const QString nested = dir.filePath("share/vorundix/Events.dat");
    EventsFile(nested, list, settings).save();
    EXPECT_TRUE(QFile::exists(nested));
}

// One refusal setup: the folder's and the file's modes, applied before the child tries to save.
struct UnwritableCase {
    const char* name;
    QFile::Permissions dirPermissions;
    QFile::Permissions filePermissions;
};

TEST_F(EventsFileTest, UnwritableFileOrFolderReportsThePathAndKeepsTheOldFile)
{
    // all grants every permission bit. readOnly has only the read bits; each case adds execute to
    // it for the folder, or write for the file.
    constexpr auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                         QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup |
                         QFile::WriteGroup | QFile::ExeGroup;
    constexpr auto readOnly = QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup;
    const UnwritableCase cases[] = {
        {"read-only folder", readOnly | QFile::ExeOwner | QFile::ExeOther | QFile::ExeGroup,
         readOnly | QFile::WriteOwner | QFile::WriteOther | QFile::WriteGroup},
        {"read-only file", all, readOnly}};
    for (const UnwritableCase& c : cases) {
        writeEvents(kCurrentFile);
        QFile::setPermissions(dir.path(), c.dirPermissions);
        QFile::setPermissions(path(), c.filePermissions);
        // Runs in a child that first drops root if needed, because root can write whatever the
        // modes say. It returns true only when the save throws AppError naming the path.
        const bool refused = test::runInChild([&] {
            if (!test::dropRootIfNeeded())
                return false;
            EventList childList;
            Settings childSettings;
            EventsFile childFile(path(), childList, childSettings);
            childFile.load();
            childList.appendEvent("01-01-2030", "0", "lost?");
            try {
                childFile.save();
            } catch (const AppError& e) {
                return std::string(e.what()) == "Unable to write to " + path().toStdString();
            }
            return false;
        });
        // Permissions are restored before the checks, so the directory can be listed and later
        // removed, and the next case can write.
        QFile::setPermissions(dir.path(), all);
        QFile::setPermissions(path(), all);
        EXPECT_TRUE(refused) << c.name;
        EXPECT_EQ(test::readFile(path()), kCurrentFile) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Events.dat"}) << c.name;
    }
}

TEST_F(EventsFileTest, FullDiskLeavesTheOldFileWhole)
{
    writeEvents(kCurrentFile);
    const bool refused = test::runInChild([&] {
        EventList childList;
        Settings childSettings;
        EventsFile childFile(path(), childList, childSettings);
        childFile.load();
        // 200 rows with 100-character descriptions make the new file far larger than the 4096-byte
        // cap set below. The existing file is smaller, and it was loaded before the cap.
        for (int i = 0; i < 200; ++i)
            childList.appendEvent("01-01-2030", "0", std::string(100, 'd'));
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails like a full disk
        const rlimit limit{4096, 4096};
        // RLIMIT_FSIZE caps how large this process may make a file, so the save's write fails part
        // way. The old file and an empty folder listing must remain.
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            childFile.save();
        } catch (const AppError& e) {
            return std::string(e.what()) == "Unable to write to " + path().toStdString();
        }
        return false;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(test::readFile(path()), kCurrentFile);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Events.dat"});
}

// Editors on every desktop may write a byte-order mark before the [Version] header.
TEST_F(EventsFileTest, ByteOrderMarkIsSkipped)
{
    // With the mark in front, the load must still find the Version section and the settings. After
    // saving, the Version section holds exactly one key named Version.
    writeEvents("\xEF\xBB\xBF" + kCurrentFile);
    file.load();
    EXPECT_EQ(events().size(), 2u);
    EXPECT_EQ(settings.checkInterval, 600000u);
    file.save();
    EXPECT_EQ(stored().keys("Version"), std::vector<std::string>{"Version"});
    EXPECT_EQ(stored().readString("Events", "2", ""), "Gym");
}

// Memory follows the rows the file holds, whatever its count or its keys say.
TEST_F(EventsFileTest, RowsComeFromTheKeysPresentNotFromTheCount)
{
    // Counts far above the keys present must not reserve rows: only the two present keys become
    // rows, while a smaller count limits the rows to it.
    const std::pair<const char*, size_t> cases[] = {
        {"Check=2147483647", 2}, {"Check=5000000", 2}, {"Check=1", 1}, {"Check=0", 0}};
    for (const auto& [check, rows] : cases) {
        QByteArray content = kCurrentFile;
        content.replace("Check=2", check);
        writeEvents(content);
        file.loadAsItIs();
        EXPECT_EQ(events().size(), rows) << check;
    }
    // a key in any one of the four sections makes a row; numbers without any make none
    writeEvents(
        "[Version]\nVersion=v3\n[Check]\nCheck=2000000000\n[Pending]\n7=Y\n"
        "[Dates]\n007=x\n1999999999=05-xx-xx : Monthly\n[Events]\n3000000000=beyond\n");
    // Expected: key 7 makes a row from Pending alone, so Dates 007 is not read as key 7. Key
    // 1999999999 gives the second row, and 3000000000, above the count, gives none. Rows are
    // packed in key order.
    file.loadAsItIs();
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0], (EventRow{"", "0", "", "Y"}));
    EXPECT_EQ(events()[1].dateText, "05-xx-xx : Monthly");
}

TEST_F(EventsFileTest, OlderFileWithTheLowestCountKeyHasNoRows)
{
    for (const char* key : {"-2147483648", "2147483647", "0"}) {
        // An older file's Check key is the count. 0 and the lowest int give no rows, the highest
        // gives the one row present, and none of them makes the load throw.
        writeEvents(QByteArray("[Check]\n") + key + "=x\n[Dates]\n1=01-01-2027\n");
        EXPECT_NO_THROW(file.load()) << key;
        EXPECT_EQ(events().size(), std::string(key) == "2147483647" ? 1u : 0u) << key;
    }
}

// Files of the older program hold its 8-bit code page; they read as the letters it showed.
TEST_F(EventsFileTest, EightBitTextReadsAsWindows1252AndIsSavedAsUtf8)
{
    QByteArray content = kCurrentFile;
    // Bytes outside ASCII are read in the older program's 8-bit code page and written back as
    // UTF-8 by the save.
    content.replace("1=Dentist", "1=M\xfcller \x96 Caf\xe9 \x80");
    writeEvents(content);
    file.load();
    EXPECT_EQ(events()[0].description, "Müller – Café €");
    file.save();
    EXPECT_TRUE(test::readFile(path()).contains("1=Müller – Café €\n"));
}

TEST_F(EventsFileTest, LongDescriptionsAreCutBetweenLetters)
{
    // 3000 two-byte letters exceed the limit. The description is cut to 2047 letters (4094 bytes)
    // without splitting a letter, and that length holds after a save and reload.
    std::string accented;
    for (int i = 0; i < 3000; ++i)
        accented += "é";
    QByteArray content = kCurrentFile;
    content.replace("1=Dentist", QByteArray::fromStdString("1=" + accented));
    writeEvents(content);
    file.load();
    EXPECT_EQ(events()[0].description, accented.substr(0, 2047 * 2));
    file.save();
    file.load();
    EXPECT_EQ(events()[0].description.size(), 2047u * 2);
}

// Lines the program does not change keep their endings, save after save.
TEST_F(EventsFileTest, LineEndingsOfAHandEditedFileStayPut)
{
    // The two leading lines keep their own endings after a save, while everything the program
    // writes uses \n. A second load and save must reproduce the same bytes.
    writeEvents("x\na\r\r\n" + kCurrentFile);
    file.load();
    file.save();
    const QByteArray first = test::readFile(path());
    EXPECT_TRUE(first.startsWith("x\na\r\r\n[Version]\nVersion=v3\n")) << first.toStdString();
    EXPECT_FALSE(first.mid(5).contains("\r"));
    file.load();
    file.save();
    EXPECT_EQ(test::readFile(path()), first);
}

// Multiplies the second field of /proc/self/statm, the resident page count, by the page size in
// kilobytes. An unreadable file yields 0, since value(1) then returns an empty array.
long residentKb()
{
    QFile statm("/proc/self/statm");
    statm.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// A large file that is no events file costs at most three times its size while it is read,
// and what was read is given back once the load has failed. Measured in a child process of
// its own; the sanitizers' own bookkeeping would hide it.
TEST(EventsFileMemoryTest, FailedLoadOfALargeJunkFileIsBoundedAndReleased)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "memory is not measured under AddressSanitizer";
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("Events.dat");
    // 30 MiB of random bytes from a fixed seed, so each run reads the same junk. The buffer is
    // freed at the block's end, before the child starts.
    constexpr qsizetype kSize = 30 * 1024 * 1024;
    {
        QByteArray junk(kSize, Qt::Uninitialized);
        QRandomGenerator generator(42);
        // kSize / 4 quint32 values fill exactly kSize bytes.
        generator.fillRange(reinterpret_cast<quint32*>(junk.data()), kSize / 4);
        test::writeFile(path, junk);
    }
    EXPECT_TRUE(test::runInChild([&] {
        // The baseline is taken inside the child before the load. On Linux, ru_maxrss is in
        // kilobytes; for 30720 KB of junk, the peak may rise by 92160 KB, and resident memory
        // after the failure by 7680 KB.
        const long before = residentKb();
        EventList list;
        Settings settings;
        EventsFile file(path, list, settings);
        try {
            file.loadAsItIs();
            return false;
        } catch (const std::exception&) {
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long sizeKb = kSize / 1024;
        std::fprintf(stderr, "before %ld KB, peak %ld KB, after %ld KB\n", before, usage.ru_maxrss,
                     residentKb());
        return usage.ru_maxrss - before <= 3 * sizeKb && residentKb() - before <= sizeKb / 4;
    }));
}

}  // namespace
