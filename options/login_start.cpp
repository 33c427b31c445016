#include "options/login_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "events/ini_file.h"
#include "events/whole_file.h"

namespace vorundix {

namespace {

// An entry that exists and is not hidden (nor switched off the GNOME way) starts the program.
bool entryStarts(const QString& path)
{
    const IniFile entry = IniFile::load(path);
    return entry.readString("Desktop Entry", "Hidden", "false") != "true" &&
           entry.readString("Desktop Entry", "X-GNOME-Autostart-enabled", "true") != "false";
}

// A value in an entry: a path with blanks or special characters is quoted, as the desktop
// entry rules ask for Exec; inside the quotes \ " ` $ take a backslash, which the file's own
// escaping doubles.
QString execValue(const QString& program)
{
    static const QString kSpecial = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    const bool quote =
        std::any_of(program.begin(), program.end(), [](QChar c) { return kSpecial.contains(c); });
    if (!quote)
        return program;
    QString escaped = program;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\\\\\"));  // one becomes four
    for (const char* c : {"\"", "`", "$"})
        escaped.replace(QLatin1String(c), QLatin1String("\\\\") + QLatin1String(c));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace

LoginStart::LoginStart(QString userFolder, QStringList systemFolders)
    : m_userFolder(std::move(userFolder)), m_systemFolders(std::move(systemFolders))
{
}

QString LoginStart::userEntry() const
{
    return QDir(m_userFolder).filePath(QString::fromLatin1(kEntryName));
}

bool LoginStart::isEnabled() const
{
    if (QFileInfo::exists(userEntry()))
        return entryStarts(userEntry());
    for (const QString& folder : m_systemFolders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kEntryName));
        if (QFileInfo::exists(path))
            return entryStarts(path);  // the first found stands for all
    }
    return false;
}

void LoginStart::setEnabled(bool on, const QString& program) const
{
    QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Vorundix\n"
        "Comment=Shows today's reminders at login and keeps reminding from the notification area\n"
        "Icon=org.vorundix.Vorundix\n"
        "Terminal=false\n"
        "NoDisplay=true\n");
    entry += QStringLiteral("Exec=") + execValue(program) + QLatin1Char('\n');
    entry +=
        on ? QStringLiteral("X-GNOME-Autostart-enabled=true\n") : QStringLiteral("Hidden=true\n");
    QDir().mkpath(m_userFolder);
    writeWholeFile(userEntry(), entry.toUtf8());
}

}  // namespace vorundix
