#pragma once

#include <QString>

#include <vector>

#include "events/list_merge.h"

namespace vorundix {

class EventsFile;

// What the user is told when Events.dat was changed by another program and some changes made
// here no longer fit: each one, and why.
QString unappliedChangesMessage(const std::vector<UnappliedChange>& changes);

// Another program left Events.dat in a state that cannot be read whole.
QString unreadableFileMessage(const EventsFile& file);
// The same found at the start, when no list was read before.
QString unreadableAtStartMessage(const EventsFile& file);

// A command's refusal while another program is still writing Events.dat.
inline constexpr char kFileNotWhole[] =
    "Events.dat is being changed by another program and cannot be read whole yet; try again";

}  // namespace vorundix
