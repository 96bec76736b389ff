#pragma once

#include <chrono>

namespace quillan {

// The time limits of a refresh; tests shorten them.
struct RequestTimeLimits {
    // How long a worker waits for its data connection to come up.
    std::chrono::milliseconds connection{60000};
    // How long a feed may take, counted from the start of the connection wait.
    std::chrono::milliseconds download{120000};
    // How long a favicon may take, and how long a media download may go without its file growing.
    std::chrono::milliseconds media{120000};
    // The longest a worker sleeps between two looks at its request or connection.
    std::chrono::milliseconds poll{250};
};

} // namespace quillan
