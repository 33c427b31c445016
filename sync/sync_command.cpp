/*
 * Carries out the command-line side of syncing: loading the sync module, setting up an account,
 * running a single sync and reading a password. The module's asynchronous calls are turned into
 * blocking ones by waitFor, which runs a local event loop until the callback answers. setUpSync
 * checks the account through the module and writes it only once the check passes. syncOnce runs a
 * SyncScheduler once with a fixed time and separator, and syncOutcome turns its report into an
 * exit code and text.
 */
#include "sync/sync_command.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

#include "events/events_file.h"
#include "sync/sync_account.h"
#include "sync/sync_scheduler.h"
#include "sync/sync_session.h"
#include "platform/app_error.h"
#include "platform/modules.h"

namespace vorundix {

namespace {

// The answered flag covers a callback that fires before ask returns: quit() before exec() has no
// effect, so exec() would then wait for a second answer. Answer must be default-constructible and
// assignable.
template <class Answer, class Ask>
Answer waitFor(Ask ask)
{
    Answer answer;
    bool answered = false;
    QEventLoop loop;
    ask([&](const Answer& given) {
        answer = given;
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec();
    return answer;
}

CommandOutcome refused(const QString& why)
{
    // The exit code is kExitRefused with no standard output; the reason goes to the error stream.
    return {kExitRefused, {}, "vorundix: " + why.toStdString() + "\n"};
}

// Echo off for as long as it lives, where standard input is a terminal.
class HiddenInput {
public:
    HiddenInput()
    {
        // When input is not a terminal, or its settings cannot be read, echo is left alone and
        // isTerminal() stays false, so no prompt is printed.
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &m_was) != 0)
            return;
        termios quiet = m_was;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // m_hidden is set only when the change took, so the destructor restores only what was
        // actually changed.
        m_hidden = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~HiddenInput()
    {
        if (m_hidden)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_was);
    }
    bool isTerminal() const { return m_hidden; }

private:
    termios m_was{};
    bool m_hidden = false;
};

}  // namespace

std::unique_ptr<SyncModule> loadSyncModule(const QString& executableDir,
                                           const QString& passwordFolder)
{
    const auto make = reinterpret_cast<MakeSyncModule>(resolveModuleFunction(
        executableDir, QString::fromLatin1(kSyncModuleName), kSyncModuleEntry));
    // A module whose entry cannot be resolved yields null; otherwise the returned unique_ptr owns
    // what the entry function made.
    return std::unique_ptr<SyncModule>(make ? make(passwordFolder) : nullptr);
}

QString syncStatePath(const QString& eventsPath)
{
    return QFileInfo(eventsPath).dir().filePath(QString::fromLatin1(kSyncStateFileName));
}

CommandOutcome setUpSync(SyncModule& module, const QString& configFolder, const QUrl& server,
                         const QString& user, const QString& password)
{
    const AccountCheck check = waitFor<AccountCheck>(
        [&](auto done) { module.checkAccount(server, user, password, done); });
    // A failed check returns before anything is written, so nothing is kept.
    if (!check.ok())
        return refused(check.error);
    try {
        keepCheckedAccount(configFolder, server, user, check);
    } catch (const AppError& error) {
        return refused(QString::fromUtf8(error.what()));
    }
    // For example, a calendar named "Work" that was just made prints "Calendar: Work (its URL),
    // new on the server"; with no name, the URL appears twice.
    QString said =
        QStringLiteral("Calendar: %1 (%2)%3\n")
            .arg(check.chosen.name.isEmpty() ? check.chosen.url.toString() : check.chosen.name,
                 check.chosen.url.toString(),
                 check.made ? QStringLiteral(", new on the server") : QString());
    if (!check.passwordNote.isEmpty())
        said += check.passwordNote + QLatin1Char('\n');
    return {kExitOk, said.toStdString(), {}};
}

CommandOutcome syncOutcome(const SyncReport& report)
{
    CommandOutcome outcome{kExitOk, {}, {}};
    // What a sync that broke off did is kept, and told; nothing is told where it did nothing.
    if (report.ok() || syncDidAnything(report))
        outcome.output = syncSummaryText(report).toStdString() + "\n";
    // A sync that broke off exits refused even when its summary was printed above.
    if (!report.ok()) {
        outcome.exitCode = kExitRefused;
        outcome.error = "vorundix: the sync did not end: " + report.error.toStdString() + "\n";
    }
    return outcome;
}

CommandOutcome syncOnce(std::unique_ptr<SyncModule> module, const QString& configFolder,
                        EventList& list, EventsFile& file, char separator, const QDateTime& now)
{
    // The running copy's driver, without its timers: one way to sync and record it.
    SyncScheduler::Place place{configFolder, syncStatePath(file.path()), [now] { return now; },
                               [separator] { return separator; },
                               [&module] { return std::move(module); }};
    // The module lambda captures this function's parameter by reference, which outlives driver,
    // and moves the module out when the driver asks for it.
    SyncScheduler driver(list, file, std::move(place), SyncScheduler::Timing{});
    return syncOutcome(waitFor<SyncReport>([&](auto done) { driver.syncNow(done); }));
}

QString readPassword(const char* prompt)
{
    // Echo is restored when hidden leaves scope, after the line has been read and the newline
    // printed.
    const HiddenInput hidden;
    if (hidden.isTerminal())
        std::cerr << prompt << std::flush;
    std::string line;
    std::getline(std::cin, line);
    // Prints the newline the user's Enter did not echo.
    if (hidden.isTerminal())
        std::cerr << "\n";
    // getline drops only '\n', so input with CRLF endings such as "secret\r\n" becomes "secret";
    // at end of input the password is empty.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

}  // namespace vorundix
