/*
 * Parses the weather service's XML answer into WeatherObject items as element events arrive. Start
 * events reset state for the whole answer or for one forecast and read the day part, icon, unit
 * and weekday from attributes; end events put the element's decoded text into the current item.
 * When a forecast element ends, the item is merged into the first group's item of the same date
 * and class, or placed as a new one, so a date's day and night forecasts end as one item. Dates
 * come from weekday names counted forward from the base date.
 */
#include "weather/WeatherParser.h"

#include "platform/LetterCase.h"
#include "text/DateTime.h"
#include "text/HtmlToText.h"
#include "text/TextTools.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace quillan {

namespace {

// The answer's elements that the parser acts on, named without their "aws:" prefix.
enum class WeatherElement {
    // Any element without the prefix, or with a name not listed below.
    Other,
    Forecasts,
    Forecast,
    Title,
    Image,
    Icon,
    High,
    Low,
    ShortTitle,
    ShortPrediction1,
    ShortPrediction2,
    Prediction,
    Description,
};

constexpr std::u16string_view kPrefix = u"aws:";

// Which element a name is: the prefix is required, the rest is matched without regard to case.
WeatherElement ClassifyWeatherElement(std::u16string_view name) {
    // The short aliases "hi" and "lo" map to the same elements as "high" and "low"; matching is by
    // whole name, so "forecasts" and "forecast" never collide.
    static constexpr std::array<std::pair<std::u16string_view, WeatherElement>, 14> kElements = {{
        {u"forecasts", WeatherElement::Forecasts},
        {u"forecast", WeatherElement::Forecast},
        {u"title", WeatherElement::Title},
        {u"image", WeatherElement::Image},
        {u"icon", WeatherElement::Icon},
        {u"high", WeatherElement::High},
        {u"hi", WeatherElement::High},
        {u"low", WeatherElement::Low},
        {u"lo", WeatherElement::Low},
        {u"short-title", WeatherElement::ShortTitle},
        {u"short-prediction1", WeatherElement::ShortPrediction1},
        {u"short-prediction2", WeatherElement::ShortPrediction2},
        {u"prediction", WeatherElement::Prediction},
        {u"description", WeatherElement::Description},
    }};
    // The prefix too is matched without case, so "AWS:High" is High.
    if (!StartsWithIgnoringAsciiCase(name, kPrefix)) {
        return WeatherElement::Other;
    }
    name.remove_prefix(kPrefix.size());
    for (const auto& [elementName, element] : kElements) {
        if (EqualsIgnoringAsciiCase(elementName, name)) {
            return element;
        }
    }
    return WeatherElement::Other;
}

// Text is kept only for elements whose content is read at their end; Icon is read from its
// attributes only.
bool WantsText(WeatherElement element) {
    return element != WeatherElement::Other && element != WeatherElement::Forecasts &&
           element != WeatherElement::Forecast && element != WeatherElement::Icon;
}

// Runs HtmlToText over the text, which this takes by value.
std::u16string PlainText(std::u16string text) {
    HtmlToText(text);
    return text;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// The weekday (0 Sunday to 6 Saturday) whose name begins the text, of the names given.
template <size_t Count>
std::optional<uint32_t> FindWeekday(std::u16string_view text,
                                    const std::array<std::u16string_view, Count>& names) {
    for (uint32_t weekday = 0; weekday < Count; ++weekday) {
        if (StartsWithIgnoringAsciiCase(text, names[weekday])) {
            return weekday;
        }
    }
    return std::nullopt;
}

// Saturday has no short name here: an alttitle that starts with none of these six falls back to
// kSaturday.
constexpr std::array<std::u16string_view, 6> kShortDayNames = {u"sun", u"mon", u"tue",
                                                               u"wed", u"thu", u"fri"};
constexpr std::array<std::u16string_view, 7> kDayNames = {u"sunday",   u"monday", u"tuesday", u"wednesday",
                                                          u"thursday", u"friday", u"saturday"};
constexpr uint32_t kSaturday = 6;

} // namespace

WeatherParser::WeatherParser(HeadlineTree& headlines, Timestamp baseDate)
    : baseDate_(baseDate), baseWeekday_(uint32_t(ToLocalTime(baseDate).dayOfWeek - 1)),
      headlines_(headlines) {}

void WeatherParser::Reset() {
    // Clears the same state as a new forecasts element does, after the base parser's own reset.
    FeedDocumentParser::Reset();
    item_.Clear();
    titled_ = false;
    headlines_.Clear();
    forecastCount_ = 0;
}

void WeatherParser::OnStartElement(const char16_t* name, const char16_t** attributes) {
    const WeatherElement element = ClassifyWeatherElement(name);
    switch (element) {
    case WeatherElement::Forecasts:
        StartForecasts();
        break;
    case WeatherElement::Forecast:
        StartForecast();
        break;
    case WeatherElement::Title:
        ReadTitleAttributes(attributes);
        break;
    case WeatherElement::Image:
    case WeatherElement::Icon:
        ReadImageAttributes(attributes);
        break;
    case WeatherElement::High:
        ReadHighAttributes(attributes);
        break;
    default:
        break;
    }
    // Whether the element's text is collected is set on entry, so its end can take that text with
    // TakeText.
    EnterElement(WantsText(element));
    XmlTextParser::OnStartElement(name, attributes);
}

void WeatherParser::StartForecasts() {
    item_.Clear();
    headlines_.Clear();
    titled_ = false;
    forecastCount_ = 0;
}

void WeatherParser::StartForecast() {
    item_.Clear();
    // A forecast's index is its place among the forecasts completed so far, day and night each
    // counted: 0, 1, 2 and so on.
    item_.SetItemIndex(int32_t(forecastCount_));
    titled_ = false;
}

void WeatherParser::ReadTitleAttributes(const char16_t** attributes) {
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        if (EqualsIgnoringAsciiCase(attributes[index], u"alttitle")) {
            // The weekday comes from the attribute, and titled_ keeps the title's text from dating
            // the forecast a second time.
            SetWeekday(FindWeekday(attributes[index + 1], kShortDayNames).value_or(kSaturday));
            titled_ = true;
        }
    }
}

