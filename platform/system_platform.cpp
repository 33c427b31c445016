/*
 * Carries out the Platform calls on a Qt desktop: message boxes, input, colour and file dialogs,
 * the boot-time tick count, sound, opening files or addresses, regional settings and the folders
 * for the program's data. Dialogs are parented to the active window. Sound is set up lazily: the
 * first playWave with a file it can find builds a DeferredSound. That DeferredSound later obtains
 * a player factory, either linked into the program or resolved from the sound module. The folder
 * calls build on the XDG helpers and on programDirectoryFor.
 */
#include "platform/system_platform.h"

#include "platform/install_paths.h"
#include "platform/modules.h"
#include "platform/deferred_sound.h"
#include "platform/wave_player.h"
#include "platform/xdg_folders.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QUrl>

#include <time.h>

namespace vorundix {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    // Error and Critical share the critical icon; None, and any value not listed, gives no icon.
    case MessageIcon::Error:
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A colour ref keeps red in the low byte, green in the next and blue in bits 16-23; the top byte
// is ignored. Example: 0x00FF8000 gives red 0, green 128, blue 255.
QColor fromColourRef(uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

uint32_t toColourRef(const QColor& c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// The file dialogs return an empty string when cancelled, which this turns into nullopt.
std::optional<QString> nonEmpty(const QString& s)
{
    if (s.isEmpty())
        return std::nullopt;
    return s;
}

}  // namespace

// CLOCK_BOOTTIME keeps counting while the machine is suspended. The millisecond count wraps at
// 2^32, about every 49.7 days, which TimerList absorbs by measuring differences in unsigned
// arithmetic.
uint32_t bootTimeTicks()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return uint32_t(ms);
}

QString resolveSoundFile(const QString& name, const QString& executableDir)
{
    if (name.isEmpty())
        return {};
    // A name with a slash is used as given, a relative one against the current directory, and only
    // when it names a regular file.
    if (name.contains(QLatin1Char('/')))
        return QFileInfo(name).isFile() ? name : QString();
    const QStringList dirs =
        QStringList{QDir::currentPath()} + dataDirectories(executableDir, QStringLiteral("sounds"));
    // The first existing file wins, so a sound in the current directory hides one of the same name
    // in the data directories.
    for (const QString& dir : dirs) {
        if (dir.isEmpty())
            continue;
        const QString candidate = QDir(dir).filePath(name);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

SystemPlatform::SystemPlatform() = default;
SystemPlatform::~SystemPlatform() = default;

void SystemPlatform::setDialogIcon(const QIcon& icon)
{
    m_dialogIcon = std::make_unique<QIcon>(icon);
}

uint32_t SystemPlatform::ticks() const { return bootTimeTicks(); }

Answer SystemPlatform::message(MessageIcon icon, const QString& caption, const QString& text,
                               MessageButtons buttons)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));  // texts break lines with CR
    QMessageBox box(qtIcon(icon), caption, shown, QMessageBox::NoButton,
                    QApplication::activeWindow());
    if (m_dialogIcon)
        box.setWindowIcon(*m_dialogIcon);
    // With a single Ok button the answer is Ok however the box was closed.
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(buttons == MessageButtons::YesNoDefaultNo ? QMessageBox::No
                                                                   : QMessageBox::Yes);
    // Escape answers No; any result of exec() other than Yes or No is reported as Closed.
    box.setEscapeButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Closed;
    }
}

std::optional<QString> SystemPlatform::inputBox(const QString& caption, const QString& prompt,
                                                const QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, value, &ok);
    // Cancel gives nullopt; an accepted empty text is returned as an empty string, unlike the file
    // dialogs.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<uint32_t> SystemPlatform::chooseColour(uint32_t initial)
{
    const QColor c = QColorDialog::getColor(fromColourRef(initial), QApplication::activeWindow());
    // QColorDialog returns an invalid colour when the dialog is cancelled.
    if (!c.isValid())
        return std::nullopt;
    return toColourRef(c);
}

std::optional<QString> SystemPlatform::openFileName(const QString& title, const QString& filter)
{
    return nonEmpty(
        QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter));
}

std::optional<QString> SystemPlatform::saveFileName(const QString& title, const QString& filter,
                                                    const QString& suggested)
{
    return nonEmpty(
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter));
}

void SystemPlatform::beep() { QApplication::beep(); }

