/*
 * Reads an element's date, falling back to now, and picks the first inline image of a description,
 * skipping tracking pixels.
 */
#include "feeds/FeedText.h"

#include "text/DateTime.h"
#include "text/TextTools.h"

namespace quillan {

Timestamp ReadFeedDate(std::u16string text, bool iso8601) {
    TrimSpace(text);
    Timestamp date;
    const bool read = iso8601 ? ParseIso8601Date(text, date) : ParseRfc822Date(text, date);
    return read ? date : GetNow();
}

std::optional<std::u16string> FindInlineImage(const std::u16string& decodedHtml) {
    std::optional<std::u16string> source = FindHtmlAttribute(u"img", u"src", decodedHtml);
    // For the dot test, "photo.jpg" passes and "image.jpeg" fails, since its fourth character from
    // the end is "j".
    if (!source || source->size() < 4 || (*source)[source->size() - 4] != u'.') {
        return std::nullopt;
    }
    if (FindHtmlAttribute(u"img", u"width", decodedHtml) == u"1" ||
        FindHtmlAttribute(u"img", u"height", decodedHtml) == u"1") {
        return std::nullopt;
    }
    return source;
}

} // namespace quillan
