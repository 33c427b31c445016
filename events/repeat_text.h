#pragma once

#include <QDate>

#include <string>

#include "events/repeat_rule.h"

namespace vorundix {

// The date text of the four plain kinds nearest to a rule, kept in the row's date column so
// that a copy that does not know the rules still reminds of something close: every N weeks on
// Friday is "Friday : Weekly"; a monthly rule is the Monthly day of its next occurrence from
// `today` (at most the 28th, the last day a Monthly row may have).
std::string nearestDateText(const RepeatRule& rule, QDate today, char separator);

// The date text of the rule's occurrence on `day`, its own day even beyond the 28th: for a
// heading, where the stored text would name a day earlier than the real one.
std::string occurrenceDateText(const RepeatRule& rule, QDate day, char separator);

// The rule in words, after the date text: "every 2 weeks", "the 2nd Tuesday", "the last day of
// every 3 months, until 30-06-2027"; empty for a rule that adds nothing to its date text. With
// `withStart`, its first day too: "every 2 weeks, from 18-12-2026".
std::string repeatWords(const RepeatRule& rule, char separator, bool withStart = false);

}  // namespace vorundix
