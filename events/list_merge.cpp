#include "events/list_merge.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace vorundix {

namespace {

// What sameEvent() compares, as one text.
std::string contentKey(const EventRow& row)
{
    // a separator no field can hold: the file keeps one line per value
    return row.dateText + '\n' + row.noticeDays + '\n' + row.description + '\n' + row.repeatRule +
           '\n' + row.since;
}

// Identities that do not tell two rows apart: the same, or one not given yet.
bool identitiesFit(const EventRow& a, const EventRow& b)
{
    return a.syncId == b.syncId || a.syncId.empty() || b.syncId.empty();
}

// The rows of `theirs` by content; each found once, so that equal rows pair one to one.
class RowFinder {
public:
    explicit RowFinder(const std::vector<EventRow>& theirs)
        : m_theirs(theirs), m_taken(theirs.size())
    {
        for (size_t i = 0; i < theirs.size(); ++i)
            m_places[contentKey(theirs[i])].push_back(i);
    }

    // The row's own place first, then the one with its sync identity, then one without.
    std::optional<size_t> take(const EventRow& row, size_t hint)
    {
        if (hint < m_theirs.size() && !m_taken[hint] && m_theirs[hint].sameEvent(row) &&
            m_theirs[hint].syncId == row.syncId)
            return claim(hint);
        const auto found = m_places.find(contentKey(row));
        if (found == m_places.end())
            return std::nullopt;
        for (const bool exactly : {true, false}) {
            for (const size_t place : found->second) {
                const EventRow& their = m_theirs[place];
                if (!m_taken[place] &&
                    (exactly ? their.syncId == row.syncId : identitiesFit(their, row)))
                    return claim(place);
            }
        }
        return std::nullopt;
    }

private:
    size_t claim(size_t place)
    {
        m_taken[place] = true;
        return place;
    }

    const std::vector<EventRow>& m_theirs;
    std::vector<bool> m_taken;
    std::unordered_map<std::string, std::vector<size_t>> m_places;
};

// Each field changed from `was` to `now` replaces that field of `row`.
void applyFields(const EventRow& was, const EventRow& now, EventRow& row)
{
    for (std::string EventRow::*field :
         {&EventRow::dateText, &EventRow::noticeDays, &EventRow::description,
          &EventRow::pendingFlag, &EventRow::repeatRule, &EventRow::since, &EventRow::syncId}) {
        if (now.*field != was.*field)
            row.*field = now.*field;
    }
}

}  // namespace

RowMerge mergeRows(const std::vector<EventRow>& base, const std::vector<EventRow>& mine,
                   const std::vector<EventRow>& theirs)
{
    RowMerge merge{theirs, {}};
    RowFinder finder(theirs);
    const EventRow blank;
    for (size_t i = 0; i < base.size(); ++i) {
        const EventRow& was = base[i];
        const EventRow& now = i < mine.size() ? mine[i] : blank;
        if (was.isBlank()) {
            if (!now.isBlank())
                merge.rows.push_back(now);
            continue;
        }
        if (now == was && !now.isPending())
            continue;
        const std::optional<size_t> place = finder.take(was, i);
        if (!place) {
            // A pending mark alone has nothing left to go on; a change of the texts is told.
            if (!now.sameEvent(was))
                merge.unapplied.push_back({was, now});
            continue;
        }
        if (now.isBlank())
            merge.rows[*place] = EventRow{};
        else if (now == was)
            merge.rows[*place].pendingFlag = now.pendingFlag;
        else
            applyFields(was, now, merge.rows[*place]);
    }
    for (size_t i = base.size(); i < mine.size(); ++i) {
        if (!mine[i].isBlank())
            merge.rows.push_back(mine[i]);
    }
    return merge;
}

Settings mergeSettings(const Settings& base, const Settings& mine, const Settings& theirs)
{
    Settings merged = theirs;
    const auto take = [&](auto Settings::*field) {
        if (mine.*field != base.*field)
            merged.*field = mine.*field;
    };
    take(&Settings::checkInterval);
    take(&Settings::attentionSound);
    take(&Settings::pendingDuration);
    take(&Settings::showMissed);
    take(&Settings::showNotifications);
    return merged;
}

}  // namespace vorundix
