#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>

namespace vorundix {

// The English month and weekday names: the entry lists of the Events Manager and the fixed
// settings tests build on.
inline constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<const char*, 7> kDayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The user's regional settings as the program uses them, fixed at the moment they were read.
struct RegionalSettings {
    QString shortDateFormat;  // QDate::toString format
    QString longTimeFormat;   // QTime::toString format
    QChar dateSeparator;
    QStringList monthNames;  // January first
    QStringList dayNames;    // Sunday first
    QStringList shortMonthNames;
    QStringList shortDayNames;  // Sunday first
    QLocale::Language language = QLocale::English;

    static RegionalSettings fromLocale(const QLocale& locale);
    // Fixed English settings with "-" as separator; tests build on them.
    static RegionalSettings english(QChar separator = QLatin1Char('-'));

    QString shortDate(QDate date) const { return date.toString(shortDateFormat); }
    QString longTime(QTime time) const { return time.toString(longTimeFormat); }
};

// The first non-letter character of a short date format, "/" when it has none.
QChar separatorOfDateFormat(const QString& format);
// A long time format less the time zone that Qt adds to it: the clock shows the time of day.
QString withoutTimeZone(const QString& timeFormat);

}  // namespace vorundix
