#pragma once

#include <string>
#include <vector>

#include "events/event_row.h"

namespace vorundix {

class IniFile;

// A row's rule and first year are kept under its number in sections of their own, with the
// fingerprint of the row they belong to (its date text, notice and description) in [Owner], and
// there too, under "List", a fingerprint of all rows in their order. A copy that does not know
// them renumbers the rows on a removal and leaves these sections as they were. While the list
// is as it was saved, each belongs to the row of its number; after such a copy changed the list,
// to the one row with its owner's content. Where no row or several rows have it, it is dropped
// rather than given to the wrong event; so is a rule that does not fit its row's date text.
std::string ownerFingerprint(const EventRow& row);

// Writes the [Owner] section for `rows`, numbered 1..N, where any of them has a rule or a year.
void writeOwners(IniFile& ini, const std::vector<const EventRow*>& rows);

// Gives the stored rules and first years to `rows`, read under `numbers`.
void attachAdditions(std::vector<EventRow>& rows, const std::vector<long long>& numbers,
                     const IniFile& ini);

}  // namespace vorundix
