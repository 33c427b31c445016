/*
 * Builds the bytes of an events file in the current format for tests: a version, a row count, each
 * row's fields under numbered keys in one section per field, and then the sound, interval and
 * duration settings.
 */
#include "tests/support/app_fixture.h"

namespace vorundix::test {

QByteArray eventsFileWith(const std::vector<EventRow>& rows, uint32_t interval,
                          const std::string& sound, uint32_t duration)
{
    IniFile ini;
    ini.writeString("Version", "Version", "v3");
    ini.writeString("Check", "Check", std::to_string(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Keys run from 1 up to the count written under Check, so the first row is stored as key
        // "1".
        const std::string key = std::to_string(i + 1);
        ini.writeString("Dates", key, rows[i].dateText);
        ini.writeString("Notice", key, rows[i].noticeDays);
        ini.writeString("Events", key, rows[i].description);
        ini.writeString("Pending", key, rows[i].pendingFlag);
    }
    ini.writeString("Sound", "AttentionSound", sound);
    ini.writeString("Interval", "CheckInterval", std::to_string(interval));
    ini.writeString("Duration", "PendingDuration", std::to_string(duration));
    return ini.serialize();
}

}  // namespace vorundix::test
