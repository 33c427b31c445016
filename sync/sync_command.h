#pragma once

#include <QString>

#include <memory>

#include "exchange/event_changes.h"
#include "sync/sync_service.h"

namespace vorundix {

class EventList;
class EventsFile;

// What `vorundix --sync` hands the running copy.
inline constexpr char kSyncRequest[] = "--sync";

// The sync module beside the program or where it was installed; null when it cannot be
// loaded. Loading it brings in Qt Network and the secret store: only once an account is set up.
std::unique_ptr<SyncModule> loadSyncModule(const QString& executableDir,
                                           const QString& passwordFolder);

// The state of the last sync lives beside the list.
QString syncStatePath(const QString& eventsPath);

// `vorundix --sync-setup URL USER`: checks the account with `password`, chooses its calendar,
// keeps the password and the account; says which calendar. Nothing is kept when it fails.
CommandOutcome setUpSync(SyncModule& module, const QString& configFolder, const QUrl& server,
                         const QString& user, const QString& password);

// One sync of the list with the account's calendar, run by the running copy's driver and
// waited for in an event loop of its own: `vorundix --sync` where no copy runs. Prints the
// counts; exit 1 with the reason when there is no account or the server could not be reached
// or refused.
CommandOutcome syncOnce(std::unique_ptr<SyncModule> module, const QString& configFolder,
                        EventList& list, EventsFile& file, char separator, const QDateTime& now);

// The outcome a sync report gives the command line.
CommandOutcome syncOutcome(const SyncReport& report);

// A password from standard input; not echoed when it is a terminal, which is asked with
// `prompt` on standard error.
QString readPassword(const char* prompt);

}  // namespace vorundix
