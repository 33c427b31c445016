#pragma once

#include <string>

namespace vorundix {

// The pending flag's two texts, compared exactly: nothing else marks a row pending.
inline constexpr char kPending[] = "Y";
inline constexpr char kNotPending[] = "N";

// One event as the user stored it: four texts, parsed only where they are used.
struct EventRow {
    std::string dateText;
    std::string noticeDays;
    std::string description;
    std::string pendingFlag;
    // Kept in sections of their own, which a copy that does not know them leaves alone; the
    // date text stays the nearest of the four kinds, so that such a copy still reminds.
    std::string repeatRule = {};  // a RepeatRule's text; empty where the date text says it all
    std::string since = {};       // a yearly event's first year: "1986", or "1986 birthday"
    // The identity a calendar server knows the event by, given by the sync; empty for none.
    std::string syncId = {};

    bool isPending() const { return pendingFlag == kPending; }
    bool isBlank() const
    {
        return dateText.empty() && noticeDays.empty() && description.empty() &&
               pendingFlag.empty() && repeatRule.empty() && since.empty() && syncId.empty();
    }
    // The same event: how a row is found again after the list was read anew, its rule and
    // first year included, so that rows alike but for them are told apart. The pending mark
    // is no part of it, nor the sync identity, which a row may not have been given yet.
    bool sameEvent(const EventRow& other) const
    {
        return dateText == other.dateText && noticeDays == other.noticeDays &&
               description == other.description && repeatRule == other.repeatRule &&
               since == other.since;
    }
    bool operator==(const EventRow&) const = default;
};

enum class EventColumn { DateText = 0, NoticeDays = 1, Description = 2, PendingFlag = 3 };
inline constexpr int kEventColumnCount = 4;

}  // namespace vorundix
