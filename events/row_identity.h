#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "events/event_row.h"

namespace vorundix {

// A row's identity on a calendar server is kept as "IDENTITY FINGERPRINT", the fingerprint
// being a hash of the row's content when it was saved. A copy that does not know identities
// renumbers rows and edits them without touching their identities, so an identity is given
// back to the row whose content still has its fingerprint, wherever that row now stands; a row
// changed by such a copy has none, and counts as a new event.
std::string rowFingerprint(const EventRow& row);
// The same hash over the given fields.
std::string contentFingerprint(const std::vector<const std::string*>& fields);
std::string identityText(const EventRow& row);

// Gives each row the identity stored for its content, in the order stored where rows are alike.
void restoreIdentities(std::vector<EventRow>& rows,
                       const std::vector<std::pair<long long, std::string_view>>& stored);

}  // namespace vorundix