// Linked in by the test programs; the program itself loads the sound module at the first sound.
extern "C" WavePlayer* vorundix_create_wave_player() __attribute__((weak));

namespace {

// On the sound output's own thread: the module's loading is most of a first sound's cost.
PlayerMaker findPlayerMaker(const QString& executableDir)
{
    using Factory = WavePlayer* (*)();
    // The weak declaration leaves this null unless the factory is linked into the program; when
    // null, the factory is looked up in the sound module found from the executable's directory.
    Factory create = vorundix_create_wave_player;
    if (!create)
        create = reinterpret_cast<Factory>(resolveModuleFunction(
            executableDir, QString::fromLatin1(kWavePlayerModule), kWavePlayerFactory));
    if (!create)
        return {};  // no sound
    // Each call of the returned maker builds a new player and hands its ownership to the caller.
    return [create] { return std::unique_ptr<WavePlayer>(create()); };
}

}  // namespace

void SystemPlatform::playWave(const std::string& name)
{
    const QString file = resolveSoundFile(QString::fromStdString(name), executableDirectory());
    // Without a DeferredSound an unresolved name returns here, so a missing file never loads the
    // sound module; once one exists, an unresolved name still reaches it as an empty path.
    if (!m_sound && file.isEmpty())
        return;  // nothing plays yet
    if (!m_sound)
        m_sound = std::make_unique<DeferredSound>(
            [dir = executableDirectory()] { return findPlayerMaker(dir); });
    m_sound->play(file);
}

bool SystemPlatform::soundFileExists(const std::string& name) const
{
    return !resolveSoundFile(QString::fromStdString(name), executableDirectory()).isEmpty();
}

void SystemPlatform::open(const QString& fileOrAddress)
{
    // With AssumeLocalFile, input that could be either a file or an address is taken as a local
    // file, resolved against the current directory.
    const QUrl url = QUrl::fromUserInput(fileOrAddress, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

RegionalSettings SystemPlatform::regionalSettings() const
{
    return RegionalSettings::fromLocale(QLocale::system());
}

QString SystemPlatform::executableDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

bool SystemPlatform::hasNotificationArea() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// An Events.dat beside the executable is the file, writable or not, so its events are never
// hidden behind a new empty list. An installed copy (its data in ../share/vorundix) keeps its
// events in the user's data folder whoever runs it; a copy run from its own folder keeps them
// beside itself while it can write there.
QString programDirectoryFor(const QString& executableDir)
{
    // Example: /usr/bin next to /usr/share/vorundix, with no Events.dat, counts as installed and
    // gives ~/.local/share/vorundix when XDG_DATA_HOME is unset. An unpacked copy in a writable
    // folder of its own stays in that folder.
    const QDir beside(executableDir);
    if (QFileInfo::exists(beside.filePath(QStringLiteral("Events.dat"))))
        return executableDir;
    const bool installed = QFileInfo::exists(beside.filePath(QStringLiteral("../share/vorundix")));
    if (!installed && QFileInfo(executableDir).isWritable())
        return executableDir;
    return QDir(xdgHomeFolder("XDG_DATA_HOME", QStringLiteral(".local/share")))
        .filePath(QStringLiteral("vorundix"));
}

// $XDG_STATE_HOME/vorundix, by default ~/.local/state/vorundix.
QString SystemPlatform::stateDirectory() const
{
    return QDir(xdgHomeFolder("XDG_STATE_HOME", QStringLiteral(".local/state")))
        .filePath(QStringLiteral("vorundix"));
}

// $XDG_CONFIG_HOME/autostart, by default ~/.config/autostart.
QString SystemPlatform::userAutostartDirectory() const
{
    return QDir(xdgHomeFolder("XDG_CONFIG_HOME", QStringLiteral(".config")))
        .filePath(QStringLiteral("autostart"));
}

// autostart in each of $XDG_CONFIG_DIRS, by default /etc/xdg/autostart.
QStringList SystemPlatform::systemAutostartDirectories() const
{
    QStringList folders;
    // Each entry of XDG_CONFIG_DIRS adds its own autostart folder, in the variable's order.
    for (const QString& dir : xdgFolders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}))
        folders << QDir(dir).filePath(QStringLiteral("autostart"));
    return folders;
}

QString SystemPlatform::programDirectory() const
{
    return programDirectoryFor(executableDirectory());
}

}  // namespace vorundix
