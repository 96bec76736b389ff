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

// The fields a date text names, read step by step; the zone is minutes east of UTC.
struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int offsetMinutes = 0;
};

// The RFC 822 parser reads at most this many characters of a date.
constexpr size_t kLongestRfc822Date = 199;

// The first characters of an RFC 822 date, lower-cased, as NUL-terminated narrow text that sscanf
// can read; kept on the stack. Characters outside ASCII cannot be part of any field, so they become
// '?'.
class Rfc822Text {
public:
    explicit Rfc822Text(std::u16string_view text) : size_(std::min(text.size(), kLongestRfc822Date)) {
        for (size_t index = 0; index < size_; ++index) {
            const char16_t character = text[index];
            characters_[index] = character < 0x80 ? static_cast<char>(std::tolower(character)) : '?';
        }
    }

    std::string_view View() const { return {characters_.data(), size_}; }
    const char* At(size_t position) const { return characters_.data() + position; }

private:
    std::array<char, kLongestRfc822Date + 1> characters_{};
    size_t size_;
};

bool IsBlank(char character) {
    return character == ' ' || character == '\t';
}

size_t SkipBlanks(std::string_view text, size_t position) {
    while (position < text.size() && IsBlank(text[position])) {
        ++position;
    }
    return position;
}

size_t SkipToken(std::string_view text, size_t position) {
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

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

// Reads "hhmm" (two digits of hours, two of minutes, with sscanf's rules) into minutes.
bool ReadZoneHoursAndMinutes(const char* digits, int sign, int& offsetMinutes) {
    int hours = 0;
    int minutes = 0;
    if (std::sscanf(digits, "%02d%02d", &hours, &minutes) < 2) {
        return false;
    }
    offsetMinutes = sign * (hours * 60 + minutes);
    return true;
}

// Reads a numeric zone ("-0500", "0100") into minutes east of UTC.
bool ReadNumericZone(const char* zone, int& offsetMinutes) {
    if (*zone == '-') {
        return ReadZoneHoursAndMinutes(zone + 1, -1, offsetMinutes);
    }
    return ReadZoneHoursAndMinutes(zone, 1, offsetMinutes);
}

// Reads a two- or four-digit field at the position with sscanf's rules.
bool ReadField(const std::string& text, size_t position, const char* format, int& value) {
    return std::sscanf(text.c_str() + position, format, &value) == 1;
}

// RFC 822, the optional day name: a token beginning with a day's three letters ("Tue," or
// "Tuesday"), then an optional comma, each followed by blanks. False when nothing follows it.
bool SkipRfc822DayName(std::string_view date, size_t& position) {
    const bool hasDayName = std::any_of(kDays.begin(), kDays.end(),
                                        [&](const char* day) { return date.compare(position, 3, day) == 0; });
    if (!hasDayName) {
        return true;
    }
    position = SkipBlanks(date, SkipToken(date, position));
    if (position >= date.size()) {
        return false;
    }
    if (date[position] == ',') {
        ++position;
    }
    position = SkipBlanks(date, position);
    return position < date.size();
}

// RFC 822, "10 Jun 2003": the day, the month by its first three letters and the year, two-digit
// years completed (below 50 in the 2000s). Moves past the three tokens and the blanks after them.
bool ReadRfc822DayMonthYear(const Rfc822Text& text, size_t& position, DateFields& fields) {
    const std::string_view date = text.View();
    char monthWord[kLongestRfc822Date + 1] = {};
    if (std::sscanf(text.At(position), "%d%199s%d", &fields.day, monthWord, &fields.year) < 3) {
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
    fields.month = static_cast<int>(month - kMonths.begin()) + 1;
    if (fields.year < 1900) {
        fields.year += fields.year < 50 ? 2000 : 1900;
    }
    return true;
}

// RFC 822, "04:00:00": hours, minutes and seconds, all three required. Moves past the token and
// the blanks after it.
bool ReadRfc822Time(const Rfc822Text& text, size_t& position, DateFields& fields) {
    if (std::sscanf(text.At(position), "%d:%d:%d", &fields.hour, &fields.minute, &fields.second) < 3) {
        return false;
    }
    position = SkipBlanks(text.View(), SkipToken(text.View(), position));
    return true;
}

// RFC 822, the zone: none is UTC; a numeric one ("-0500", "+0100"); or a name from the table, where
// one it does not hold also counts as UTC.
bool ReadRfc822Zone(const Rfc822Text& text, size_t position, DateFields& fields) {
    const std::string_view date = text.View();
    if (position < date.size() && date[position] == '+') {
        ++position;
    }
    char zone[kLongestRfc822Date + 1] = {};
    if (std::sscanf(text.At(position), "%199s", zone) != 1) {
        return true;
    }
    const char* numeric = zone;
    if (zone[0] != '-' && !IsDigit(zone[0])) {
        const auto named = std::find_if(kZones.begin(), kZones.end(), [&](const ZoneName& entry) {
            return std::strcmp(zone, entry.name) == 0;
        });
        numeric = named == kZones.end() ? "0000" : named->offset;
    }
    return ReadNumericZone(numeric, fields.offsetMinutes);
}

// ISO 8601, "2003-06-10T": a four-digit year, a two-digit month and a two-digit day, each ended by
// its separator, which must stand right after the field.
bool ReadIsoDate(const std::string& date, size_t& position, DateFields& fields) {
    if (date.find('-', position) != position + 4 || !ReadField(date, position, "%04d", fields.year)) {
        return false;
    }
    position += 5;
    if (date.find('-', position) != position + 2 || !ReadField(date, position, "%02d", fields.month)) {
        return false;
    }
    position += 3;
    const size_t upperSeparator = date.find('T', position);
    const size_t timeSeparator =
        upperSeparator != std::string::npos ? upperSeparator : date.find('t', position);
    if (timeSeparator != position + 2 || !ReadField(date, position, "%02d", fields.day)) {
        return false;
    }
    position += 3;
    return true;
}

// ISO 8601, "04:00", then optionally ":00" and a fraction of a second, which is skipped.
bool ReadIsoTime(const std::string& date, size_t& position, DateFields& fields) {
    if (date.find(':', position) != position + 2 || !ReadField(date, position, "%02d", fields.hour)) {
        return false;
    }
    position += 3;
    if (date.size() - position < 2 || !IsDigit(date[position]) || !IsDigit(date[position + 1])) {
        return false;
    }
    fields.minute = (date[position] - '0') * 10 + (date[position + 1] - '0');
    position += 2;
    if (position < date.size() && date[position] == ':') {
        ++position;
        if (!ReadField(date, position, "%02d", fields.second)) {
            return false;
        }
        position += std::min<size_t>(2, date.size() - position);
    }
    if (position < date.size() && date[position] == '.') {
        ++position;
        while (position < date.size() && IsDigit(date[position])) {
            ++position;
        }
    }
    return true;
}

// ISO 8601, the zone: "+hhmm", "-hhmm" or, as Atom writes it, "+hh:mm"; anything else ("Z", or
// nothing) is UTC.
bool ReadIsoZone(const std::string& date, size_t position, DateFields& fields) {
    if (position >= date.size() || (date[position] != '+' && date[position] != '-')) {
        return true;
    }
    const int sign = date[position] == '+' ? 1 : -1;
    const char* zone = date.c_str() + position + 1;
    const size_t zoneSize = date.size() - position - 1;
    if (zoneSize >= 5 && IsDigit(zone[0]) && IsDigit(zone[1]) && zone[2] == ':') {
        // Read like "+hhmm": the two digits of hours, then the minutes after the colon.
        int minutes = 0;
        if (std::sscanf(zone + 3, "%02d", &minutes) != 1) {
            return false;
        }
        fields.offsetMinutes = sign * (((zone[0] - '0') * 10 + (zone[1] - '0')) * 60 + minutes);
        return true;
    }
    return ReadZoneHoursAndMinutes(zone, sign, fields.offsetMinutes);
}

bool ToTimestamp(const DateFields& fields, Timestamp& result) {
    return ToTimestamp(UtcSeconds(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                                  fields.second, fields.offsetMinutes),
                       result);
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
    const Rfc822Text date(text);
    size_t position = SkipBlanks(date.View(), 0);
    if (position >= date.View().size()) {
        return false;
    }
    DateFields fields;
    if (!SkipRfc822DayName(date.View(), position) || !ReadRfc822DayMonthYear(date, position, fields) ||
        !ReadRfc822Time(date, position, fields) || !ReadRfc822Zone(date, position, fields)) {
        return false;
    }
    return ToTimestamp(fields, result);
}

bool ParseIso8601Date(std::u16string_view text, Timestamp& result) {
    std::string date;
    date.reserve(text.size());
    for (const char16_t character : text) {
        date += character < 0x80 ? static_cast<char>(character) : '?';
    }
    size_t position = 0;
    DateFields fields;
    if (!ReadIsoDate(date, position, fields) || !ReadIsoTime(date, position, fields) ||
        !ReadIsoZone(date, position, fields) || fields.year < 1900) {
        return false;
    }
    return ToTimestamp(fields, result);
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
