/*
 * Shows the temperature-scale page with two radio buttons, preselects one from the stored setting
 * and writes the choice back on Done.
 */
#include "ui/WeatherPage.h"

#include "config/Settings.h"

#include <QRadioButton>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 257;
constexpr unsigned kHeading = 1003;
constexpr unsigned kFahrenheitButton = 1041;
constexpr unsigned kCelsiusButton = 1042;
// "TemperatureScale": 0 Fahrenheit; any other value asks the service for metric units.
constexpr uint32_t kFahrenheit = 0;
constexpr uint32_t kCelsius = 1;

} // namespace

WeatherPage::WeatherPage(Settings& settings, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDone, parent), settings_(settings) {
    AddHeading(kHeading);
    fahrenheit_ = &AddRadioButton(kFahrenheitButton);
    celsius_ = &AddRadioButton(kCelsiusButton);
    // Any nonzero stored value checks Celsius; Done then writes kCelsius, so a stored 2 becomes 1.
    const bool metric = settings_.GetTemperatureScale() != kFahrenheit;
    (metric ? celsius_ : fahrenheit_)->setChecked(true);
}

bool WeatherPage::OnDone() {
    // Done always succeeds and stores exactly one of the two values.
    settings_.SetTemperatureScale(celsius_->isChecked() ? kCelsius : kFahrenheit);
    return true;
}

} // namespace quillan
