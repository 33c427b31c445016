/*
 * Turns a QLocale, or a fixed English set, into the RegionalSettings the program formats dates and
 * times with. fromLocale reads the locale's short date and long time formats and drops the time
 * zone from the time format. It takes the date separator from the date format and lists the long
 * and short month and day names. english fills the same fields from the name tables and a given
 * separator.
 */
#include "platform/regional_settings.h"

namespace vorundix {

// Example: "dd.MM.yyyy" gives '.' and "yyyy-MM-dd" gives '-'; a format made only of letters falls
// through to '/'.
QChar separatorOfDateFormat(const QString& format)
{
    for (QChar c : format) {
        if (!c.isLetter())
            return c;
    }
    return QLatin1Char('/');
}

QString withoutTimeZone(const QString& timeFormat)
{
    QString out;
    bool quoted = false;
    for (QChar c : timeFormat) {
        // Text inside quotes is literal in a Qt format, so a quoted 't' is kept, and the quote
        // marks are kept too. Example: "HH:mm:ss t" loses its 't', and simplified() then trims the
        // trailing space to give "HH:mm:ss".
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            out += c;
    }
    return out.simplified();
}

RegionalSettings RegionalSettings::fromLocale(const QLocale& locale)
{
    RegionalSettings s;
    s.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    s.longTimeFormat = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    s.dateSeparator = separatorOfDateFormat(s.shortDateFormat);
    for (int m = 1; m <= 12; ++m) {
        s.monthNames << locale.monthName(m, QLocale::LongFormat);
        s.shortMonthNames << locale.monthName(m, QLocale::ShortFormat);
    }
    for (int d : {7, 1, 2, 3, 4, 5, 6}) {  // Qt counts Monday as 1
        s.dayNames << locale.dayName(d, QLocale::LongFormat);
        s.shortDayNames << locale.dayName(d, QLocale::ShortFormat);
    }
    s.language = locale.language();
    return s;
}

RegionalSettings RegionalSettings::english(QChar separator)
{
    RegionalSettings s;
    s.shortDateFormat = QStringLiteral("dd%1MM%1yyyy").arg(separator);
    s.longTimeFormat = QStringLiteral("HH:mm:ss");
    s.dateSeparator = separator;
    for (const char* month : kMonthNames)
        s.monthNames << QString::fromLatin1(month);
    for (const char* day : kDayNames)
        s.dayNames << QString::fromLatin1(day);
    for (const QString& month : s.monthNames)
        s.shortMonthNames << month.left(3);
    for (const QString& day : s.dayNames)
        s.shortDayNames << day.left(3);
    s.language = QLocale::English;
    return s;
}

}  // namespace vorundix
