#include "ui/app_context.h"

#include <QCoreApplication>
#include <QDir>

namespace vorundix {

AppContext::AppContext(Platform& p, const QString& programDirectory)
    : platform(p),
      eventsFile(QDir(programDirectory).filePath(QString::fromLatin1(EventsFile::kFileName)),
                 events, settings),
      // exit(), not quit(): quit() first asks the windows to close, and ours only hide
      quit([] { QCoreApplication::exit(0); })
{
}

}  // namespace vorundix
