// Fuzzes WeatherParser, the reader of the weather service's forecast answer: the entity filter in
// front of Expat, the "aws:" element rules, the dating of forecasts by weekday and the merging of a
// day and a night forecast into one item. The last byte picks the chunk size (low four bits) and
// the base date (high four bits: a day of the week, or a time near zero), and the whole input is the
// document.
#include "weather/WeatherParser.h"

#include "model/HeadlineTree.h"
#include "model/WeatherObject.h"
#include "support/FuzzInput.h"
#include "text/DateTime.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

// Thursday 13 June 2024, 12:00 UTC.
constexpr uint32_t kThursday = 1718280000;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckIconParts(const quillan::WeatherObject& item, int half) {
    uint32_t first = 99;
    uint32_t second = 99;
    uint32_t third = 99;
    const bool inTable = item.GetIconParts(half, first, second, third);
    Check(inTable == (item.GetConditionIcon(half) <= 176));
    Check(first <= 17 && second <= 2 && third <= 3);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Forecasts are dated by the local weekday of the base date: fix the zone, so an input
    // reproduces the same way every time.
    setenv("TZ", "Europe/Berlin", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t selector = quillan::fuzz::SelectorOf(data, size);
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    const uint32_t baseChoice = selector >> 4;
    const quillan::Timestamp base(baseChoice < 8 ? kThursday + baseChoice * 86400 : baseChoice - 8);

    quillan::HeadlineTree headlines;
    quillan::WeatherParser parser(headlines, base);
    if (!parser.Create()) {
        return 0;
    }
    quillan::fuzz::ParseInChunks(parser, document, quillan::fuzz::ChunkSizeFor(selector));

    Check(parser.GetTimestamp() == base);
    // Every item sits in the one group without age grouping, latest first, one item per date; each
    // came from a counted forecast, and a merged night came no earlier than the day it joined.
    Check(headlines.GetGroupCount() <= 1);
    Check(headlines.GetItemCount() <= parser.GetCount());
    std::set<uint32_t> dates;
    for (size_t group = 0; group < headlines.GetGroupCount(); ++group) {
        const quillan::HeadlineTree::Group& forecasts = headlines.GetGroup(group);
        Check(forecasts.GetCode() == quillan::HeadlineTree::kToday);
        for (size_t index = 0; index < forecasts.GetItemCount(); ++index) {
            Check(forecasts.GetItem(index).GetClassName() == u"WeatherObject");
            const auto& item = static_cast<const quillan::WeatherObject&>(forecasts.GetItem(index));
            Check(index == 0 || forecasts.GetItemDate(index - 1) >= item.GetDate());
            Check(dates.insert(item.GetDate().GetSeconds()).second);
            const int32_t itemIndex = item.GetItemIndex();
            Check(itemIndex >= 0 && uint32_t(itemIndex) < parser.GetCount());
            const int32_t nightIndex = item.GetNightIndex();
            Check(nightIndex == -1 || (nightIndex >= itemIndex && uint32_t(nightIndex) < parser.GetCount()));
            Check(item.GetDayParts() <= 3 && item.GetDayNumber() <= 7);
            CheckIconParts(item, 0);
            CheckIconParts(item, 1);
        }
    }
    return 0;
}
