#pragma once

namespace vorundix {

// What the program writes into the iCalendar files it exports.
inline constexpr char kProductId[] = "-//Vorundix//Vorundix events reminder//EN";
inline constexpr char kUidDomain[] = "@vorundix";
inline constexpr char kCalendarFileFilter[] = "iCalendar files (*.ics);;All files (*)";

}  // namespace vorundix
