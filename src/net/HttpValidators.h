#pragma once

#include <string>

namespace quillan {

// What identifies one version of a resource: an answer's ETag and Last-Modified values, as the
// server wrote them. Sent back as conditions (If-None-Match, If-Modified-Since), they let the
// server answer 304 when nothing changed. An empty text means the value is absent.
struct HttpValidators {
    std::string entityTag;
    std::string lastModified;

    bool IsEmpty() const { return entityTag.empty() && lastModified.empty(); }
    bool operator==(const HttpValidators&) const = default;
};

} // namespace quillan
