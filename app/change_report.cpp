/*
 * Builds the texts shown when another program changed Events.dat or left it unreadable. Each
 * unapplied change becomes one line: a removal when its new row is blank, otherwise the old row
 * and the new one. The unreadable-file texts name the file's path and the bare file name of its
 * backup.
 */
#include "app/change_report.h"

#include <QFileInfo>
#include <QObject>

#include "events/events_file.h"

namespace vorundix {

namespace {

// A row dated "1.5." with description "Call" becomes "1.5.  Call".
QString eventText(const EventRow& row)
{
    return QStringLiteral("%1  %2").arg(QString::fromStdString(row.dateText),
                                        QString::fromStdString(row.description));
}

QString changeText(const UnappliedChange& change)
{
    // A blank new row means the change here was a removal.
    if (change.now.isBlank())
        return QStringLiteral("Remove: ") + eventText(change.was);
    return QStringLiteral("Change: ") + eventText(change.was) + QStringLiteral("  to  ") +
           eventText(change.now);
}

}  // namespace

QString unappliedChangesMessage(const std::vector<UnappliedChange>& changes)
{
    QString text = QStringLiteral(
        "Events.dat was changed by another program. These changes could not be applied, as "
        "another program changed or removed their events meanwhile:\r");
    for (const UnappliedChange& change : changes)
        text += changeText(change) + QLatin1Char('\r');
    return text + QStringLiteral("Everything else was saved.");
}

QString unreadableFileMessage(const EventsFile& file)
{
    return QStringLiteral(
               "Events.dat was changed by another program and cannot be read:\r%1\rThe list on "
               "screen is the one read before. Saving will keep the other program's file as "
               "%2.")
        .arg(file.path(), QFileInfo(file.backupPath()).fileName());
}

// Unlike the other two texts, this one goes through `tr`, so a translation can replace it.
QString unreadableAtStartMessage(const EventsFile& file)
{
    return QObject::tr(
               "Events.dat is being changed by another program and cannot be read whole:\r%1\r"
               "Vorundix shows what it can read. Saving will keep the other program's file as "
               "%2.")
        .arg(file.path(), QFileInfo(file.backupPath()).fileName());
}

}  // namespace vorundix
