#pragma once

#include <chrono>
#include <string>

namespace quillan {

// The limits of one exchange and the certificates it trusts. Every limit is a value here so that
// tests can shorten it.
struct HttpOptions {
    // The longest a connection may take to be made: name lookup, TCP and TLS.
    std::chrono::milliseconds connectTimeLimit{30000};
    // The longest the exchange may go without a byte moving either way, waiting for the answer's
    // headers included.
    std::chrono::milliseconds stallTimeLimit{60000};
    // A PEM file of the certificate authorities to trust; empty for the system's store.
    std::string certificateAuthorities;
};

} // namespace quillan
