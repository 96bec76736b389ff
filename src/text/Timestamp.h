/*
 * Represents a moment as seconds since the epoch, with TimeSpan arithmetic and ordering by that
 * count. A "no time" value (0) orders before every other timestamp.
 */
#pragma once

#include "text/TimeSpan.h"

#include <compare>
#include <cstdint>

namespace quillan {

// A point in time: unsigned 32-bit seconds since 1970-01-01 00:00:00 UTC; 0 means no time.
class Timestamp {
public:
    constexpr Timestamp() = default;
    constexpr explicit Timestamp(uint32_t secondsSinceEpoch) : seconds_(secondsSinceEpoch) {}

    constexpr uint32_t GetSeconds() const { return seconds_; }
    constexpr bool IsNone() const { return seconds_ == 0; }

    constexpr auto operator<=>(const Timestamp&) const = default;

    constexpr Timestamp operator+(TimeSpan span) const {
        return Timestamp(seconds_ + span.GetTotalSeconds());
    }
    // All three operators wrap modulo 2^32, so subtracting a later timestamp gives a huge span,
    // not a negative one.
    constexpr Timestamp operator-(TimeSpan span) const {
        return Timestamp(seconds_ - span.GetTotalSeconds());
    }
    constexpr TimeSpan operator-(Timestamp earlier) const { return TimeSpan(seconds_ - earlier.seconds_); }

private:
    uint32_t seconds_ = 0;
};

} // namespace quillan
