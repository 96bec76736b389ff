#pragma once

#include "text/Timestamp.h"

#include <string>
#include <string_view>

// While 0, conversions between timestamps and local time never apply daylight saving. Exported from
// the program under this exact name; starts at 1.
extern "C" int g_bUseDST;

namespace quillan {

// A wall-clock reading in the machine's time zone. dayOfWeek runs 1 to 7 with 1 = Sunday.
struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 5;
};

// Local time of the timestamp, through the C library's time-zone database (TZ).
LocalTime ToLocalTime(Timestamp timestamp);

// The timestamp of a local wall-clock reading; the day of week is ignored. A year before 1900, or a
// reading outside the timestamp's range, gives 0.
Timestamp FromLocalTime(const LocalTime& local);

// The current time. Tests may fix it with SetNowForTesting; Timestamp() returns to the real clock.
Timestamp GetNow();
void SetNowForTesting(Timestamp now);

// RFC 822 / RFC 1123 dates as RSS uses them ("Tue, 10 Jun 2003 04:00:00 GMT"). False when the text
// cannot be read; callers then date the item now.
bool ParseRfc822Date(std::u16string_view text, Timestamp& result);

// ISO 8601 dates as Atom and the service files use them ("2003-06-10T04:00:00Z"); the zone offset may
// be written +hhmm or +hh:mm.
bool ParseIso8601Date(std::u16string_view text, Timestamp& result);

// The channel store file's form: local time as "2007-03-05T18:02:44", no zone.
std::u16string FormatStoreTime(Timestamp timestamp);

// Reads FormatStoreTime's form as local time. Empty text gives 0 and false.
bool ParseStoreTime(std::u16string_view text, Timestamp& result);

} // namespace quillan
