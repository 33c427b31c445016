#pragma once

#include <optional>

#include "events/repeat_request.h"
#include "events/row_repeat.h"

namespace vorundix {

// What the repeat dialog adds to a new event: how a weekly or monthly event repeats, or the
// year a yearly event counts from. Empty until the user chooses something.
struct RepeatChoice {
    RepeatRequest request;
    std::optional<SinceYear> since;

    bool isEmpty() const { return request.asksNothing() && !since; }
};

}  // namespace vorundix
