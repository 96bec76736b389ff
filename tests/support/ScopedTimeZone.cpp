/*
 * Saves any TZ value, sets the new zone and calls tzset so the C library rereads it; the
 * destructor restores the saved value or unsets TZ and rereads it again.
 */
#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace quillan::test {

ScopedTimeZone::ScopedTimeZone(const char* zone) {
    if (const char* current = std::getenv("TZ")) {
        previous_ = current;
    }
    setenv("TZ", zone, 1);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
    if (previous_) {
        setenv("TZ", previous_->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace quillan::test
