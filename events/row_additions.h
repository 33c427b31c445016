#pragma once

#include <string>
#include <vector>

#include "events/event_row.h"

namespace vorundix {

class IniFile;

// A row's rule and first year are kept under its number in sections of their own, with the
// fingerprint of the row they belong to (its date text, notice and description) in [Owner]. A
// copy that does not know them renumbers the rows on a removal and leaves these sections as
// they were; the fingerprint finds their row again. Where the row was changed by such a copy
// they belong to nothing and are dropped, as is a rule that does not fit its row's date text.
std::string ownerFingerprint(const EventRow& row);

// Gives the stored rules and first years to `rows`, read under `numbers`.
void attachAdditions(std::vector<EventRow>& rows, const std::vector<long long>& numbers,
                     const IniFile& ini);

}  // namespace vorundix
