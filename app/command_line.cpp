/*
 * Carries out one command-line option without a display and turns it into an exit code plus output
 * and error text. runCommand parses the words after the program name, carryOut picks a handler,
 * and print writes both texts to the streams. Reading commands load the events file themselves
 * through withEvents, while commands that change the list go through withTheList: a running copy
 * is asked first, else its lock is held while the change is applied here. When a running copy took
 * a change but never answered, change works it out again on the rows read beforehand and checks
 * the file for what it adds.
 */
#include "app/command_line.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "app/change_report.h"
#include "app/command_channel.h"
#include "sync/sync_command.h"
#include "events/date_text.h"
#include "events/event_entry.h"
#include "events/event_list.h"
#include "events/events_file.h"
#include "events/ini_file.h"
#include "events/repeat_rule.h"
#include "events/row_repeat.h"
#include "events/settings.h"
#include "exchange/apply_command.h"
#include "exchange/command_arguments.h"
#include "exchange/event_changes.h"
#include "exchange/icalendar_export.h"
#include "sync/sync_account.h"
#include "platform/instance_lock.h"
#include "platform/patience.h"
#include "platform/regional_settings.h"
#include "platform/regular_file.h"
#include "platform/system_platform.h"
#include "platform/xdg_folders.h"
#include "vorundix_version.h"
#include "events/whole_file.h"

