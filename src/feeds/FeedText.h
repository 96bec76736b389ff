#pragma once

#include "text/Timestamp.h"

#include <optional>
#include <string>

// Readings of element texts shared by the feed parsers.
namespace quillan {

// The date of an element's text (RFC 822 for RSS, ISO 8601 for Atom), or now when it cannot be
// read. Surrounding white space is ignored.
Timestamp ReadFeedDate(std::u16string text, bool iso8601);

// The address of the first image of an entity-decoded description: the "src" of the first "img",
// taken only when it is at least four characters long with a dot fourth from the end, and neither
// the tag's "width" nor its "height" is exactly "1" (a tracking pixel).
std::optional<std::u16string> FindInlineImage(const std::u16string& decodedHtml);

} // namespace quillan
