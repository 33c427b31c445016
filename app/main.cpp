/*
 * Chooses between a command and the tray program from the arguments: a command runs under
 * QCoreApplication without a display and prints to standard output and error, while anything else
 * starts the reminder with a QApplication and the system platform.
 */
#include <QApplication>
#include <QTextStream>

#include <cstdio>

#include "app/command_line.h"
#include "app/start.h"
#include "platform/instance_lock.h"
#include "platform/system_platform.h"
#include "ui/app_icon.h"

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (vorundix::isCommand(arguments)) {  // no display needed
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        return vorundix::runCommand(arguments, vorundix::systemCommandPlace(), out, err);
    }
    QApplication app(argc, argv);
    vorundix::SystemPlatform platform;
    platform.setDialogIcon(vorundix::applicationIcon());
    return vorundix::runVorundix(platform, vorundix::InstanceLock::defaultFolders());
}
