#pragma once

#include "ui/Canvas.h"
#include "ui/Color.h"
#include "ui/Rect.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillan {

// Draws a weather condition from its three drawing codes (WeatherObject::GetIconParts) as a small
// picture made of shapes, scaled to a square:
// - first (0-17), the weather: 0 unknown (a grey cloud), 1 clear, 2 cloudy, 3 sunny, 4 rain,
//   5 thunderstorm, 6 snow, 7 hot, 8 haze, 9 sleet, 10 flurries, 11 dust or smoke, 12 wind,
//   13 freezing rain, 14 fog, 15 hail, 16 partly cloudy, 17 mostly sunny;
// - second (0-2), the sky behind it: none, the sun, the moon;
// - third (0-3), a mark: none, wind streaks, a thermometer, or "chance of" (lighter precipitation
//   with a dotted rim under the cloud).
// Codes outside those ranges draw as 0.
class ForecastPainter {
public:
    // The moon's shadow and the cut-outs are drawn in the background colour.
    explicit ForecastPainter(Color background) : background_(background) {}

    void Paint(Canvas& canvas, const Rect& square, uint32_t first, uint32_t second, uint32_t third) const;

    static constexpr uint32_t kWeatherKinds = 18;

private:
    void PaintSun(Canvas& canvas, int centerX, int centerY, int radius) const;
    void PaintMoon(Canvas& canvas, int centerX, int centerY, int radius) const;
    void PaintCloud(Canvas& canvas, const Rect& box, Color color) const;
    void PaintDrops(Canvas& canvas, const Rect& area, int count, Color color) const;
    void PaintFlakes(Canvas& canvas, const Rect& area, int count) const;
    void PaintHail(Canvas& canvas, const Rect& area, int count) const;
    void PaintBolt(Canvas& canvas, const Rect& area) const;
    void PaintLines(Canvas& canvas, const Rect& area, int count, int thickness, Color color) const;
    void PaintThermometer(Canvas& canvas, const Rect& area) const;

    Color background_;
};

// A temperature as the Story view labels it: "High: 72.0 °F". A value that is not a number (the
// service's "--") is shown as it stands, without the unit.
std::u16string FormatTemperature(std::u16string_view label, std::u16string_view value, bool fahrenheit);

} // namespace quillan
