#pragma once

#include "feeds/FeedDocumentParser.h"
#include "model/HeadlineTree.h"
#include "model/WeatherObject.h"
#include "text/Timestamp.h"

#include <cstdint>
#include <string>

namespace quillan {

// Reads the weather service's forecast answer ("aws:" elements) into WeatherObject items, one per
// forecast date: a day forecast and the night forecast of the same date are merged into one item
// with both halves. Items go to the headline tree without age grouping, latest first. Undeclared
// HTML entities and single-byte encodings are read as by the feed readers.
class WeatherParser : public FeedDocumentParser {
public:
    // The tree is emptied by the answer's "forecasts" element and filled with its items; it must
    // outlive the parser. Forecast days are dated from baseDate (the channel's timestamp) by their
    // weekday: the first date on or after baseDate's local day that falls on that weekday.
    WeatherParser(HeadlineTree& headlines, Timestamp baseDate);

    // XmlEventParser:
    void Reset() override;

    // XmlTextParser:
    // Forecasts completed so far (a day and a night count as two).
    uint32_t GetCount() const override { return forecastCount_; }
    // The base date given at construction.
    const Timestamp& GetTimestamp() const override { return baseDate_; }

protected:
    // XmlEventParser:
    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;

private:
    void StartForecasts();
    void StartForecast();
    void ReadTitleAttributes(const char16_t** attributes);
    void ReadImageAttributes(const char16_t** attributes);
    void ReadHighAttributes(const char16_t** attributes);
    // The element's own text as every rule reads it: entity-decoded and trimmed.
    std::u16string TakeText() const;
    void EndTitle(const std::u16string& text);
    // Dates the forecast on the weekday (0 Sunday to 6 Saturday) and gives it its day number.
    void SetWeekday(uint32_t weekday);
    // Merges the finished forecast into the item of its date, or places it as a new item.
    void EndForecast();

    WeatherObject item_;
    Timestamp baseDate_;
    // The base date's local weekday, 0 Sunday to 6 Saturday.
    uint32_t baseWeekday_;
    // The current forecast's day was taken from an attribute, so its title text is not read.
    bool titled_ = false;
    HeadlineTree& headlines_;
    uint32_t forecastCount_ = 0;
};

} // namespace quillan
