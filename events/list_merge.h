#pragma once

#include <vector>

#include "events/event_row.h"
#include "events/settings.h"

namespace vorundix {

// A change made here that the file no longer had room for: its event was changed or removed
// by another program meanwhile. `now` is blank for a removal.
struct UnappliedChange {
    EventRow was;
    EventRow now;
};

struct RowMerge {
    // The file's rows with the changes made here on top: a removed row stays in its place,
    // blank, so that the rows keep the file's numbering; added rows come after them.
    std::vector<EventRow> rows;
    std::vector<UnappliedChange> unapplied;
};

// Puts the changes that turned `base` into `mine` on top of `theirs`, the file as another
// program left it. `mine` holds `base`'s rows in their places (changed, or blank when removed)
// and the rows added here after them. Each changed row is found in `theirs` by its content
// (date text, notice, description), its own place first; a field changed here replaces that
// field only. Pending marks are this machine's own: one kept here stays on its event.
RowMerge mergeRows(const std::vector<EventRow>& base, const std::vector<EventRow>& mine,
                   const std::vector<EventRow>& theirs);

// Each setting changed here since `base` is taken from `mine`, every other from `theirs`.
Settings mergeSettings(const Settings& base, const Settings& mine, const Settings& theirs);

}  // namespace vorundix
