#pragma once

namespace vorundix {

// What the program writes into the iCalendar files it exports.
inline constexpr char kProductId[] = "-//Vorundix//Vorundix events reminder//EN";
inline constexpr char kUidDomain[] = "@vorundix";
inline constexpr char kCalendarFileFilter[] = "iCalendar files (*.ics);;All files (*)";
// A yearly event's first year, and whether it is a birthday, for the import to count from.
inline constexpr char kSinceProperty[] = "X-VORUNDIX-SINCE";
inline constexpr char kBirthdayProperty[] = "X-VORUNDIX-BIRTHDAY";
inline constexpr char kTrueValue[] = "TRUE";

}  // namespace vorundix
