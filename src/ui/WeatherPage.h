#pragma once

#include "ui/DialogFrame.h"

class QRadioButton;

namespace quillan {

class Settings;

// The Weather settings page (template 257): forecasts in degrees Fahrenheit or Celsius.
class WeatherPage : public DialogFrame {
public:
    WeatherPage(Settings& settings, QWidget* parent);

    QRadioButton& GetFahrenheitButton() const { return *fahrenheit_; }
    QRadioButton& GetCelsiusButton() const { return *celsius_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    Settings& settings_;
    QRadioButton* fahrenheit_ = nullptr; // child widget
    QRadioButton* celsius_ = nullptr;    // child widget
};

} // namespace quillan
