/*
 * Holds a duration as one count of seconds. The getters derive the days and the hour, minute and
 * second remainders from that count, and comparison is by the count.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace quillan {

// A length of time in whole seconds, unsigned 32-bit.
class TimeSpan {
public:
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(uint32_t seconds) : seconds_(seconds) {}
    // Computed in 32 bits, so spans of more than about 49710 days wrap.
    constexpr TimeSpan(uint32_t days, uint32_t hours, uint32_t minutes, uint32_t seconds)
        : seconds_(((days * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    constexpr uint32_t GetTotalSeconds() const { return seconds_; }
    constexpr uint32_t GetDays() const { return seconds_ / 86400; }
    // Example: 90061 seconds gives 1 day, 25 - 24 = 1 hour, 1501 - 1500 = 1 minute and 1 second.
    constexpr uint32_t GetHours() const { return seconds_ / 3600 - GetDays() * 24; }
    constexpr uint32_t GetTotalMinutes() const { return seconds_ / 60; }
    constexpr uint32_t GetMinutes() const { return seconds_ / 60 - (seconds_ / 3600) * 60; }
    constexpr uint32_t GetSeconds() const { return seconds_ % 60; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    uint32_t seconds_ = 0;
};

} // namespace quillan
