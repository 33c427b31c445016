#pragma once

#include <QDate>

#include <optional>
#include <string>

#include "events/event_row.h"
#include "events/repeat_rule.h"

namespace vorundix {

// The rule a row repeats by; none where its date text says it all, or where the stored rule
// does not fit the date text: a copy that does not know rules renumbers the rows on a removal
// but leaves their section as it was, so a rule may have come to sit beside another row.
std::optional<RepeatRule> rowRule(const EventRow& row);
bool ruleFitsDateText(const RepeatRule& rule, const std::string& dateText);

struct EventEntry;

// A checked entry's row: its rule's nearest date text as of `today` where it has a rule; a rule
// that adds nothing to its date text from `today` on is left out.
EventRow entryRow(const EventEntry& entry, QDate today, char separator);

// The year a yearly event counts from, and whether it is a birthday.
struct SinceYear {
    int year = 0;
    bool birthday = false;

    static constexpr int kFirst = 1;
    static constexpr int kLast = 9999;

    std::string text() const;  // "1986" or "1986 birthday"
    static std::optional<SinceYear> parse(const std::string& text);
};
// "since 1986", "born 1986".
std::string sinceWords(const SinceYear& since);
// None where the row is not yearly or its since text cannot be read.
std::optional<SinceYear> rowSince(const EventRow& row);

// The description as a reminder of the occurrence on `day` shows it: a counted yearly event
// gains its count, "Anna's birthday (turns 40)", "Wedding (25 years)"; from the first year on.
std::string describedOn(const EventRow& row, QDate day);
// What a row adds to its date text, in words: "every 2 weeks", "the last day, until
// 30/06/2027", "since 2001", "born 1986"; empty for a plain row.
std::string repeatSummary(const EventRow& row);

// The count of the latest occurrence on or before `today`: for a reminder still pending.
std::string countBy(const EventRow& row, QDate today);
// The count alone, " (turns 40)"; empty where there is nothing to count.
std::string countOn(const EventRow& row, int year);

}  // namespace vorundix
