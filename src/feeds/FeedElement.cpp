/*
 * Maps an element name to the feed element it names by a linear search of a fixed table, returning
 * Other when nothing matches.
 */
#include "feeds/FeedElement.h"

#include "platform/LetterCase.h"
#include "text/TextTools.h"

#include <array>
#include <utility>

namespace quillan {

FeedElement ClassifyFeedElement(std::u16string_view name) {
    static constexpr std::array<std::pair<std::u16string_view, FeedElement>, 18> kElements = {{
        {u"channel", FeedElement::Channel},
        {u"feed", FeedElement::Feed},
        {u"item", FeedElement::Item},
        {u"entry", FeedElement::Entry},
        {u"title", FeedElement::Title},
        {u"link", FeedElement::Link},
        {u"pubDate", FeedElement::PubDate},
        {u"updated", FeedElement::Updated},
        {u"description", FeedElement::Description},
        {u"summary", FeedElement::Summary},
        {u"author", FeedElement::Author},
        {u"name", FeedElement::Name},
        {u"enclosure", FeedElement::Enclosure},
        {u"aiderss:postrank", FeedElement::PostRank},
        {u"aiderss:postrank_color", FeedElement::PostRankColour},
        {u"aws:forecasts", FeedElement::Forecasts},
        {u"aws:forecast", FeedElement::Forecast},
        {u"aws:city", FeedElement::City},
    }};
    for (const auto& [elementName, element] : kElements) {
        // The length test rejects most names cheaply; the compare ignores ASCII case, so "PUBDATE"
        // is PubDate, while "postrank" without its prefix is Other.
        if (elementName.size() == name.size() && EqualsIgnoringAsciiCase(elementName, name)) {
            return element;
        }
    }
    // Any name not in the table, such as "atom:link", ends here.
    return FeedElement::Other;
}

} // namespace quillan
