/*
 * Keeps each row's repeat rule and first year attached to the right row across copies that
 * renumber rows. On save, writeOwners records a fingerprint for every row that has either one,
 * plus a fingerprint of the whole list in order. On load, attachAdditions collects every stored
 * rule and year. It gives them out by number when the list fingerprint still matches or is absent,
 * and by unique content otherwise. Every value handed to a row passes through give, which drops a
 * rule or year the row's date text cannot carry.
 */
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

// The one key of [Owner] that is not a row number; it holds the fingerprint of the whole list.
constexpr char kListKey[] = "List";

struct Additions {
    std::string_view repeat, since, owner;
};

bool hasAdditions(const EventRow& row) { return !row.repeatRule.empty() || !row.since.empty(); }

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
    // Owners matter only for numbers that hold a rule or a year, so with none stored the section
    // is not read, and an owner with nothing beside it is ignored.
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
    // A rule must fit the row's date text and a year needs a yearly row; anything else is cleared
    // rather than kept beside the wrong event.
    if (!row.repeatRule.empty() && !rowRule(row))
        row.repeatRule.clear();
    if (!row.since.empty() && !rowSince(row))
        row.since.clear();
}

// Any change in the number, order or content of the rows changes this value.
std::string listFingerprint(const std::vector<std::string>& owners)
{
    std::vector<const std::string*> fields;
    fields.reserve(owners.size());
    for (const std::string& owner : owners)
        fields.push_back(&owner);
    return contentFingerprint(fields);
}

// As saved: by number, the owner (where one was saved) agreeing.
void giveByNumber(std::vector<EventRow>& rows, const std::vector<long long>& numbers,
                  const std::vector<std::string>& owners,
                  const std::map<long long, Additions>& stored)
{
    for (const auto& [number, additions] : stored) {
        // numbers must be ascending for lower_bound, and parallel to rows, one per row.
        const auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
        if (at == numbers.end() || *at != number)
            continue;
        const size_t place = size_t(at - numbers.begin());
        // An empty owner, as in a hand-made file, gives by number alone; an owner that differs
        // drops the entry.
        if (additions.owner.empty() || additions.owner == owners[place])
            give(rows[place], additions);
    }
}

// Changed by a copy that does not know them: by content, to the one row that has it.
void giveByContent(std::vector<EventRow>& rows, const std::vector<std::string>& owners,
                   const std::map<long long, Additions>& stored)
{
    std::unordered_map<std::string_view, std::vector<size_t>> places;
    for (size_t i = 0; i < owners.size(); ++i)
        places[owners[i]].push_back(i);
    for (const auto& [number, additions] : stored) {
        const auto found = places.find(additions.owner);
        // An empty owner matches no row, since every fingerprint is non-empty hex text; a
        // fingerprint shared by two rows gives to neither.
        if (found != places.end() && found->second.size() == 1)
            give(rows[found->second.front()], additions);
    }
}

}  // namespace

std::string ownerFingerprint(const EventRow& row)
{
    // Leaves out the rule and year themselves, so a row's owner can be computed before they are
    // attached to it.
    return contentFingerprint({&row.dateText, &row.noticeDays, &row.description});
}

void writeOwners(IniFile& ini, const std::vector<const EventRow*>& rows)
{
    // A file without rules or years gets no [Owner] section at all.
    if (std::none_of(rows.begin(), rows.end(), [](const EventRow* r) { return hasAdditions(*r); }))
        return;
    std::vector<std::string> owners;
    owners.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        owners.push_back(ownerFingerprint(*rows[i]));
        if (hasAdditions(*rows[i]))
            ini.writeString(section::kOwner, std::to_string(i + 1), owners.back());
    }
    ini.writeString(section::kOwner, kListKey, listFingerprint(owners));
}

void attachAdditions(std::vector<EventRow>& rows, const std::vector<long long>& numbers,
                     const IniFile& ini)
{
    const std::map<long long, Additions> stored = storedAdditions(ini);
    if (stored.empty())
        return;
    std::vector<std::string> owners;
    owners.reserve(rows.size());
    for (const EventRow& row : rows)
        owners.push_back(ownerFingerprint(row));
    const std::string mark = ini.readString(section::kOwner, kListKey, "");
    // a hand-made file may give no mark: the numbers are all there is
    if (mark.empty() || mark == listFingerprint(owners))
        giveByNumber(rows, numbers, owners, stored);
    else
        giveByContent(rows, owners, stored);
}

}  // namespace vorundix
