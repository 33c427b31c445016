#pragma once

#include <QString>

#include <string>
#include <vector>

#include "events/event_row.h"
#include "events/events_file.h"
#include "events/ini_file.h"

namespace vorundix::test {

// What a copy that knows only the four texts of a row does when it saves: the rows renumbered
// 1..N and the count set, every section it does not know ([Repeat], [Since], [Owner], [Sync])
// left as it was.
inline void saveAsAnOlderCopy(const QString& path, const std::vector<EventRow>& rows)
{
    IniFile ini = IniFile::load(path);
    const char* names[] = {section::kDates, section::kNotice, section::kEvents, section::kPending};
    for (const char* name : names)
        ini.eraseSection(name);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string key = std::to_string(i + 1);
        ini.writeString(section::kDates, key, rows[i].dateText);
        ini.writeString(section::kNotice, key, rows[i].noticeDays);
        ini.writeString(section::kEvents, key, rows[i].description);
        ini.writeString(section::kPending, key, rows[i].pendingFlag);
    }
    ini.writeString(section::kCheck, "Check", std::to_string(rows.size()));
    ini.save(path);
}

// Such a copy's removal of row `removed` (counted from 1).
inline void removeAsAnOlderCopy(const QString& path, size_t removed)
{
    const IniFile ini = IniFile::load(path);
    std::vector<EventRow> rows;
    for (const auto& [number, date] : ini.numberedValues(section::kDates, 1000)) {
        const std::string key = std::to_string(number);
        if (size_t(number) != removed)
            rows.push_back({std::string(date), ini.readString(section::kNotice, key, ""),
                            ini.readString(section::kEvents, key, ""),
                            ini.readString(section::kPending, key, "")});
    }
    saveAsAnOlderCopy(path, rows);
}

}  // namespace vorundix::test
