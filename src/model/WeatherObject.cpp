#include "model/WeatherObject.h"

#include "platform/Utf.h"

#include <cstdio>

namespace quillan {

WeatherObject::WeatherObject() = default;

void WeatherObject::Clear() {
    RssNewsObject::Clear();
    shortPrediction_ = {};
    conditionIcon_ = {};
    prediction_ = {};
    temperature_ = {};
    dayParts_ = 0;
    dayNumber_ = 0;
    fahrenheit_ = 1;
    nightIndex_ = -1;
}

std::u16string_view WeatherObject::GetClassName() const {
    return u"WeatherObject";
}

void WeatherObject::SetShortPrediction(int half, std::u16string text) {
    shortPrediction_[Half(half)] = std::move(text);
}

void WeatherObject::SetPrediction(int half, std::u16string text) {
    prediction_[Half(half)] = std::move(text);
}

void WeatherObject::SetConditionIconName(int half, std::u16string_view text) {
    if (text.empty()) {
        return;
    }
    constexpr size_t kNameLength = 11; // "cond176.gif"
    if (text.size() > kNameLength) {
        text = text.substr(text.size() - kNameLength);
    }
    unsigned number = 0;
    if (std::sscanf(ToUtf8(text).c_str(), "cond%u.gif", &number) != 1) {
        number = 0;
    }
    conditionIcon_[Half(half)] = number;
}

void WeatherObject::SetConditionIcon(int half, uint32_t number) {
    conditionIcon_[Half(half)] = number;
}

uint32_t WeatherObject::GetConditionIcon(int half) const {
    return conditionIcon_[Half(half)];
}

void WeatherObject::SetTemperature(int half, std::u16string_view text) {
    temperature_[Half(half)] = text == u"9999" ? std::u16string(u"--") : std::u16string(text);
}

void WeatherObject::AddDayParts(uint32_t bits) {
    dayParts_ |= bits;
}

void WeatherObject::SetDayNumber(uint32_t number) {
    dayNumber_ = number;
}

void WeatherObject::SetFahrenheit(uint32_t flag) {
    fahrenheit_ = flag;
}

// The condition table that maps numbers to drawing codes comes with the weather channel's views;
// until then no condition has a row.
bool WeatherObject::GetIconParts(int, uint32_t& first, uint32_t& second, uint32_t& third) const {
    first = second = third = 0;
    return false;
}

void WeatherObject::SetNightIndex(int32_t index) {
    nightIndex_ = index;
}

} // namespace quillan
