#include "exchange/command_arguments.h"

#include <QRegularExpression>

#include "platform/regional_settings.h"

namespace vorundix {

namespace {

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
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    e.day = std::to_string(day);
    e.monthName = kMonthNames[size_t(month - 1)];
    if (withYear)
        e.year = m.captured(QStringLiteral("year")).toStdString();
    return true;
}

// Only the years the Events Manager offers; a date outside them is a real date all the same.
std::optional<std::string> checkYear(const std::string& year)
{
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
        for (const char* name : kDayNames) {
            if (when.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                e.weekday = name;
        }
        if (e.weekday.empty())
            return "weekly takes a weekday name, not '" + when.toStdString() + "'";
    } else if (k == QLatin1String("monthly")) {
        e.kind = RecurrenceKind::Monthly;
        const std::optional<int> day = wholeNumber(when, 1, 31);
        if (!day)
            return "monthly takes a day from 1 to 31, not '" + when.toStdString() + "'";
        e.day = std::to_string(*day);
    } else if (k == QLatin1String("yearly")) {
        e.kind = RecurrenceKind::Yearly;
        if (!readDayMonth(when, QStringLiteral("^(?<month>\\d{2})-(?<day>\\d{2})$"), e, false))
            return "yearly takes a date as MM-DD, not '" + when.toStdString() + "'";
    } else {
        return "the kind of event is once, weekly, monthly or yearly, not '" + kind.toStdString() +
               "'";
    }
    return std::nullopt;
}

// --add KIND WHEN [--notice N] TEXT; --notice may come anywhere after WHEN, and the words of
// an unquoted TEXT are joined with blanks.
ParsedCommand parseAdd(Parser& p)
{
    if (p.args.size() < 3)
        return p.fail("--add needs KIND WHEN TEXT");
    Command c;
    c.kind = CommandKind::Add;
    c.entry.notice = "0";
    if (const auto why = readWhen(p.args[1], p.args[2], c.entry))
        return p.fail(*why);
    QStringList words;
    bool haveText = false;
    for (int i = 3; i < p.args.size(); ++i) {
        if (p.args[i] == QLatin1String("--notice")) {
            const std::optional<int> n =
                i + 1 < p.args.size() ? wholeNumber(p.args[i + 1], 0, kMaxNotice) : std::nullopt;
            if (!n)
                return p.fail("--notice takes a number of days from 0 to 364");
            c.entry.notice = std::to_string(*n);
            ++i;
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
    if (p.args.size() != 2 || p.args[1].isEmpty())
        return p.fail(p.args[0].toStdString() + " needs one FILE");
    Command c;
    c.kind = kind;
    c.file = p.args[1];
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
    return p.fail("unknown option '" + option.toStdString() + "'");
}

bool changesEvents(CommandKind kind)
{
    return kind == CommandKind::Add || kind == CommandKind::Import;
}

}  // namespace vorundix
