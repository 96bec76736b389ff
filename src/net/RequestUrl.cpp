#include "net/RequestUrl.h"

namespace quillan {

std::string EscapeRequestUrl(std::string_view url) {
    const size_t hostStart = url.find("://");
    if (hostStart == std::string_view::npos) {
        return std::string(url);
    }
    const size_t pathStart = url.find_first_of("/?#", hostStart + 3);
    if (pathStart == std::string_view::npos) {
        return std::string(url);
    }
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string escaped(url.substr(0, pathStart));
    for (const char character : url.substr(pathStart)) {
        const auto byte = static_cast<unsigned char>(character);
        // '%' itself is kept, so sequences that are already escaped pass through unchanged.
        if (byte == ' ' || byte >= 0x80) {
            escaped += '%';
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0x0F];
        } else {
            escaped += character;
        }
    }
    return escaped;
}

} // namespace quillan
