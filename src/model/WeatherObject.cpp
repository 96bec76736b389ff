/*
 * Stores one forecast day as two halves in two-element arrays. Every half argument passes through
 * Half, so any value other than 1 lands on the day half. Condition numbers come in as icon names
 * or as numbers, and GetIconParts turns a stored number into three drawing codes by looking it up
 * in kConditionParts. Clear resets the story fields through RssNewsObject and puts each weather
 * field back to its starting value, including a Fahrenheit flag of 1 and a night index of -1.
 */
#include "model/WeatherObject.h"

#include "platform/Utf.h"

#include <array>
#include <cstdio>

namespace quillan {

namespace {

// The drawing codes of one condition: the picture (0 to 17), then two overlays (0 to 2, 0 to 3).
struct ConditionParts {
    // The codes are held as uint8_t and widened to uint32_t by GetIconParts.
    uint8_t first;
    uint8_t second;
    uint8_t third;
};

// The drawing codes of the service's condition numbers 0 to 176, by number (8 to a line).
constexpr std::array<ConditionParts, 177> kConditionParts = {{
    {1, 1, 0},  {2, 0, 0},  {2, 2, 0},  {16, 1, 0}, {17, 1, 0}, {4, 0, 0},  {5, 0, 0},  {3, 1, 0},  // 0
    {6, 0, 0},  {10, 1, 0}, {0, 0, 0},  {6, 0, 3},  {6, 0, 0},  {2, 0, 0},  {4, 0, 0},  {4, 0, 3},  // 8
    {2, 2, 0},  {1, 2, 0},  {5, 0, 0},  {2, 1, 3},  {4, 0, 3},  {2, 0, 3},  {5, 0, 3},  {8, 1, 0},  // 16
    {2, 1, 0},  {9, 0, 0},  {17, 1, 0}, {10, 0, 3}, {9, 0, 3},  {6, 0, 3},  {5, 0, 3},  {1, 2, 0},  // 24
    {10, 0, 0}, {8, 2, 0},  {2, 2, 0},  {16, 2, 0}, {9, 0, 0},  {0, 0, 0},  {4, 1, 3},  {6, 1, 3},  // 32
    {6, 1, 0},  {4, 1, 0},  {4, 0, 3},  {6, 0, 3},  {6, 0, 0},  {4, 0, 0},  {14, 0, 0}, {14, 0, 2}, // 40
    {14, 0, 3}, {14, 0, 3}, {11, 0, 0}, {12, 0, 0}, {4, 1, 0},  {5, 1, 0},  {6, 0, 0},  {6, 0, 3},  // 48
    {15, 0, 0}, {15, 0, 3}, {13, 0, 0}, {13, 0, 3}, {13, 0, 2}, {13, 0, 3}, {6, 0, 0},  {4, 0, 0},  // 56
    {1, 1, 1},  {3, 1, 1},  {2, 1, 0},  {16, 1, 0}, {2, 1, 0},  {1, 1, 2},  {16, 2, 0}, {2, 2, 0},  // 64
    {16, 2, 0}, {16, 2, 0}, {1, 2, 2},  {2, 1, 0},  {0, 0, 0},  {0, 0, 0},  {6, 0, 3},  {6, 0, 3},  // 72
    {6, 0, 3},  {4, 0, 3},  {4, 0, 3},  {4, 0, 3},  {10, 1, 3}, {10, 1, 3}, {10, 1, 3}, {4, 0, 3},  // 80
    {4, 0, 3},  {4, 0, 3},  {9, 0, 3},  {9, 0, 3},  {9, 0, 3},  {5, 1, 3},  {5, 1, 3},  {5, 1, 3},  // 88
    {10, 0, 3}, {10, 0, 3}, {10, 0, 3}, {9, 0, 3},  {9, 0, 3},  {9, 0, 3},  {6, 0, 3},  {6, 0, 3},  // 96
    {6, 0, 3},  {5, 0, 3},  {5, 0, 3},  {5, 0, 3},  {4, 1, 3},  {4, 1, 3},  {4, 1, 3},  {6, 1, 3},  // 104
    {6, 1, 3},  {6, 1, 3},  {4, 0, 3},  {4, 0, 3},  {4, 0, 3},  {6, 0, 3},  {6, 0, 3},  {6, 0, 3},  // 112
    {14, 0, 3}, {14, 0, 3}, {14, 0, 3}, {14, 0, 3}, {14, 0, 3}, {14, 0, 3}, {6, 0, 3},  {6, 0, 3},  // 120
    {6, 0, 3},  {15, 0, 3}, {15, 0, 3}, {15, 0, 3}, {13, 0, 3}, {13, 0, 3}, {13, 0, 3}, {13, 0, 3}, // 128
    {13, 0, 3}, {13, 0, 3}, {6, 0, 3},  {4, 0, 3},  {10, 1, 3}, {4, 0, 3},  {9, 0, 3},  {5, 1, 3},  // 136
    {10, 0, 3}, {9, 0, 3},  {6, 0, 3},  {5, 1, 3},  {4, 1, 3},  {6, 1, 3},  {4, 0, 3},  {6, 0, 3},  // 144
    {14, 0, 3}, {14, 0, 3}, {6, 0, 3},  {15, 0, 3}, {13, 0, 3}, {13, 0, 3}, {11, 0, 0}, {12, 0, 0}, // 152
    {6, 0, 0},  {15, 0, 0}, {13, 0, 0}, {4, 0, 0},  {15, 0, 3}, {13, 0, 3}, {13, 0, 3}, {13, 0, 3}, // 160
    {13, 0, 3}, {15, 0, 3}, {13, 0, 3}, {13, 0, 3}, {15, 0, 3}, {13, 0, 3}, {13, 0, 3}, {15, 0, 3}, // 168
    {6, 0, 3},                                                                                      // 176
}};

} // namespace

WeatherObject::WeatherObject() = default;

void WeatherObject::Clear() {
    RssNewsObject::Clear();
    shortPrediction_ = {};
    conditionIcon_ = {};
    prediction_ = {};
    temperature_ = {};
    dayParts_ = 0;
    dayNumber_ = 0;
    // The value is 1 rather than 0, matching the member initialiser, so a cleared object reads
    // like a new one.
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
    // Only the last 11 characters are kept, which drops any path before a name with a three-digit
    // number: "icons/cond176.gif" becomes "cond176.gif" and gives 176.
    constexpr size_t kNameLength = 11; // "cond176.gif"
    if (text.size() > kNameLength) {
        text = text.substr(text.size() - kNameLength);
    }
    unsigned number = 0;
    // sscanf counts only the %u conversion, so the text is accepted once the number after "cond"
    // reads, whatever follows it. Text that does not begin with "cond" after trimming gives 0.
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
    // Only the exact text "9999" is replaced; anything else is copied unchanged.
    temperature_[Half(half)] = text == u"9999" ? std::u16string(u"--") : std::u16string(text);
}

void WeatherObject::AddDayParts(uint32_t bits) {
    // Bits accumulate across calls, and only Clear resets them.
    dayParts_ |= bits;
}

void WeatherObject::SetDayNumber(uint32_t number) {
    dayNumber_ = number;
}

void WeatherObject::SetFahrenheit(uint32_t flag) {
    fahrenheit_ = flag;
}

bool WeatherObject::GetIconParts(int half, uint32_t& first, uint32_t& second, uint32_t& third) const {
    const uint32_t condition = conditionIcon_[Half(half)];
    // The table has 177 rows, so numbers from 177 up zero all three outputs and return false.
    // Condition 9, for example, reads the second entry on the line marked 8.
    if (condition >= kConditionParts.size()) {
        first = second = third = 0;
        return false;
    }
    first = kConditionParts[condition].first;
    second = kConditionParts[condition].second;
    third = kConditionParts[condition].third;
    return true;
}

void WeatherObject::SetNightIndex(int32_t index) {
    nightIndex_ = index;
}

} // namespace quillan
