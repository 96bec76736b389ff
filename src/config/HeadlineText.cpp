/*
 * Turns story data into the texts of the headline list and the story page, taking every word
 * through GetLocaleText so it follows the current language. Age-group codes map either to fixed
 * labels or, for the week groups, to weekday names counted back from Sunday. Times come from local
 * time, either as a 12-hour clock or as a month/day/year date, and FormatHeadlineTime picks one of
 * the two by group code.
 */
#include "config/HeadlineText.h"

#include "config/Locale.h"
#include "model/HeadlineTree.h"
#include "model/WeatherObject.h"
#include "platform/Utf.h"
#include "text/DateTime.h"

#include <cstdio>

namespace quillan {

namespace {

// Locale label numbers.
constexpr unsigned kTodayText = 108;
constexpr unsigned kSundayText = 109; // Sunday to Saturday follow in order
constexpr unsigned kLastWeekText = 116;
constexpr unsigned kTwoWeeksAgoText = 117;
constexpr unsigned kYesterdayText = 118;
constexpr unsigned kReallyOldText = 119;
constexpr unsigned kAmText = 120;
constexpr unsigned kPmText = 121;
constexpr unsigned kUnknownText = 122;

// Group codes 3 (Saturday) to 9 (Sunday) run backwards through the week.
constexpr uint32_t kSaturdayGroup = 3;
constexpr uint32_t kSundayGroup = 9;

} // namespace

std::u16string GetForecastDayName(uint32_t dayNumber) {
    // Day 3 gives 109 + 2 = 111, Tuesday; day 0, day 8 and anything higher all fall back to the
    // Today label.
    return GetLocaleText(dayNumber >= 1 && dayNumber <= 7 ? kSundayText + dayNumber - 1 : kTodayText);
}

std::u16string GetStoryTitle(const RssNewsObject& story) {
    // Only a nameless story whose class name reads WeatherObject takes the forecast day, and the
    // class-name check is what makes the downcast below valid.
    if (story.GetName().empty() && story.GetClassName() == u"WeatherObject") {
        return GetForecastDayName(static_cast<const WeatherObject&>(story).GetDayNumber());
    }
    return story.GetName();
}

std::u16string GetAgeGroupLabel(uint32_t code) {
    switch (code) {
    case HeadlineTree::kToday:
        return GetLocaleText(kTodayText);
    case HeadlineTree::kYesterday:
        return GetLocaleText(kYesterdayText);
    case HeadlineTree::kLastWeek:
        return GetLocaleText(kLastWeekText);
    case HeadlineTree::kTwoWeeksAgo:
        return GetLocaleText(kTwoWeeksAgoText);
    case HeadlineTree::kReallyOld:
        return GetLocaleText(kReallyOldText);
    default:
        break;
    }
    if (code >= kSaturdayGroup && code <= kSundayGroup) {
        // Code 9 gives 109, Sunday, and code 3 gives 109 + 6 = 115, Saturday.
        return GetLocaleText(kSundayText + (kSundayGroup - code));
    }
    return GetLocaleText(kUnknownText);
}

std::u16string FormatClockTime(Timestamp time) {
    const LocalTime local = ToLocalTime(time);
    // Hour 0 shows as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM.
    const int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d ", hour, local.minute);
    return ToUtf16(text) + GetLocaleText(local.hour < 12 ? kAmText : kPmText);
}

std::u16string FormatShortDate(Timestamp time) {
    const LocalTime local = ToLocalTime(time);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%04d", local.month, local.day, local.year);
    return ToUtf16(text);
}

std::u16string FormatHeadlineTime(Timestamp date, uint32_t groupCode) {
    // Only the Today group and the weekday groups up to Sunday count as this week; every other
    // code gets the date.
    const bool thisWeek = groupCode >= HeadlineTree::kToday && groupCode <= kSundayGroup;
    return thisWeek ? FormatClockTime(date) : FormatShortDate(date);
}

std::u16string FormatStoryDate(Timestamp date) {
    return FormatShortDate(date) + u" " + FormatClockTime(date);
}

} // namespace quillan
