#include "text/DateTime.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <string>

extern "C" {
__attribute__((visibility("default"))) int g_bUseDST = 1;
}

namespace quillan {

namespace {

std::atomic<uint32_t> g_fixedNow{0};
std::mutex g_timeZoneLock;
std::optional<std::string> g_loadedZone;

// Reloads the zone only when TZ has changed: with TZ unset, every tzset() looks at /etc/localtime
// on disk again. Called with g_timeZoneLock held.
void RefreshTimeZone() {
    const char* variable = std::getenv("TZ");
    const std::string zone = variable ? std::string("=") + variable : std::string();
    if (g_loadedZone != zone) {
        tzset();
        g_loadedZone = zone;
    }
}

// Seconds east of UTC that local time is at the instant. Called with g_timeZoneLock held.
int64_t LocalOffsetAt(int64_t utcSeconds) {
    const time_t seconds = static_cast<time_t>(utcSeconds);
    std::tm broken{};
    localtime_r(&seconds, &broken);
    return broken.tm_gmtoff;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), valid for any month and day
// values: months outside 1..12 and days past the month's end carry into the next units.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (month <= 0) {
        month += 12;
        --year;
    }
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool ToTimestamp(int64_t seconds, Timestamp& result) {
    if (seconds < 0 || seconds > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    result = Timestamp(static_cast<uint32_t>(seconds));
    return true;
}

// UTC seconds of a wall time read in a zone `offsetMinutes` east of UTC.
int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second, int offsetMinutes) {
    return DaysFromCivil(year, month, day) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second -
           int64_t(offsetMinutes) * 60;
}

// The date parsers work on a lower-cased narrow copy; characters outside ASCII cannot be part of any
// field they read, so they become '?'.
std::string NarrowLowerCase(std::u16string_view text, size_t limit) {
    std::string narrow;
    narrow.reserve(std::min(text.size(), limit));
    for (size_t index = 0; index < text.size() && index < limit; ++index) {
        const char16_t character = text[index];
        narrow += character < 0x80 ? static_cast<char>(std::tolower(character)) : '?';
    }
    return narrow;
}

bool IsBlank(char character) {
    return character == ' ' || character == '\t';
}

size_t SkipBlanks(const std::string& text, size_t position) {
    while (position < text.size() && IsBlank(text[position])) {
        ++position;
    }
    return position;
}

size_t SkipToken(const std::string& text, size_t position) {
    while (position < text.size() && !IsBlank(text[position])) {
        ++position;
    }
    return position;
}

struct ZoneName {
    const char* name;
    const char* offset;
};

constexpr std::array kZones{
    ZoneName{"ut", "0000"},   ZoneName{"gmt", "0000"},  ZoneName{"est", "-0500"}, ZoneName{"edt", "-0400"},
    ZoneName{"cst", "-0600"}, ZoneName{"cdt", "-0500"}, ZoneName{"mst", "-0700"}, ZoneName{"mdt", "-0600"},
    ZoneName{"pst", "-0800"}, ZoneName{"pdt", "-0700"}, ZoneName{"a", "-0100"},   ZoneName{"z", "0000"},
    ZoneName{"m", "-1200"},   ZoneName{"n", "0100"},    ZoneName{"y", "1200"},
};

constexpr std::array<const char*, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<const char*, 7> kDays{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// Reads a numeric zone ("-0500", "0100") into minutes east of UTC.
bool ReadNumericZone(const char* zone, int& offsetMinutes) {
    int sign = 1;
    if (*zone == '-') {
        sign = -1;
        ++zone;
    }
    int hours = 0;
    int minutes = 0;
    if (std::sscanf(zone, "%02d%02d", &hours, &minutes) < 2) {
        return false;
    }
    offsetMinutes = sign * (hours * 60 + minutes);
    return true;
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

// Reads a two- or four-digit field at the start of the text with sscanf's rules.
bool ReadField(const std::string& text, const char* format, int& value) {
    return std::sscanf(text.c_str(), format, &value) == 1;
}

} // namespace

LocalTime ToLocalTime(Timestamp timestamp) {
    std::lock_guard lock(g_timeZoneLock);
    RefreshTimeZone();
    time_t seconds = timestamp.GetSeconds();
    std::tm broken{};
    localtime_r(&seconds, &broken);
    if (g_bUseDST == 0 && broken.tm_isdst > 0) {
        // Standard time all year: the zone's standard offset, without the daylight adjustment.
        seconds = static_cast<time_t>(timestamp.GetSeconds()) - timezone;
        gmtime_r(&seconds, &broken);
    }
    return LocalTime{broken.tm_year + 1900, broken.tm_mon + 1, broken.tm_mday,    broken.tm_hour,
                     broken.tm_min,         broken.tm_sec,     broken.tm_wday + 1};
}

Timestamp FromLocalTime(const LocalTime& local) {
    if (local.year < 1900) {
        return Timestamp();
    }
    std::lock_guard lock(g_timeZoneLock);
    RefreshTimeZone();
    const int64_t wallClock =
        UtcSeconds(local.year, local.month, local.day, local.hour, local.minute, local.second, 0);
    int64_t seconds = 0;
    if (g_bUseDST == 0) {
        seconds = wallClock + timezone;
    } else {
        // The offset in force at the instant the wall clock names: start from the offset at the
        // wall-clock reading taken as UTC and correct once, which settles on either side of a change.
        seconds = wallClock - LocalOffsetAt(wallClock);
        seconds = wallClock - LocalOffsetAt(seconds);
    }
    Timestamp result;
    ToTimestamp(seconds, result);
    return result;
}

Timestamp GetNow() {
    if (const uint32_t fixed = g_fixedNow.load()) {
        return Timestamp(fixed);
    }
    Timestamp now;
    ToTimestamp(std::time(nullptr), now);
    return now;
}

void SetNowForTesting(Timestamp now) {
    g_fixedNow.store(now.GetSeconds());
}

bool ParseRfc822Date(std::u16string_view text, Timestamp& result) {
    if (text.empty()) {
        return false;
    }
    const std::string date = NarrowLowerCase(text, 199);
    size_t position = SkipBlanks(date, 0);
    if (position >= date.size()) {
        return false;
    }
    const bool hasDayName = std::any_of(kDays.begin(), kDays.end(),
                                        [&](const char* day) { return date.compare(position, 3, day) == 0; });
    if (hasDayName) {
        position = SkipBlanks(date, SkipToken(date, position));
        if (position >= date.size()) {
            return false;
        }
        if (date[position] == ',') {
            ++position;
        }
        position = SkipBlanks(date, position);
        if (position >= date.size()) {
            return false;
        }
    }
    int day = 0;
    int year = 0;
    char monthWord[200] = {};
    if (std::sscanf(date.c_str() + position, "%d%199s%d", &day, monthWord, &year) < 3) {
        return false;
    }
    for (int token = 0; token < 3; ++token) {
        position = SkipBlanks(date, SkipToken(date, SkipBlanks(date, position)));
    }
    const auto month = std::find_if(kMonths.begin(), kMonths.end(),
                                    [&](const char* name) { return std::strncmp(monthWord, name, 3) == 0; });
    if (month == kMonths.end()) {
        return false;
    }
    if (year < 1900) {
        year += year < 50 ? 2000 : 1900;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (std::sscanf(date.c_str() + position, "%d:%d:%d", &hour, &minute, &second) < 3) {
        return false;
    }
    position = SkipBlanks(date, SkipToken(date, position));
    if (position < date.size() && date[position] == '+') {
        ++position;
    }
    char zone[200] = {};
    int offsetMinutes = 0;
    if (std::sscanf(date.c_str() + position, "%199s", zone) == 1) {
        const char* numeric = zone;
        if (zone[0] != '-' && !IsDigit(zone[0])) {
            const auto named = std::find_if(kZones.begin(), kZones.end(), [&](const ZoneName& entry) {
                return std::strcmp(zone, entry.name) == 0;
            });
            numeric = named == kZones.end() ? "0000" : named->offset;
        }
        if (!ReadNumericZone(numeric, offsetMinutes)) {
            return false;
        }
    }
    const int monthNumber = static_cast<int>(month - kMonths.begin()) + 1;
    return ToTimestamp(UtcSeconds(year, monthNumber, day, hour, minute, second, offsetMinutes), result);
}

bool ParseIso8601Date(std::u16string_view text, Timestamp& result) {
    std::string date;
    date.reserve(text.size());
    for (const char16_t character : text) {
        date += character < 0x80 ? static_cast<char>(character) : '?';
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (date.find('-') != 4 || !ReadField(date, "%04d", year)) {
        return false;
    }
    date.erase(0, 5);
    if (date.find('-') != 2 || !ReadField(date, "%02d", month)) {
        return false;
    }
    date.erase(0, 3);
    const size_t timeSeparator = date.find('T') != std::string::npos ? date.find('T') : date.find('t');
    if (timeSeparator != 2 || !ReadField(date, "%02d", day)) {
        return false;
    }
    date.erase(0, 3);
    if (date.find(':') != 2 || !ReadField(date, "%02d", hour)) {
        return false;
    }
    date.erase(0, 3);
    if (date.size() < 2 || !IsDigit(date[0]) || !IsDigit(date[1])) {
        return false;
    }
    minute = (date[0] - '0') * 10 + (date[1] - '0');
    date.erase(0, 2);
    if (!date.empty() && date[0] == ':') {
        date.erase(0, 1);
        if (!ReadField(date, "%02d", second)) {
            return false;
        }
        date.erase(0, std::min<size_t>(2, date.size()));
    }
    if (!date.empty() && date[0] == '.') {
        size_t end = 1;
        while (end < date.size() && IsDigit(date[end])) {
            ++end;
        }
        date.erase(0, end);
    }
    int offsetMinutes = 0;
    if (!date.empty() && (date[0] == '+' || date[0] == '-')) {
        const int sign = date[0] == '+' ? 1 : -1;
        std::string zone = date.substr(1);
        // Atom writes the offset with a colon (+02:00); read it like +0200.
        if (zone.size() >= 5 && IsDigit(zone[0]) && IsDigit(zone[1]) && zone[2] == ':') {
            zone.erase(2, 1);
        }
        int zoneHours = 0;
        int zoneMinutes = 0;
        if (std::sscanf(zone.c_str(), "%02d%02d", &zoneHours, &zoneMinutes) < 2) {
            return false;
        }
        offsetMinutes = sign * (zoneHours * 60 + zoneMinutes);
    }
    if (year < 1900) {
        return false;
    }
    return ToTimestamp(UtcSeconds(year, month, day, hour, minute, second, offsetMinutes), result);
}

std::u16string FormatStoreTime(Timestamp timestamp) {
    const LocalTime local = ToLocalTime(timestamp);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.year, local.month, local.day,
                  local.hour, local.minute, local.second);
    return std::u16string(text, text + std::strlen(text));
}

bool ParseStoreTime(std::u16string_view text, Timestamp& result) {
    result = Timestamp();
    if (text.empty()) {
        return false;
    }
    std::string narrow;
    for (const char16_t character : text.substr(0, 64)) {
        narrow += character < 0x80 ? static_cast<char>(character) : '?';
    }
    LocalTime local;
    if (std::sscanf(narrow.c_str(), "%04d-%02d-%02dT%02d:%02d:%02d", &local.year, &local.month, &local.day,
                    &local.hour, &local.minute, &local.second) < 6) {
        return false;
    }
    result = FromLocalTime(local);
    return true;
}

} // namespace quillan
