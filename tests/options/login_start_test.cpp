// Start at login by the XDG autostart rules, in private configuration folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "events/ini_file.h"
#include "options/login_start.h"
#include "platform/system_platform.h"
#include "tests/support/test_files.h"

using namespace vorundix;

namespace {

// Everything lives inside a temporary home: the user's autostart folder and a single system
// folder, so that no real autostart entry is read or written.
class LoginStartTest : public ::testing::Test {
protected:
    QString user() const { return home.filePath("config/autostart"); }
    QString system() const { return home.filePath("xdg/autostart"); }
    QString userEntry() const { return QDir(user()).filePath(LoginStart::kEntryName); }
    // Writes a minimal system desktop entry into the system folder, plus any extra lines given,
    // such as a Hidden key.
    void writeSystemEntry(const QByteArray& extra) const
    {
        QDir().mkpath(system());
        test::writeFile(QDir(system()).filePath(LoginStart::kEntryName),
                        "[Desktop Entry]\nType=Application\nExec=vorundix\n" + extra);
    }
    QTemporaryDir home;
    // Built from `user()` and `system()`, which read `home`; this works only because `home` is
    // declared above `login` and is therefore constructed first.
    LoginStart login{user(), {system()}};
};

TEST_F(LoginStartTest, OnAndOffWriteTheUsersOwnEntry)
{
    // With no entry in either folder, start at login counts as off.
    EXPECT_FALSE(login.isEnabled());  // no entry anywhere
    login.setEnabled(true, "/opt/My Programs/vorundix");
    EXPECT_TRUE(login.isEnabled());
    const IniFile on = IniFile::load(userEntry());
    EXPECT_EQ(on.readString("Desktop Entry", "Exec", ""), "\"/opt/My Programs/vorundix\"");
    // The fallback "none" coming back shows that turning it on writes no Hidden key at all.
    EXPECT_EQ(on.readString("Desktop Entry", "Hidden", "none"), "none");
    login.setEnabled(false, "/usr/bin/vorundix");
    EXPECT_FALSE(login.isEnabled());
    // Turning it off keeps the user's file and marks it Hidden=true rather than deleting it.
    EXPECT_EQ(IniFile::load(userEntry()).readString("Desktop Entry", "Hidden", ""), "true");
}

// Exec as the desktop entry rules write it: quoted, with \ " ` $ escaped inside the quotes and
// the file's own escaping on top.
TEST_F(LoginStartTest, ExecIsQuotedAndEscapedByTheDesktopEntryRules)
{
    // A plain path stays unquoted and a path with a space is quoted; inside quotes $ and " get a
    // backslash, which the file's own escaping then doubles, so $ is stored as \\$ and a backslash
    // as four.
    const std::pair<QString, std::string> cases[] = {
        {"/usr/bin/vorundix", "/usr/bin/vorundix"},
        {"/opt/My Programs/vorundix", "\"/opt/My Programs/vorundix\""},
        {"/opt/a$b/vor\"undix", "\"/opt/a\\\\$b/vor\\\\\"undix\""},
        {"/opt/back\\slash/vorundix", "\"/opt/back\\\\\\\\slash/vorundix\""},
    };
    for (const auto& [program, exec] : cases) {
        login.setEnabled(true, program);
        EXPECT_EQ(IniFile::load(userEntry()).readString("Desktop Entry", "Exec", ""), exec)
            << program.toStdString();
    }
}

TEST_F(LoginStartTest, OffOverridesTheSystemEntryForThisUserOnly)
{
    writeSystemEntry("");
    // The system entry alone turns it on for a user who has no entry of their own.
    EXPECT_TRUE(login.isEnabled());  // the package's entry
    login.setEnabled(false, "/usr/bin/vorundix");
    EXPECT_FALSE(login.isEnabled());
    // Another user's folder holds no entry, so the off written above applies to this user only.
    EXPECT_TRUE(LoginStart(home.filePath("other/autostart"), {system()}).isEnabled());

    writeSystemEntry("Hidden=true\n");  // turned off for everybody by the administrator
    // A Hidden system entry turns it off for every user who has no entry of their own.
    EXPECT_FALSE(LoginStart(home.filePath("other/autostart"), {system()}).isEnabled());
    login.setEnabled(true, "/usr/bin/vorundix");
    // Turning it on writes the user's entry, which outweighs the hidden system one.
    EXPECT_TRUE(login.isEnabled());  // the user's own entry wins
}

TEST_F(LoginStartTest, FoldersFollowTheXdgVariables)
{
    // These variables are changed for the whole process, so they are unset at the end for the
    // tests that follow.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", (home.filePath("xdg") + ":/etc/xdg").toUtf8());
    const SystemPlatform platform;
    EXPECT_EQ(platform.userAutostartDirectory(), user());
    // XDG_CONFIG_DIRS is split at ':' and autostart is appended to each folder, in the order
    // given.
    EXPECT_EQ(platform.systemAutostartDirectories(), (QStringList{system(), "/etc/xdg/autostart"}));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
    // With the variable unset, /etc/xdg is the only system folder.
    EXPECT_EQ(SystemPlatform().systemAutostartDirectories(), QStringList{"/etc/xdg/autostart"});
}

}  // namespace