void WeatherParser::ReadImageAttributes(const char16_t** attributes) {
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        const std::u16string_view attribute = attributes[index];
        const std::u16string_view value = attributes[index + 1];
        if (EqualsIgnoringAsciiCase(attribute, u"dayornight")) {
            // dayornight "0" marks the day half (part 1); any other value marks the night (part
            // 2).
            item_.AddDayParts(value == u"0" ? 1 : 2);
        } else if (EqualsIgnoringAsciiCase(attribute, u"icon")) {
            // The icon name is stored lower-cased in the first half's slot.
            item_.SetConditionIconName(0, ToLowerAscii(value));
        }
    }
}

void WeatherParser::ReadHighAttributes(const char16_t** attributes) {
    for (size_t index = 0; attributes[index] != nullptr; index += 2) {
        if (StartsWithIgnoringAsciiCase(attributes[index], u"unit")) {
            const std::u16string_view unit = attributes[index + 1];
            // A unit value ending in 'f' or 'F', such as "F" or "degF", means Fahrenheit; "C" or
            // an empty value does not.
            item_.SetFahrenheit(!unit.empty() && ToLowerAscii(unit.back()) == u'f' ? 1 : 0);
        }
    }
}

void WeatherParser::OnEndElement(const char16_t* name) {
    const WeatherElement element = ClassifyWeatherElement(name);
    if (WantsText(element)) {
        std::u16string text = TakeText();
        switch (element) {
        case WeatherElement::ShortTitle:
        case WeatherElement::ShortPrediction1:
            item_.SetShortPrediction(0, PlainText(std::move(text)));
            break;
        case WeatherElement::ShortPrediction2:
            // The second short prediction is appended to the first with a space: "Partly" and
            // "Cloudy" give "Partly Cloudy".
            item_.SetShortPrediction(0, item_.GetShortPrediction(0) + u" " + PlainText(std::move(text)));
            break;
        case WeatherElement::Prediction:
            item_.SetPrediction(0, PlainText(std::move(text)));
            break;
        case WeatherElement::Description:
            // The description is only entity-decoded and trimmed, not run through PlainText.
            item_.SetDescription(std::move(text));
            break;
        case WeatherElement::Image:
            // The element's text names the icon only while the first slot holds no icon (0), so an
            // icon attribute takes precedence.
            if (item_.GetConditionIcon(0) == 0) {
                item_.SetConditionIconName(0, text);
            }
            break;
        case WeatherElement::High:
            // Temperatures keep their text: the high goes to slot 0, the low to slot 1.
            item_.SetTemperature(0, text);
            break;
        case WeatherElement::Low:
            item_.SetTemperature(1, text);
            break;
        case WeatherElement::Title:
            if (!titled_) {
                EndTitle(text);
            }
            break;
        default:
            break;
        }
    } else if (element == WeatherElement::Forecast) {
        EndForecast();
    }
    // Cleared at the end of every element, not only at the end of a title.
    titled_ = false;
    LeaveElement();
    XmlTextParser::OnEndElement(name);
}

