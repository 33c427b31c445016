#include "events/row_additions.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

#include "events/events_file.h"
#include "events/ini_file.h"
#include "events/row_identity.h"
#include "events/row_repeat.h"

namespace vorundix {

namespace {

struct Additions {
    std::string_view repeat, since, owner;
};

// Every number that holds a rule or a first year, beyond the count too: a removal by a copy
// that does not know them lowers the count and leaves them where they were.
std::map<long long, Additions> storedAdditions(const IniFile& ini)
{
    constexpr long long kAll = std::numeric_limits<long long>::max();
    std::map<long long, Additions> stored;
    for (const auto& [number, value] : ini.numberedValues(section::kRepeat, kAll))
        stored[number].repeat = value;
    for (const auto& [number, value] : ini.numberedValues(section::kSince, kAll))
        stored[number].since = value;
    if (!stored.empty()) {
        for (const auto& [number, value] : ini.numberedValues(section::kOwner, kAll)) {
            if (const auto at = stored.find(number); at != stored.end())
                at->second.owner = value;
        }
    }
    return stored;
}

void give(EventRow& row, const Additions& additions)
{
    row.repeatRule = additions.repeat;
    row.since = additions.since;
    if (!row.repeatRule.empty() && !rowRule(row))
        row.repeatRule.clear();
    if (!row.since.empty() && !rowSince(row))
        row.since.clear();
}

// The rows by fingerprint, built only when some additions moved.
class RowsByOwner {
public:
    explicit RowsByOwner(std::vector<EventRow>& rows) : m_rows(rows) {}

    EventRow* take(std::string_view owner)
    {
        if (m_places.empty()) {
            for (size_t i = m_rows.size(); i-- > 0;)
                m_places[ownerFingerprint(m_rows[i])].push_back(i);
        }
        const auto found = m_places.find(std::string(owner));
        while (found != m_places.end() && !found->second.empty()) {
            EventRow& row = m_rows[found->second.back()];
            found->second.pop_back();
            if (row.repeatRule.empty() && row.since.empty())
                return &row;
        }
        return nullptr;
    }

private:
    std::vector<EventRow>& m_rows;
    std::unordered_map<std::string, std::vector<size_t>> m_places;
};

}  // namespace

std::string ownerFingerprint(const EventRow& row)
{
    return contentFingerprint({&row.dateText, &row.noticeDays, &row.description});
}

void attachAdditions(std::vector<EventRow>& rows, const std::vector<long long>& numbers,
                     const IniFile& ini)
{
    const std::map<long long, Additions> stored = storedAdditions(ini);
    if (stored.empty())
        return;
    std::vector<const Additions*> moved;
    for (const auto& [number, additions] : stored) {
        const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
        EventRow* row =
            at != numbers.end() && *at == number ? &rows[size_t(at - numbers.begin())] : nullptr;
        // a hand-made file may give no owner: the number is all there is
        if (row && (additions.owner.empty() || additions.owner == ownerFingerprint(*row)))
            give(*row, additions);
        else if (!additions.owner.empty())
            moved.push_back(&additions);
    }
    RowsByOwner owners(rows);
    for (const Additions* additions : moved) {
        if (EventRow* row = owners.take(additions->owner))
            give(*row, *additions);
    }
}

}  // namespace vorundix
