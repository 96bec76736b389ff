#pragma once

#include <string_view>

namespace quillan {

// The elements of RSS 2.0, Atom and the weather service's answer that the feed readers act on.
enum class FeedElement {
    Other,
    Channel,        // "channel": RSS
    Feed,           // "feed": Atom
    Item,           // "item"
    Entry,          // "entry"
    Title,          // "title"
    Link,           // "link"
    PubDate,        // "pubDate"
    Updated,        // "updated"
    Description,    // "description"
    Summary,        // "summary"
    Author,         // "author"
    Name,           // "name"
    Enclosure,      // "enclosure"
    PostRank,       // "aiderss:postrank"
    PostRankColour, // "aiderss:postrank_color"
    Forecasts,      // "aws:forecasts"
    Forecast,       // "aws:forecast"
    City,           // "aws:city"
};

// Which element a name is: matched in full, prefix included, without regard to case.
FeedElement ClassifyFeedElement(std::u16string_view name);

} // namespace quillan
