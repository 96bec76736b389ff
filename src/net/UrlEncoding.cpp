/*
 * Turns UTF-16 text into form-encoded UTF-8 and joins the form fields with it. u"a b/é" becomes
 * "a+b%2F%C3%A9": the space becomes '+', '/' (0x2F) is escaped, and é's two UTF-8 bytes become two
 * escapes.
 */
#include "net/UrlEncoding.h"

#include "platform/Utf.h"

namespace quillan {

namespace {

// Only ASCII letters, digits and the ten listed characters are kept as they are. Every byte of a
// multi-byte UTF-8 sequence is escaped.
bool IsKeptAsIs(unsigned char byte) {
    constexpr std::string_view kSafeCharacters = "$-_.!*'(),";
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           kSafeCharacters.find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::optional<std::string> UrlEncode(std::u16string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string encoded;
    for (const char character : ToUtf8(text)) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte == ' ') {
            encoded += '+';
        } else if (IsKeptAsIs(byte)) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

std::string FormEncode(const FormFields& fields) {
    std::string encoded;
    for (const FormField& field : fields) {
        const std::optional<std::string> name = UrlEncode(field.name);
        const std::optional<std::string> value = UrlEncode(field.value);
        // An empty name or value encodes to nothing, so the field is skipped. Because '&' goes
        // only before a later kept pair, skipped fields leave no stray separators.
        if (!name || !value) {
            continue;
        }
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += *name + '=' + *value;
    }
    return encoded;
}

} // namespace quillan
