/*
 * Serves iCalendar export, import and handed commands over the context's event list and events
 * file. Export asks for a path, writes the whole calendar and then warns about events whose dates
 * could not be read. Import reads the chosen file, passes it through importEvents and shows the
 * outcome's output or error. A handed command goes through applyCommand with the same row
 * separator and today, and any exception becomes a refusal outcome.
 */
#include "app/calendar_files.h"

#include "events/date_text.h"
#include "exchange/apply_command.h"
#include "exchange/icalendar_export.h"
#include "exchange/icalendar_import.h"
#include "exchange/icalendar_names.h"
#include "events/ini_file.h"
#include "platform/regular_file.h"
#include "ui/app_context.h"
#include "events/whole_file.h"

namespace vorundix {

namespace {

const QString kExportTitle = QStringLiteral("Export to iCalendar");
const QString kImportTitle = QStringLiteral("Import from iCalendar");
const QString kSuggestedName = QStringLiteral("Vorundix.ics");

// Imports and commands use the row date separator derived from the platform's regional date
// separator.
char rowSeparator(const AppContext& ctx)
{
    return rowDateSeparator(ctx.platform.regionalSettings().dateSeparator);
}

void tell(AppContext& ctx, MessageIcon icon, const QString& caption, const std::string& text)
{
    // Trimming drops the trailing newline that listed text and outcomes end with.
    ctx.platform.message(icon, caption, QString::fromStdString(text).trimmed(), MessageButtons::Ok);
}

}  // namespace

void exportCalendarFile(AppContext& ctx)
{
    const std::optional<QString> path = ctx.platform.saveFileName(
        kExportTitle, QString::fromLatin1(kCalendarFileFilter), kSuggestedName);
    // A cancelled dialog gives no path, and nothing is written.
    if (!path)
        return;
    const CalendarExport calendar =
        exportCalendar(ctx.events.eventRows(), ctx.platform.today(), ctx.platform.now());
    writeWholeFile(*path, calendar.text);  // a failure is reported as any write failure
    // The user is told only when some events were left out.
    if (calendar.unread.empty())
        return;
    std::string text = "These events were left out, their dates cannot be read:\n";
    for (const std::string& description : calendar.unread)
        text += "  " + description + "\n";
    tell(ctx, MessageIcon::Warning, kExportTitle, text);
}

void importCalendarFile(AppContext& ctx)
{
    const std::optional<QString> path =
        ctx.platform.openFileName(kImportTitle, QString::fromLatin1(kCalendarFileFilter));
    if (!path)
        return;
    const std::optional<QByteArray> content = RegularFile(*path).readAll();
    // A file that cannot be read is thrown as a read error rather than shown here.
    if (!content)
        throw readError(*path);
    const CommandOutcome outcome = importEvents(ctx.events, ctx.eventsFile, readCalendar(*content),
                                                rowSeparator(ctx), {}, ctx.platform.today());
    // Any exit code other than `kExitOk` shows the outcome's error text; success shows its output.
    if (outcome.exitCode != kExitOk)
        tell(ctx, MessageIcon::Error, kImportTitle, outcome.error);
    else
        tell(ctx, MessageIcon::Information, kImportTitle, outcome.output);
}

CommandOutcome applyHandedCommand(AppContext& ctx, const QStringList& arguments,
                                  const QByteArray& file, const ProgressReport& progress)
{
    // An exception becomes a `kExitRefused` outcome whose error is the message prefixed with
    // "vorundix: " and ended by a newline, as the command line prints it.
    try {
        return applyCommand(arguments, file, ctx.events, ctx.eventsFile, rowSeparator(ctx),
                            progress, ctx.platform.today());
    } catch (const std::exception& e) {
        return {kExitRefused, {}, std::string("vorundix: ") + e.what() + "\n"};
    }
}

}  // namespace vorundix
