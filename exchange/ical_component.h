#pragma once

#include <memory>

#include <libical/ical.h>

namespace vorundix {

// A libical component that frees itself, children included.
struct IcalComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using IcalComponent = std::unique_ptr<icalcomponent, IcalComponentDeleter>;

}  // namespace vorundix
