/*
 * Checks the platform helpers that depend on the system around them: the boot-time tick counter,
 * date and time formats taken from a locale, the folder where the program keeps its events, XDG
 * variable handling, sound file lookup and install-prefix data folders. Checks that depend on a
 * folder being unwritable run in a child process through test::runInChild, after
 * test::dropRootIfNeeded, and the folder's permissions are restored before the result is checked.
 * XDG variables set with qputenv are unset at the end of a test so later tests see the defaults.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <time.h>

#include "platform/regional_settings.h"
#include "platform/install_paths.h"
#include "platform/system_platform.h"
#include "platform/xdg_folders.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

using namespace vorundix;

namespace {

TEST(TickCounterTest, FollowsTheBootTimeClockInMilliseconds)
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // The expected value is the same CLOCK_BOOTTIME reading in milliseconds, cut to 32 bits like
    // the ticks; the unsigned subtraction keeps the gap small across a wrap, and 1000 ms allows
    // for the time between the two reads.
    const uint32_t expected = uint32_t(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
    const uint32_t ticks = bootTimeTicks();
    EXPECT_LE(uint32_t(ticks - expected), 1000u);
}

TEST(RegionalSettingsTest, SeparatorIsTheFirstNonLetterOfTheShortDateFormat)
{
    const std::pair<QString, QChar> cases[] = {
        {"dd/MM/yyyy", '/'}, {"d.M.yy", '.'}, {"yyyy-MM-dd", '-'}, {"ddMMyyyy", '/'}, {"", '/'}};
    for (const auto& [format, separator] : cases)
        EXPECT_EQ(separatorOfDateFormat(format), separator) << format.toStdString();
}

TEST(RegionalSettingsTest, LongTimeLeavesOutTheZone)
{
    // The trailing zone field " t" goes together with its space, and quoted literal text such as
    // 'h' is kept.
    EXPECT_EQ(withoutTimeZone("HH:mm:ss t"), "HH:mm:ss");
    EXPECT_EQ(withoutTimeZone("h:mm:ss AP t"), "h:mm:ss AP");
    EXPECT_EQ(withoutTimeZone("H 'h' mm 'min' ss 's' t"), "H 'h' mm 'min' ss 's'");
}

TEST(RegionalSettingsTest, ReadsNamesAndFormatsFromTheLocale)
{
    const RegionalSettings german = RegionalSettings::fromLocale(QLocale(QLocale::German));
    EXPECT_EQ(german.dateSeparator, '.');
    EXPECT_EQ(german.monthNames.size(), 12);
    // monthNames is zero-based here, so index 2 is March, and dayNames begins with Sunday.
    EXPECT_EQ(german.monthNames.at(2), "März");
    EXPECT_EQ(german.dayNames.first(), "Sonntag");
    EXPECT_EQ(german.language, QLocale::German);
    EXPECT_EQ(german.shortDate(QDate(2026, 12, 5)).left(5), "05.12");
}

TEST(ProgramDirectoryTest, BesideTheExecutableUnlessThatCannotBeWritten)
{
    QTemporaryDir exe, data;
    EXPECT_EQ(programDirectoryFor(exe.path()), exe.path());
    // The executable's folder is made read-only for everyone; it is made writable again before the
    // expectation so QTemporaryDir can remove it even when the check fails.
    QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    const QString expected = data.filePath("vorundix");
    const bool movesToData = test::runInChild([&] {
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        return test::dropRootIfNeeded() && programDirectoryFor(exe.path()) == expected;
    });
    QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(movesToData);
}

// An installed copy keeps its events in the user's data folder even where it could write
// beside itself (root); an Events.dat beside the executable stays the file, even read-only.
TEST(ProgramDirectoryTest, InstalledCopiesUseTheDataFolderAndAnExistingFileStays)
{
    QTemporaryDir prefix, data;
    const QString bin = prefix.filePath("bin");
    QDir().mkpath(bin);
    // A share/vorundix folder under the prefix marks the copy as installed, so the data folder is
    // chosen although bin can be written.
    QDir().mkpath(prefix.filePath("share/vorundix"));
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    EXPECT_EQ(programDirectoryFor(bin), data.filePath("vorundix"));

    QTemporaryDir exe;
    // An existing Events.dat keeps the events beside the executable even though that folder is
    // made unwritable.
    test::writeFile(exe.filePath("Events.dat"), "[Version]\nVersion=v3\n");
    QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    const bool stays = test::runInChild(
        [&] { return test::dropRootIfNeeded() && programDirectoryFor(exe.path()) == exe.path(); });
    QFile::setPermissions(exe.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(stays);
    qunsetenv("XDG_DATA_HOME");
}

// An empty or relative XDG variable counts as unset: it would put the events under whatever
// folder the program was started from.
TEST(XdgFoldersTest, EmptyOrRelativeValuesCountAsUnset)
{
    const QString home = QDir::homePath();
    QTemporaryDir prefix;  // an installed copy keeps its events in the data folder
    QDir().mkpath(prefix.filePath("share/vorundix"));
    for (const QByteArray value : {QByteArray(""), QByteArray("relative/data"), QByteArray(".")}) {
        SCOPED_TRACE(value.toStdString());
        qputenv("XDG_DATA_HOME", value);
        qputenv("XDG_CONFIG_HOME", value);
        qputenv("XDG_STATE_HOME", value);
        // The list variable gets two bad entries joined by ':', so every entry is dropped and the
        // default list is returned.
        qputenv("XDG_CONFIG_DIRS", value + ":" + value);
        qputenv("XDG_RUNTIME_DIR", value);
        EXPECT_EQ(programDirectoryFor(prefix.filePath("bin")), home + "/.local/share/vorundix");
        EXPECT_EQ(xdgHomeFolder("XDG_STATE_HOME", ".local/state"), home + "/.local/state");
        EXPECT_EQ(xdgHomeFolder("XDG_CONFIG_HOME", ".config"), home + "/.config");
        EXPECT_EQ(xdgFolders("XDG_CONFIG_DIRS", {"/etc/xdg"}), QStringList{"/etc/xdg"});
        EXPECT_EQ(xdgRuntimeFolder(), "");
    }
    // In a list only the relative entry is dropped; the absolute one is kept.
    qputenv("XDG_CONFIG_DIRS", "relative:/opt/xdg");
    EXPECT_EQ(xdgFolders("XDG_CONFIG_DIRS", {}), QStringList{"/opt/xdg"});
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                             "XDG_CONFIG_DIRS", "XDG_RUNTIME_DIR"})
        qunsetenv(name);
}

TEST(SoundLookupTest, BareNamesAreFoundInCurrentThenExecutableDirectory)
{
    QTemporaryDir cwd, exe;
    test::writeFile(exe.filePath("Solfami.wav"), "RIFF");
    test::writeFile(exe.filePath("AttentionM.wav"), "RIFF");
    test::writeFile(cwd.filePath("AttentionM.wav"), "RIFF");
    const QString old = QDir::currentPath();
    // The current folder is changed, and restored at the end, because bare names are looked for
    // there before the executable's folder.
    QDir::setCurrent(cwd.path());
    EXPECT_EQ(resolveSoundFile("AttentionM.wav", exe.path()), cwd.filePath("AttentionM.wav"));
    EXPECT_EQ(resolveSoundFile("Solfami.wav", exe.path()), exe.filePath("Solfami.wav"));
    EXPECT_EQ(resolveSoundFile("Missing.wav", exe.path()), "");
    EXPECT_EQ(resolveSoundFile("", exe.path()), "");
    // A full path is checked as given, and the executable folder is not searched.
    EXPECT_EQ(resolveSoundFile(exe.filePath("Solfami.wav"), "/"), exe.filePath("Solfami.wav"));
    EXPECT_EQ(resolveSoundFile(exe.filePath("nothing.wav"), "/"), "");
    QDir::setCurrent(old);
}

// An installed program finds its files in the prefix it lives in, wherever that is now.
TEST(InstallPathsTest, FilesAreLookedForBesideTheProgramThenInItsPrefix)
{
    // The program's own folder comes first, then share/vorundix under its parent prefix; the last
    // entry also ends in share/vorundix/sounds, whatever other folders come between.
    const QStringList dirs = vorundix::dataDirectories("/opt/x/bin", "sounds");
    ASSERT_GE(dirs.size(), 2);
    EXPECT_EQ(dirs[0], "/opt/x/bin");
    EXPECT_EQ(dirs[1], "/opt/x/share/vorundix/sounds");
    EXPECT_TRUE(dirs.last().endsWith("share/vorundix/sounds"));
    EXPECT_EQ(vorundix::dataDirectories("/opt/x/bin", "help")[1], "/opt/x/share/vorundix/help");
}

}  // namespace
