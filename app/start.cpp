#include "app/start.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>

#include <thread>

#include "ui/app_context.h"
#include "app/command_channel.h"
#include "app/program.h"
#include "widgets/deferred_icon_style.h"
#include "platform/instance_lock.h"
#include "platform/platform.h"

namespace vorundix {

namespace {

// How long a start waits for a copy that answers to let its lock go, as one ending does.
constexpr int kEndingCopyMs = 1000;

}  // namespace

int runVorundix(Platform& platform, const QStringList& lockFolders,
                std::chrono::milliseconds lockPatience)
{
    InstanceLock lock(lockFolders);
    // A command holds the lock for a moment; a running copy answers at once, and one that is
    // ending lets the lock go within the second it is given.
    QDeadlineTimer copySeen(QDeadlineTimer::Forever);
    const auto runningCopyStays = [&] {
        if (!runningCopyListens(lockFolders))
            return false;
        if (copySeen.isForever())
            copySeen.setRemainingTime(kEndingCopyMs);
        return copySeen.hasExpired();
    };
    switch (lock.acquireWithin(lockPatience, runningCopyStays)) {
    case InstanceLock::Result::Acquired: break;
    case InstanceLock::Result::HeldByAnother:
        platform.beep();
        platform.message(MessageIcon::None, QString::fromLatin1(kApplicationTitle),
                         QStringLiteral("Vorundix is already running !"), MessageButtons::Ok);
        if (!platform.hasNotificationArea())
            askRunningCopy(lockFolders, {QString::fromLatin1(kBringForwardRequest)}, {},
                           kBringForwardAnswerMs);
        return 0;
    case InstanceLock::Result::Unusable:
        platform.beep();
        platform.message(MessageIcon::Critical, QString::fromLatin1(kApplicationTitle),
                         QStringLiteral("Vorundix cannot start: none of these folders can hold "
                                        "its lock, as only you may write to them:\r") +
                             lockFolders.join(QLatin1Char('\r')),
                         MessageButtons::Ok);
        return 1;
    }
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setQuitOnLastWindowClosed(false);  // closing a window only hides it
    QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));

    // The session bus is connected on another core while the first window is built: the
    // accessibility bridge and the notifications would wait for it one after the other.
    std::jthread busConnection([] { QDBusConnection::sessionBus(); });
    AppContext ctx(platform, platform.programDirectory());
    Program program(ctx);
    busConnection.join();  // long done: the windows have used the bus
    program.acceptCommands(lock.folder());
    return QApplication::exec();
}

}  // namespace vorundix
