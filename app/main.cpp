#include <QApplication>

#include "app/start.h"
#include "platform/instance_lock.h"
#include "platform/system_platform.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vorundix::SystemPlatform platform;
    return vorundix::runVorundix(platform, vorundix::InstanceLock::defaultFolders());
}
