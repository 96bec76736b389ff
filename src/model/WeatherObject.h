#pragma once

#include "model/RssNewsObject.h"

#include <array>

namespace quillan {

// One day of the weather channel's forecast: a day half (index 0) and a night half (index 1), each
// with its predictions, condition picture number and temperature.
class WeatherObject : public RssNewsObject {
public:
    WeatherObject();

    // RssObject:
    void Clear() override;
    std::u16string_view GetClassName() const override;

    virtual void SetShortPrediction(int half, std::u16string text);
    virtual void SetPrediction(int half, std::u16string text);
    // Reads the condition number from an icon name of the form "cond%u.gif" (a URL ending in one
    // works too); empty text changes nothing, unreadable text gives 0.
    virtual void SetConditionIconName(int half, std::u16string_view text);
    virtual void SetConditionIcon(int half, uint32_t number);
    virtual uint32_t GetConditionIcon(int half) const;
    // The service's "9999" is kept as "--".
    virtual void SetTemperature(int half, std::u16string_view text);
    virtual void AddDayParts(uint32_t bits);
    virtual void SetDayNumber(uint32_t number);
    virtual void SetFahrenheit(uint32_t flag);
    // The three drawing codes of the half's condition; false for a condition without a table row.
    virtual bool GetIconParts(int half, uint32_t& first, uint32_t& second, uint32_t& third) const;
    virtual void SetNightIndex(int32_t index);

    const std::u16string& GetShortPrediction(int half) const { return shortPrediction_[Half(half)]; }
    const std::u16string& GetPrediction(int half) const { return prediction_[Half(half)]; }
    const std::u16string& GetTemperature(int half) const { return temperature_[Half(half)]; }
    uint32_t GetDayParts() const { return dayParts_; }
    uint32_t GetDayNumber() const { return dayNumber_; }
    uint32_t GetFahrenheit() const { return fahrenheit_; }
    int32_t GetNightIndex() const { return nightIndex_; }

private:
    // Any half other than the night's is the day's.
    static size_t Half(int half) { return half == 1 ? 1 : 0; }

    std::array<std::u16string, 2> shortPrediction_;
    std::array<uint32_t, 2> conditionIcon_{};
    std::array<std::u16string, 2> prediction_;
    std::array<std::u16string, 2> temperature_;
    uint32_t dayParts_ = 0;
    uint32_t dayNumber_ = 0;
    uint32_t fahrenheit_ = 1;
    int32_t nightIndex_ = -1;
};

} // namespace quillan