std::u16string WeatherParser::TakeText() const {
    std::u16string text = GetText();
    DecodeEntities(text);
    TrimSpace(text);
    return text;
}

void WeatherParser::EndTitle(const std::u16string& text) {
    const std::u16string lower = ToLowerAscii(text);
    // "morning" is checked first, so a title naming both a morning and a night counts as the day
    // part. "Tonight" contains "night", giving part 2, and starts with no full day name, so it is
    // dated on the base weekday, which is the base date itself.
    if (Contains(lower, u"morning")) {
        item_.AddDayParts(1);
    } else if (Contains(lower, u"evening") || Contains(lower, u"night")) {
        // "tonight" is a night as well.
        item_.AddDayParts(2);
    }
    SetWeekday(FindWeekday(lower, kDayNames).value_or(baseWeekday_));
}

void WeatherParser::SetWeekday(uint32_t weekday) {
    // Counts forward to the next date on that weekday: with a Thursday base (4), Monday (1) gives
    // 1 - 4 = -3, plus 7, so 4 days on; the base weekday itself gives 0 days.
    int days = int(weekday) - int(baseWeekday_);
    if (days < 0) {
        days += 7;
    }
    item_.SetDate(baseDate_ + TimeSpan(uint32_t(days), 0, 0, 0));
    // Day numbers run from 1 (Sunday) to 7 (Saturday).
    item_.SetDayNumber(weekday + 1);
}

void WeatherParser::EndForecast() {
    WeatherObject* existing = nullptr;
    // Only the first group is searched; its items are matched on date and class name.
    if (headlines_.GetGroupCount() > 0) {
        HeadlineTree::Group& group = headlines_.GetGroup(0);
        for (size_t index = 0; index < group.GetItemCount() && existing == nullptr; ++index) {
            RssNewsObject& story = group.GetItem(index);
            if (story.GetDate() == item_.GetDate() && story.GetClassName() == item_.GetClassName()) {
                // A story with this item's date and class name is taken to be a WeatherObject.
                existing = static_cast<WeatherObject*>(&story);
            }
        }
    }
    if (existing != nullptr) {
        // The half to fill is 1 when the finished forecast carries the night part, else 0. For a
        // night merged after its day, slot 1 gets the night's short prediction, prediction and
        // icon from its slot 0, and its temperature from its slot 1, which holds the low.
        const int half = (item_.GetDayParts() & 2) != 0 ? 1 : 0;
        existing->AddDayParts(item_.GetDayParts());
        existing->SetShortPrediction(half, item_.GetShortPrediction(0));
        existing->SetPrediction(half, item_.GetPrediction(0));
        existing->SetConditionIcon(half, item_.GetConditionIcon(0));
        existing->SetTemperature(half, item_.GetTemperature(half));
        if (half == 1) {
            // The night's own item index is kept next to the index the merged item was placed
            // with.
            existing->SetNightIndex(item_.GetItemIndex());
        }
    } else {
        // A copy of item_ is placed; item_ itself is cleared by the next forecast element.
        headlines_.Place(std::make_unique<WeatherObject>(item_), false);
    }
    ++forecastCount_;
}

} // namespace quillan
