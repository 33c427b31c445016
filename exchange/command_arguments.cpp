/*
 * Turns the program's arguments, its name left out, into one Command or a usage message.
 * parseCommand picks a parser by the first word, and each parser fills a Command inside a Parser
 * that holds the arguments and the result. --add reads KIND and WHEN first, because the value
 * options after them depend on the kind. Its options come from a table of readers, and the
 * remaining words become TEXT. Checks that need the day the command is applied on are left for
 * later: the repeat, the first year and how far a number may go.
 */
#include "exchange/command_arguments.h"

#include <QRegularExpression>
#include <QUrl>

#include <limits>

#include "platform/regional_settings.h"

namespace vorundix {

namespace {

// Every parser ends through fail() or by setting result.command, so a refused parse carries only
// usageError and never a half-filled command.
struct Parser {
    QStringList args;
    ParsedCommand result;

    ParsedCommand fail(const std::string& why)
    {
        result.command.reset();
        result.usageError = why;
        return result;
    }
};

// Text that converts but begins with '+' is refused. So "07" gives 7, while "+7", and "32" for the
// range 1 to 31, give nothing.
std::optional<int> wholeNumber(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

// "2026-12-24" -> day and month as numbers in range, the year as written; the calendar is
// checked later, with the Events Manager's messages.
bool readDayMonth(const QString& text, const QString& pattern, EventEntry& e, bool withYear)
{
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    if (!m.hasMatch())
        return false;
    const int month = m.captured(QStringLiteral("month")).toInt();
    const int day = m.captured(QStringLiteral("day")).toInt();
    // Only the ranges are checked here, so a day of 31 passes for any month.
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    // The day is stored without its leading zero, so "07" becomes "7"; month 12 takes
    // kMonthNames[11].
    e.day = std::to_string(day);
    e.monthName = kMonthNames[size_t(month - 1)];
    if (withYear)
        e.year = m.captured(QStringLiteral("year")).toStdString();
    return true;
}

// Only the years the Events Manager offers; a date outside them is a real date all the same.
std::optional<std::string> checkYear(const std::string& year)
{
    // The year has four digits by the pattern that read it, so stoi cannot fail here.
    if (const int y = std::stoi(year); y >= kFirstYear && y <= kLastYear)
        return std::nullopt;
    return "once takes a year from " + std::to_string(kFirstYear) + " to " +
           std::to_string(kLastYear) + ", not '" + year + "'";
}

std::optional<std::string> readWhen(const QString& kind, const QString& when, EventEntry& e)
{
    const QString k = kind.toLower();
    if (k == QLatin1String("once")) {
        e.kind = RecurrenceKind::Once;
        if (!readDayMonth(when, QStringLiteral("^(?<year>\\d{4})-(?<month>\\d{2})-(?<day>\\d{2})$"),
                          e, true))
            return "once takes a date as YYYY-MM-DD, not '" + when.toStdString() + "'";
        return checkYear(e.year);
    } else if (k == QLatin1String("weekly")) {
        e.kind = RecurrenceKind::Weekly;
        // The match ignores case, but the name is stored as the table spells it. The loop does not
        // stop at a match.
        for (const char* name : kDayNames) {
            if (when.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                e.weekday = name;
        }
        if (e.weekday.empty())
            return "weekly takes a weekday name, not '" + when.toStdString() + "'";
    } else if (k == QLatin1String("yearly")) {
        e.kind = RecurrenceKind::Yearly;
        if (!readDayMonth(when, QStringLiteral("^(?<month>\\d{2})-(?<day>\\d{2})$"), e, false))
            return "yearly takes a date as MM-DD, not '" + when.toStdString() + "'";
    } else {
        // "monthly" is named because parseAdd sends that kind to readMonthly before this function
        // is reached.
        return "the kind of event is once, weekly, monthly or yearly, not '" + kind.toStdString() +
               "'";
    }
    return std::nullopt;
}

// "2nd-tuesday", "last-friday" or "last": a monthly event on a weekday of the month or its last
// day, in any case.
bool readMonthlyPlace(const QString& when, RepeatRequest& r)
{
    const QString w = when.toLower();
    if (w == QLatin1String("last")) {
        r.lastDay = true;
        return true;
    }
    // "2nd-tuesday" splits into "2nd" and "tuesday". The second part is everything after the first
    // dash, so "2nd-tue-x" matches no weekday.
    const QString ordinal = w.section(QLatin1Char('-'), 0, 0);
    const QString dayName = w.section(QLatin1Char('-'), 1);
    for (const OrdinalWord& word : kOrdinalWords) {
        if (ordinal == QLatin1String(word.word))
            r.ordinal = word.ordinal;
    }
    for (int weekday = 1; weekday <= 7; ++weekday) {
        if (dayName == QString::fromLatin1(weekdayName(weekday)).toLower())
            r.weekday = weekday;
    }
    // Both words must have matched, since a word that matched nothing leaves its field as it was.
    return r.ordinal != 0 && r.weekday != 0;
}

std::optional<std::string> readMonthly(const QString& when, Command& c)
{
    c.entry.kind = RecurrenceKind::Monthly;
    // "31" is taken as a day. "0", "32" or "+5" convert as numbers but fall outside wholeNumber,
    // so they get the day-range message below rather than the weekday one.
    if (const std::optional<int> day = wholeNumber(when, 1, 31)) {
        c.entry.day = std::to_string(*day);
        return std::nullopt;
    }
    bool number = false;
    when.toInt(&number);
    if (number)
        return "monthly takes a day from 1 to 31, not '" + when.toStdString() + "'";
    if (!readMonthlyPlace(when, c.repeat))
        return "monthly takes a day from 1 to 31, 1st to 4th or last and a weekday "
               "(2nd-tuesday), or last, not '" +
               when.toStdString() + "'";
    return std::nullopt;
}

std::optional<QDate> isoDate(const QString& text, const QString& format)
{
    const QDate day = QDate::fromString(text, format);
    // The text must also be as long as the format, 10 characters for yyyy-MM-dd and 7 for yyyy-MM.
    if (!day.isValid() || text.size() != format.size())
        return std::nullopt;
    return day;
}

// Any whole number: how far it may go is checked when the command is applied.
std::optional<int> anyNumber(const QString& text)
{
    return wholeNumber(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

constexpr char kEndOfOptions[] = "--";
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");
const QString kMonthFormat = QStringLiteral("yyyy-MM");

// One option after WHEN that takes a value: reads it into the command, or says what it takes.
struct ValueOption {
    const char* name;
    bool (*read)(const QString& value, Command& c);
    std::string (*takes)(const Command& c);
};

// A reader returns false on a bad value. --notice and --every then keep the value they had, while
// --from, --until and --since are left empty.
const ValueOption kValueOptions[] = {
    {"--notice",
     [](const QString& v, Command& c) {
         const std::optional<int> n = wholeNumber(v, 0, kMaxNotice);
         c.entry.notice = n ? std::to_string(*n) : c.entry.notice;
         return n.has_value();
     },
     [](const Command&) {
         return "--notice takes a number of days from 0 to " + std::to_string(kMaxNotice);
     }},
    {"--every",
     [](const QString& v, Command& c) {
         const std::optional<int> n = anyNumber(v);
         c.repeat.interval = n.value_or(c.repeat.interval);
         return n.has_value();
     },
     [](const Command&) { return std::string("--every takes a number of weeks or months"); }},
    {"--from",
     [](const QString& v, Command& c) {
         const bool monthly = c.entry.kind == RecurrenceKind::Monthly;
         // The kind is already known because WHEN was read before any option. A monthly event
         // takes a month such as "2026-03", any other kind a full date.
         c.repeat.from = isoDate(v, monthly ? kMonthFormat : kDayFormat);
         return c.repeat.from.has_value();
     },
     [](const Command& c) {
         return std::string(c.entry.kind == RecurrenceKind::Monthly
                                ? "--from takes a month as YYYY-MM for a monthly event"
                                : "--from takes a date as YYYY-MM-DD");
     }},
    {"--until",
     [](const QString& v, Command& c) {
         c.repeat.until = isoDate(v, kDayFormat);
         return c.repeat.until.has_value();
     },
     [](const Command&) { return std::string("--until takes a date as YYYY-MM-DD"); }},
    {"--since",
     [](const QString& v, Command& c) {
         c.sinceYear = anyNumber(v);
         return c.sinceYear.has_value();
     },
     [](const Command&) { return std::string("--since takes a year"); }},
};

// The option at `i` after WHEN, with its value; moves `i` past what it took.
std::optional<std::string> readOption(const QStringList& args, int& i, Command& c)
{
    const QString& name = args[i];
    if (name == QLatin1String("--birthday")) {
        c.birthday = true;
        return std::nullopt;
    }
    for (const ValueOption& option : kValueOptions) {
        if (name != QLatin1String(option.name))
            continue;
        // The ++i moves onto the value. When no value follows, i ends at the list's end and
        // parseAdd's loop stops with the failure.
        if (++i < args.size() && option.read(args[i], c))
            return std::nullopt;
        // --notice's message was there first, without the value
        const bool namesValue = i < args.size() && name != QLatin1String("--notice");
        // "--every x" gives "--every takes a number of weeks or months, not 'x'". A missing value,
        // or --notice, adds nothing after the message.
        return option.takes(c) + (namesValue ? ", not '" + args[i].toStdString() + "'" : "");
    }
    // Any word that begins with "--" before a "--" is taken as an option, so an unknown one is
    // refused rather than read as text.
    return "unknown option '" + name.toStdString() + "' after WHEN; put -- before a TEXT " +
           "that begins with --";
}

// --add KIND WHEN [OPTION]... TEXT; the options may come anywhere after WHEN, up to a "--",
// and only words that begin with "--" are options. The words of an unquoted TEXT are joined
// with blanks.
ParsedCommand parseAdd(Parser& p)
{
    // args[0] is "--add" itself, so KIND, WHEN and at least one TEXT word need three entries in
    // all.
    if (p.args.size() < 3)
        return p.fail("--add needs KIND WHEN TEXT");
    Command c;
    c.kind = CommandKind::Add;
    c.entry.notice = "0";
    // Monthly goes to readMonthly because its WHEN may fill the repeat request as well as the
    // entry.
    if (const auto why = p.args[1].compare(QLatin1String("monthly"), Qt::CaseInsensitive) == 0
                             ? readMonthly(p.args[2], c)
                             : readWhen(p.args[1], p.args[2], c.entry))
        return p.fail(*why);
    QStringList words;
    bool haveText = false, options = true;
    // readOption may move i past an option's value. Text words may sit on both sides of options:
    // "Party --notice 3 at home" gives "Party at home".
    for (int i = 3; i < p.args.size(); ++i) {
        if (options && p.args[i] == QLatin1String(kEndOfOptions)) {
            options = false;
        } else if (options && p.args[i].startsWith(QLatin1String(kEndOfOptions))) {
            if (const auto why = readOption(p.args, i, c))
                return p.fail(*why);
        } else {
            words << p.args[i];
            haveText = true;
        }
    }
    if (!haveText)
        return p.fail("--add needs the event's TEXT");
    c.entry.description = words.join(QLatin1Char(' ')).simplified().toStdString();
    p.result.command = c;
    return p.result;
}

ParsedCommand parseDue(Parser& p)
{
    Command c;
    c.kind = CommandKind::Due;
    if (p.args.size() > 2)
        return p.fail("--due takes at most one date");
    if (p.args.size() == 2) {
        const QDate day = QDate::fromString(p.args[1], Qt::ISODate);
        // The length check refuses any ISO form that is not exactly YYYY-MM-DD.
        if (!day.isValid() || p.args[1].size() != 10)
            return p.fail("--due takes a date as YYYY-MM-DD, not '" + p.args[1].toStdString() +
                          "'");
        c.day = day;
    }
    p.result.command = c;
    return p.result;
}

ParsedCommand parseFile(Parser& p, CommandKind kind)
{
    // args[0] is the option as typed, so the message names --export or --import.
    if (p.args.size() != 2 || p.args[1].isEmpty())
        return p.fail(p.args[0].toStdString() + " needs one FILE");
    Command c;
    c.kind = kind;
    c.file = p.args[1];
    p.result.command = c;
    return p.result;
}

// The password is read from standard input, never taken as an argument others could see.
ParsedCommand parseSyncSetup(Parser& p)
{
    if (p.args.size() != 3 || p.args[1].isEmpty() || p.args[2].isEmpty())
        return p.fail("--sync-setup needs the server's or calendar's URL and a USER");
    // StrictMode makes a malformed address invalid, which isSyncAddress then refuses.
    if (!isSyncAddress(QUrl(p.args[1], QUrl::StrictMode)))
        return p.fail(
            "--sync-setup takes an https:// address (http:// only to this computer), "
            "not '" +
            p.args[1].toStdString() + "'");
    Command c;
    c.kind = CommandKind::SyncSetup;
    c.server = p.args[1];
    c.user = p.args[2];
    p.result.command = c;
    return p.result;
}

ParsedCommand parseAlone(Parser& p, CommandKind kind)
{
    if (p.args.size() != 1)
        return p.fail(p.args[0].toStdString() + " takes no arguments");
    Command c;
    c.kind = kind;
    p.result.command = c;
    return p.result;
}

}  // namespace

ParsedCommand parseCommand(const QStringList& arguments)
{
    // value(0) gives an empty string when there are no arguments, which ends in "unknown option
    // ''".
    Parser p{arguments, {}};
    const QString option = arguments.value(0);
    if (option == QLatin1String("--help"))
        return parseAlone(p, CommandKind::Help);
    if (option == QLatin1String("--version"))
        return parseAlone(p, CommandKind::Version);
    if (option == QLatin1String("--list"))
        return parseAlone(p, CommandKind::List);
    if (option == QLatin1String("--due"))
        return parseDue(p);
    if (option == QLatin1String("--add"))
        return parseAdd(p);
    if (option == QLatin1String("--export"))
        return parseFile(p, CommandKind::Export);
    if (option == QLatin1String("--import"))
        return parseFile(p, CommandKind::Import);
    if (option == QLatin1String("--sync-setup"))
        return parseSyncSetup(p);
    if (option == QLatin1String("--sync"))
        return parseAlone(p, CommandKind::Sync);
    return p.fail("unknown option '" + option.toStdString() + "'");
}

bool changesEvents(CommandKind kind)
{
    // Only Add and Import change the events; every other kind only reads them or sets up sync.
    return kind == CommandKind::Add || kind == CommandKind::Import;
}

bool isSyncAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A password in the address would be kept in the clear with it.
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

}  // namespace vorundix
