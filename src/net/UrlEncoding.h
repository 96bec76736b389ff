#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

// One name and value of a form, sent in the order given.
struct FormField {
    std::u16string name;
    std::u16string value;
};
using FormFields = std::vector<FormField>;

// The text as UTF-8 in the form encoding of URLs: letters, digits and the ten characters
// "$-_.!*'()," stay, a space becomes '+', every other byte '%' and two upper-case hexadecimal
// digits. Nothing for an empty text.
std::optional<std::string> UrlEncode(std::u16string_view text);

// The fields as name=value pairs joined by '&', each part URL-encoded; a field whose name or value
// is empty is left out.
std::string FormEncode(const FormFields& fields);

} // namespace quillan
