#pragma once

#include "text/Timestamp.h"

#include <cstdint>
#include <string>

namespace quillan {

class RssNewsObject;

// The texts of the headline list and the story page in the program's language.

// The label of an age group: "Today", "Yesterday", the weekday names, "Last week", "Two weeks ago",
// "Really old", and "Unknown" for any other code.
std::u16string GetAgeGroupLabel(uint32_t code);

// The day a forecast is for, by its day number: the weekday's name for 1 (Sunday) to 7 (Saturday),
// "Today" for any other.
std::u16string GetForecastDayName(uint32_t dayNumber);
// The title a story shows: its own, or for a forecast without one, the day it is for.
std::u16string GetStoryTitle(const RssNewsObject& story);

// The local clock time in 12-hour form, "12:05 AM" or "11:59 PM".
std::u16string FormatClockTime(Timestamp time);
// The local date as month/day/year, "1/5/2008".
std::u16string FormatShortDate(Timestamp time);

// What a story row shows at the right: the clock time for a story of this week (groups 1 to 9),
// else the date.
std::u16string FormatHeadlineTime(Timestamp date, uint32_t groupCode);
// What the story page shows: the date and the clock time, "6/11/2024 8:00 AM".
std::u16string FormatStoryDate(Timestamp date);

} // namespace quillan