namespace vorundix {

namespace {

// The limits in the text come from the same constants the parser uses, so the help follows them
// when they change.
std::string usage()
{
    // For example range(1, 4) gives "1 to 4".
    const auto range = [](int first, int last) {
        return std::to_string(first) + " to " + std::to_string(last);
    };
    return "Usage: vorundix [OPTION]\n"
           "Events reminder that stays in the notification area.\n"
           "Without an option, starts the reminder (one copy per user).\n"
           "\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n"
           "  --list                 list every event: date, notice, description\n"
           "                         (and its repeat or first year, where it has one)\n"
           "  --due [YYYY-MM-DD]     show the reminders of a day (default today)\n"
           "  --add KIND WHEN [--notice N] TEXT\n"
           "                         add an event; KIND and WHEN are one of\n"
           "                           once YYYY-MM-DD     weekly WEEKDAY\n"
           "                           monthly DAY         yearly MM-DD\n"
           "                         with a year from " +
           range(kFirstYear, kLastYear) + " and a DAY from " + range(1, kLastMonthlyDay) +
           ";\n"
           "                         N is the days of advance notice (" +
           range(0, kMaxNotice) +
           ")\n"
           "                         monthly also takes 1st..4th or last and a weekday\n"
           "                         (2nd-tuesday, last-friday), or last (its last day)\n"
           "    --every N            every N weeks (" +
           range(1, RepeatRule::kMaxWeeks) + ") or months (" + range(1, RepeatRule::kMaxMonths) +
           ")\n"
           "    --from DATE          the first week (YYYY-MM-DD) or month (YYYY-MM)\n"
           "    --until YYYY-MM-DD   the last day a weekly or monthly event may fall on\n"
           "    --since YEAR [--birthday]\n"
           "                         a yearly event's first year (" +
           range(SinceYear::kFirst, SinceYear::kLast) +
           "), to count\n"
           "                         its years or the age it turns\n"
           "                         Options may come anywhere after WHEN; only words that\n"
           "                         begin with -- are options, and -- ends them\n"
           "  --export FILE          write every event to an iCalendar file\n"
           "  --import FILE          add the events of an iCalendar file\n"
           "  --sync-setup URL USER  keep the list in step with a CalDAV calendar: URL is\n"
           "                         the server's or the calendar's; the password is read\n"
           "                         from standard input\n"
           "  --sync                 sync the list with that calendar now\n"
           "\n"
           "Changes go through the running Vorundix when there is one.\n"
           "Exit status: 0 done, 1 refused or failed, 2 wrong options.\n";
}

// withTheList retries every 100 ms until this passes, so it makes about fifty rounds at most
// before giving up.
constexpr int kLockWaitMs = 5000;  // a copy that is starting opens its socket within this
// The lock is held by a copy that does not answer, or by another command working on the list
// alone (a --sync waits on the server).
constexpr char kListBusy[] =
    "the list is held by a Vorundix that does not answer, or by another vorundix command such "
    "as --sync; try again";

// Either text may be empty; the exit code is passed on unchanged as the program's status.
int print(const CommandOutcome& outcome, QTextStream& out, QTextStream& err)
{
    out << QString::fromStdString(outcome.output);
    err << QString::fromStdString(outcome.error);
    return outcome.exitCode;
}

// A refusal has no output, and its error line carries the program's name and ends in a newline.
CommandOutcome failure(const std::string& text)
{
    return {kExitRefused, {}, "vorundix: " + text + "\n"};
}

// Reads the events without the running copy: the file is only ever replaced whole.
CommandOutcome withEvents(const CommandPlace& place,
                          const std::function<CommandOutcome(EventList&, EventsFile&)>& use)
{
    // The list and settings are local, so nothing held by a running copy is read or changed here.
    EventList list;
    Settings settings;
    EventsFile file(place.eventsPath, list, settings);
    try {
        // loadWhole waits up to place.wholeFilePatience for a whole file; one still not whole is
        // refused before `use` runs.
        if (file.loadWhole(waitWithin(place.wholeFilePatience)) == EventsFile::Reading::NotWhole)
            return failure(kFileNotWhole);
        CommandOutcome outcome = use(list, file);
        // another program began to write the file after it was read: nothing was saved
        if (outcome.exitCode == kExitOk && file.hasUnsavedChanges())
            return failure(kFileNotWhole);
        return outcome;
    } catch (const std::exception& e) {
        // Any exception from loading or from `use` becomes a refusal with its message, so callers
        // always get an outcome.
        return failure(e.what());
    }
}

CommandOutcome exportTo(const CommandPlace& place, const QString& target)
{
    // Export only reads, so the events file object goes unused.
    return withEvents(place, [&](EventList& list, EventsFile&) {
        const CalendarExport calendar =
            exportCalendar(list.eventRows(), place.now.date(), place.now);
        // Should writing throw, withEvents turns it into a refusal and the count below is never
        // printed.
        writeWholeFile(target, calendar.text);
        CommandOutcome done{kExitOk,
                            std::to_string(calendar.written) + " events written to " +
                                target.toStdString() + "\n",
                            {}};
        // Events whose date cannot be read are left out of the file and named one per line on the
        // error stream, while the exit code stays kExitOk.
        for (const std::string& description : calendar.unread)
            done.error += "vorundix: left out, its date cannot be read: " + description + "\n";
        return done;
    });
}

// Hands the command to the running copy, or, where none runs, holds its lock while `alone`
// works on the list.
CommandOutcome withTheList(const CommandPlace& place, const QStringList& arguments,
                           const QByteArray& file,
                           const std::function<CommandOutcome(EventList&, EventsFile&)>& alone)
{
    // Set once before the loop, so the time spent asking the running copy counts against the wait
    // too.
    const QDeadlineTimer deadline(kLockWaitMs);
    while (true) {
        // Asked again each round: a copy that is starting up may open its socket between two
        // rounds.
        if (auto answer = askRunningCopy(place.lockFolders, arguments, file))
            return *answer;
        InstanceLock lock(place.lockFolders);
        switch (lock.tryAcquire()) {
        case InstanceLock::Result::Acquired:
            // None runs: hold the lock while loading, changing and saving.
            return withEvents(place, alone);
        case InstanceLock::Result::Unusable:
            // No folder can ever hold the lock, so waiting would not help and the command stops at
            // once.
            return failure("none of these folders can hold the lock: " +
                           place.lockFolders.join(QStringLiteral(", ")).toStdString());
        case InstanceLock::Result::HeldByAnother: break;  // starting up, or stopping
        }
        // Reached only when another holds the lock; past the deadline the command gives up with
        // kListBusy.
        if (deadline.hasExpired())
            return failure(kListBusy);
        QThread::msleep(100);
    }
}

// The rows of the file as it is now; none while it cannot be read whole.
std::optional<std::vector<EventRow>> rowsOnDisk(const CommandPlace& place)
{
    // The outcome of withEvents is dropped; rows stays empty only when `use` never ran, as with a
    // file that is not whole.
    std::optional<std::vector<EventRow>> rows;
    withEvents(place, [&rows](EventList& list, EventsFile&) {
        rows = list.eventRows();
        return CommandOutcome{kExitOk, {}, {}};
    });
    return rows;
}

// Counts rows that are the same event as `row`, so duplicates count once each.
long long timesIn(const std::vector<EventRow>& rows, const EventRow& row)
{
    return std::count_if(rows.begin(), rows.end(),
                         [&row](const EventRow& r) { return r.sameEvent(row); });
}

// A running copy that took the command and went before it answered may have saved its change:
// the change is worked out again on a copy of the list as it was, and when the file now holds
// what it adds, the command says so rather than that nothing happened.
std::optional<CommandOutcome> whatTheCopyDid(const CommandPlace& place,
                                             const QStringList& arguments, const QByteArray& file,
                                             const std::vector<EventRow>& before)
{
    // The events file object points into a scratch folder, so a save made while applying the
    // command lands there and never on the real file.
    const QTemporaryDir scratch;
    EventList list;
    // The list starts from the rows read before the command was handed over.
    list.reset(before);
    Settings settings = Settings::defaults();
    EventsFile events(scratch.filePath(QString::fromLatin1(EventsFile::kFileName)), list, settings);
    const CommandOutcome would =
        applyCommand(arguments, file, list, events, place.separator, {}, place.now.date());
    // A command that would be refused on the earlier rows cannot have been saved, so no claim is
    // made.
    if (would.exitCode != kExitOk)
        return std::nullopt;
    // The file as it is after the running copy went quiet.
    const std::optional<std::vector<EventRow>> now = rowsOnDisk(place);
    if (!now)
        return std::nullopt;
    const std::vector<EventRow> after = list.eventRows();
    // Rows past the first before.size() are taken as what the command adds; with 5 rows before and
    // 7 after, two rows are checked.
    for (auto added = after.begin() + qsizetype(before.size()); added != after.end(); ++added) {
        // Each added event must be on disk at least as often as in the worked-out list; adding a
        // second copy of an event already there needs two on disk.
        if (timesIn(*now, *added) < timesIn(after, *added))
            return std::nullopt;
    }
    // The file holds the change, so the worked-out outcome is reported as the command's.
    return would;
}

CommandOutcome change(const CommandPlace& place, const QStringList& arguments,
                      const QByteArray& file)
{
    // Read only where a copy runs, should it not answer.
    std::optional<std::vector<EventRow>> before;
    // The file is read beforehand only when a copy listens, the one case in which it might take
    // the command and not answer.
    if (runningCopyListens(place.lockFolders))
        before = rowsOnDisk(place);
    CommandOutcome outcome =
        withTheList(place, arguments, file, [&](EventList& list, EventsFile& events) {
            return applyCommand(arguments, file, list, events, place.separator, {},
                                place.now.date());
        });
    // Only the no-answer error, with rows read beforehand, calls for a check of the file; any
    // other outcome stands.
    if (outcome.error != kNoAnswerError || !before)
        return outcome;
    // When the file does not show the change, the no-answer outcome is returned as it was.
    return whatTheCopyDid(place, arguments, file, *before).value_or(outcome);
}

CommandOutcome moduleMissing() { return failure(kNoSyncModule); }

CommandOutcome syncNow(const CommandPlace& place)
{
    // The same one-word request the running copy answers by syncing.
    const QStringList arguments{QString::fromLatin1(kSyncRequest)};
    return withTheList(place, arguments, {}, [&](EventList& list, EventsFile& events) {
        // The account is checked before the sync module is loaded, so a missing account is
        // reported even where the module is missing too.
        if (!readSyncAccount(place.configFolder).isSetUp())
            return failure(kNoSyncAccount);
        auto module = loadSyncModule(place.executableDir, place.configFolder);
        if (!module)
            return moduleMissing();
        return syncOnce(std::move(module), place.configFolder, list, events, place.separator,
                        place.now);
    });
}

// The running copy, when there is one, starts syncing with the new account at once.
CommandOutcome setUpSyncAccount(const CommandPlace& place, const Command& c)
{
    // An empty password is refused before the module is loaded or anything is written.
    const QString password = readPassword("Password: ");
    if (password.isEmpty())
        return failure("no password was given on standard input");
    const auto module = loadSyncModule(place.executableDir, place.configFolder);
    if (!module)
        return moduleMissing();
    CommandOutcome outcome =
        setUpSync(*module, place.configFolder, QUrl(c.server), c.user, password);
    if (outcome.exitCode != kExitOk)
        return outcome;
    // With no running copy the outcome of the setup stands alone; otherwise what that copy says
    // about its sync is appended to both texts.
    if (const auto synced =
            askRunningCopy(place.lockFolders, {QString::fromLatin1(kSyncRequest)}, {})) {
        outcome.output += synced->output;
        outcome.error += synced->error;
    }
    return outcome;
}

CommandOutcome importFrom(const CommandPlace& place, const QStringList& arguments,
                          const QString& path)
{
    RegularFile source(path);
    const std::optional<QByteArray> content = source.readAll();
    // An unreadable file is refused with the reason, and the list is never touched.
    if (!content)
        return failure("cannot read " + path.toStdString() + ": " +
                       source.errorString().toStdString());
    // The file's bytes go along with the arguments, to a running copy or to applyCommand here.
    return change(place, arguments, *content);
}

CommandOutcome carryOut(const Command& c, const QStringList& arguments, const CommandPlace& place)
{
    switch (c.kind) {
    case CommandKind::Help: return {kExitOk, usage(), {}};
    case CommandKind::Version: return {kExitOk, std::string("vorundix ") + kVersion + "\n", {}};
    case CommandKind::List:
        return withEvents(place, [&](EventList& list, EventsFile&) {
            return CommandOutcome{kExitOk, listText(list, place.now.date()), {}};
        });
    case CommandKind::Due:
        return withEvents(place, [&](EventList& list, EventsFile&) {
            // Without a day in the command, today's reminders are shown.
            return CommandOutcome{kExitOk, dueText(list, c.day.value_or(place.now.date())), {}};
        });
    case CommandKind::Export: return exportTo(place, c.file);
    case CommandKind::Import: return importFrom(place, arguments, c.file);
    // Adding carries no file bytes.
    case CommandKind::Add: return change(place, arguments, {});
    case CommandKind::SyncSetup: return setUpSyncAccount(place, c);
    case CommandKind::Sync: return syncNow(place);
    }
    // Reached only for a kind not listed above, which returns a default-made outcome.
    return {};
}

}  // namespace

bool isCommand(const QStringList& arguments)
{
    // The first argument is the program itself: "vorundix --list" is a command, while "vorundix"
    // alone or "vorundix -platform xcb" is not.
    return arguments.size() > 1 && arguments.at(1).startsWith(QLatin1String("--"));
}

CommandPlace systemCommandPlace()
{
    const QString folder = programDirectoryFor(QCoreApplication::applicationDirPath());
    return {QDir(folder).filePath(QString::fromLatin1(EventsFile::kFileName)),
            InstanceLock::defaultFolders(),
            rowDateSeparator(RegionalSettings::fromLocale(QLocale::system()).dateSeparator),
            QDateTime::currentDateTime(),
            programConfigFolder(),
            QCoreApplication::applicationDirPath()};
}

int runCommand(const QStringList& arguments, const CommandPlace& place, QTextStream& out,
               QTextStream& err)
{
    // The program's name is dropped, so the parser and every handler see the options alone.
    const QStringList options = arguments.mid(1);
    const ParsedCommand parsed = parseCommand(options);
    // A parse error exits with kExitUsage, which the help text gives as status 2.
    if (!parsed.command) {
        err << "vorundix: " << QString::fromStdString(parsed.usageError) << "\n"
            << "Try 'vorundix --help'.\n";
        return kExitUsage;
    }
    return print(carryOut(*parsed.command, options, place), out, err);
}

}  // namespace vorundix
