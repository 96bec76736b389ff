/*
 * Draws a forecast picture on a grid of 16 units scaled to the square. Paint first derives a
 * layout from the weather code, then draws in a fixed order: sky body, cloud with its rim,
 * precipitation or streak lines, and last the corner mark, so later shapes cover earlier ones.
 * Each private helper draws one element into the rectangle or centre Paint hands it, using only
 * the canvas's line, ellipse, rectangle and polygon calls. FormatTemperature is a separate text
 * helper that rewrites a numeric value to one decimal place.
 */
#include "ui/ForecastPainter.h"

#include "ui/Brush.h"
#include "ui/Pen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace quillan {

namespace {

// 0x00BBGGRR colours of the pictures.
constexpr Color kSunColor{0x1FC8FF};
constexpr Color kMoonColor{0xC8F0F5};
constexpr Color kLightCloud{0xE6E6E6};
constexpr Color kGreyCloud{0xA8A8A8};
constexpr Color kStormCloud{0x707070};
constexpr Color kRainColor{0xFFA040};
constexpr Color kIceColor{0xFFE6B4};
constexpr Color kSnowColor{0xFFFFFF};
constexpr Color kHazeColor{0xB4C8D2};
constexpr Color kDustColor{0x5A8CB4};
constexpr Color kFogColor{0xC0C0C0};
constexpr Color kWindColor{0xE6D2B4};
constexpr Color kHotColor{0x2828E6};

enum class Sky { None, Sun, Moon };

// cloud decides whether a cloud is drawn, and in which colour; bigSky keeps the sky body large and
// central even when a cloud is drawn.
struct Layout {
    bool cloud = false;
    Color cloudColor = kLightCloud;
    bool bigSky = false;
};

} // namespace

void ForecastPainter::Paint(Canvas& canvas, const Rect& square, uint32_t first, uint32_t second,
                            uint32_t third) const {
    const int side = std::min(square.GetWidth(), square.GetHeight());
    // Squares with a side under 8 pixels draw nothing.
    if (side < 8) {
        return;
    }
    // One unit is a sixteenth of the shorter side, at least 1: a 48-pixel square gives 3, so grid
    // points 0 to 16 map to 0 to 48 pixels from the top-left corner.
    const int unit = std::max(side / 16, 1);
    const int left = square.left;
    const int top = square.top;
    // Weather codes of 18 or more draw as 0, the grey cloud.
    const uint32_t weather = first < kWeatherKinds ? first : 0;
    Sky sky = second == 1 ? Sky::Sun : second == 2 ? Sky::Moon : Sky::None;
    // Clear, sunny, hot and mostly sunny get the sun even when the second code asks for no sky; an
    // explicit moon is kept.
    if (sky == Sky::None && (weather == 1 || weather == 3 || weather == 7 || weather == 17)) {
        sky = Sky::Sun;
    }
    // Only mark 3 means "chance of"; it halves the precipitation and adds the dotted rim.
    const bool chance = third == 3;

    Layout layout;
    switch (weather) {
    case 0:
        layout.cloud = true;
        layout.cloudColor = kGreyCloud;
        break;
    case 1:
    case 3:
    case 7:
        layout.bigSky = true;
        break;
    case 5:
        layout.cloud = true;
        layout.cloudColor = kStormCloud;
        break;
    // Haze, dust, wind and fog draw no cloud, so any sky body behind them is drawn large.
    case 8:
    case 11:
    case 12:
    case 14:
        break;
    case 16:
        layout.cloud = true;
        break;
    case 17:
        layout.cloud = true;
        layout.bigSky = true;
        break;
    // The remaining codes get a cloud: light for cloudy (2), grey for rain, snow, sleet, flurries,
    // freezing rain and hail.
    default:
        layout.cloud = true;
        layout.cloudColor = weather == 2 ? kLightCloud : kGreyCloud;
        break;
    }

    // The sky body: large and central on a clear day, small in the upper left behind a cloud.
    if (sky != Sky::None) {
        // With unit 3 on a square at 0,0: a large body has radius 15 at (24, 24), raised to (24,
        // 18) when a cloud is also drawn; a small one has radius 9 at (15, 15).
        const bool big = layout.bigSky || !layout.cloud;
        const int radius = big ? unit * 5 : unit * 3;
        const int centerX = big ? left + side / 2 : left + unit * 5;
        const int centerY = big ? top + side / 2 - (layout.cloud ? unit * 2 : 0) : top + unit * 5;
        if (sky == Sky::Sun) {
            PaintSun(canvas, centerX, centerY, radius);
        } else {
            PaintMoon(canvas, centerX, centerY, radius);
        }
    }

    // Columns 3 to 13 and rows 11 to 15: the band under the cloud where precipitation falls.
    const Rect below{left + unit * 3, top + unit * 11, left + unit * 13, top + unit * 15};
    if (layout.cloud) {
        // Mostly sunny's cloud is small and at the lower right so the big sun shows; partly
        // cloudy's covers the right side; every other cloud spans the middle.
        const Rect cloudBox =
            weather == 17   ? Rect{left + unit * 7, top + unit * 7, left + unit * 15, top + unit * 12}
            : weather == 16 ? Rect{left + unit * 4, top + unit * 5, left + unit * 15, top + unit * 12}
                            : Rect{left + unit * 2, top + unit * 3, left + unit * 14, top + unit * 11};
        PaintCloud(canvas, cloudBox, layout.cloudColor);
        if (chance) {
            Pen dotted(Pen::Style::Dot, 1, kSnowColor);
            // The rim runs one pixel under the cloud, inset one unit from each side.
            canvas.DrawLine(dotted, cloudBox.left + unit, cloudBox.bottom + 1, cloudBox.right - unit,
                            cloudBox.bottom + 1);
        }
    }
    // Four drops or flakes normally and two for "chance of"; sleet and flurries halve that again,
    // but never below 1.
    const int fall = chance ? 2 : 4;
    switch (weather) {
    case 4:
        PaintDrops(canvas, below, fall, kRainColor);
        break;
    case 5:
        PaintBolt(canvas, below);
        // Thunderstorm: the bolt across the band and a single drop in its left third.
        PaintDrops(canvas, Rect{below.left, below.top, below.left + below.GetWidth() / 3, below.bottom}, 1,
                   kRainColor);
        break;
    case 6:
        PaintFlakes(canvas, below, fall);
        break;
    case 9:
        PaintDrops(canvas, below, std::max(fall / 2, 1), kRainColor);
        // The flakes are shifted one unit right of the drops so the two rows do not land on the
        // same x.
        PaintFlakes(canvas, below.Offset(unit, 0), std::max(fall / 2, 1));
        break;
    case 10:
        PaintFlakes(canvas, below, std::max(fall / 2, 1));
        break;
    case 13:
        PaintDrops(canvas, below, fall, kIceColor);
        break;
    case 15:
        PaintHail(canvas, below, fall + 1);
        break;
    case 8:
        // The line-only kinds each use their own band, count and thickness: haze 2 lines one unit
        // thick, dust 3, wind 3 of one pixel, fog 4 of two units.
        PaintLines(canvas, Rect{left + unit * 2, top + unit * 11, left + unit * 14, top + unit * 15}, 2, unit,
                   kHazeColor);
        break;
    case 11:
        PaintLines(canvas, Rect{left + unit * 2, top + unit * 4, left + unit * 14, top + unit * 13}, 3, unit,
                   kDustColor);
        break;
    case 12:
        PaintLines(canvas, Rect{left + unit * 2, top + unit * 4, left + unit * 14, top + unit * 12}, 3, 1,
                   kWindColor);
        break;
    case 14:
        PaintLines(canvas, Rect{left + unit, top + unit * 4, left + unit * 15, top + unit * 14}, 4, unit * 2,
                   kFogColor);
        break;
    default:
        break;
    }

    // Wind streaks go at the lower left and take precedence; a thermometer goes at the lower right
    // for mark 2 and for hot weather, so hot weather with mark 1 shows only the streaks.
    if (third == 1) {
        PaintLines(canvas, Rect{left, top + unit * 12, left + unit * 6, top + unit * 16}, 2, 1, kWindColor);
    } else if (third == 2 || weather == 7) {
        PaintThermometer(canvas, Rect{left + unit * 13, top + unit * 8, left + unit * 16, top + unit * 16});
    }
}

void ForecastPainter::PaintSun(Canvas& canvas, int centerX, int centerY, int radius) const {
    // Ray thickness is a fifth of the radius, at least 1 pixel.
    const Pen ray(Pen::Style::Solid, std::max(radius / 5, 1), kSunColor);
    // Eight rays 45 degrees apart, from 0.75 to 1.45 of the radius, so each begins at the disc's
    // edge; radius 15 gives rays from 11 to 22 pixels out.
    for (int index = 0; index < 8; ++index) {
        const double angle = index * std::numbers::pi / 4;
        const auto at = [&](double distance, bool horizontal) {
            return int(std::lround((horizontal ? std::cos(angle) : std::sin(angle)) * distance));
        };
        const double inner = radius * 0.75;
        const double outer = radius * 1.45;
        canvas.DrawLine(ray, centerX + at(inner, true), centerY + at(inner, false), centerX + at(outer, true),
                        centerY + at(outer, false));
    }
    const Rect disc{centerX - radius * 3 / 4, centerY - radius * 3 / 4, centerX + radius * 3 / 4,
                    centerY + radius * 3 / 4};
    canvas.DrawEllipse(Pen(Pen::Style::Solid, 1, kSunColor), Brush(kSunColor), disc);
}

void ForecastPainter::PaintMoon(Canvas& canvas, int centerX, int centerY, int radius) const {
    const Rect disc{centerX - radius, centerY - radius, centerX + radius, centerY + radius};
    canvas.DrawEllipse(Pen(Pen::Style::Solid, 1, kMoonColor), Brush(kMoonColor), disc);
    // The crescent: a second disc in the background colour, moved right by three fifths of the
    // radius and up by half that, covers part of the first; radius 15 gives an offset of (9, -4).
    const int shift = radius * 3 / 5;
    canvas.DrawEllipse(Pen(Pen::Style::Solid, 1, background_), Brush(background_),
                       disc.Offset(shift, -shift / 2));
}

void ForecastPainter::PaintCloud(Canvas& canvas, const Rect& box, Color color) const {
    const int width = box.GetWidth();
    const int height = box.GetHeight();
    const Pen outline(Pen::Style::Solid, 1, color);
    const Brush fill(color);
    // Two puffs on a flat-bottomed base.
    canvas.DrawEllipse(
        outline, fill,
        Rect{box.left + width / 6, box.top + height / 4, box.left + width * 7 / 12, box.bottom - height / 6});
    canvas.DrawEllipse(
        outline, fill,
        Rect{box.left + width * 3 / 8, box.top, box.right - width / 12, box.bottom - height / 5});
    // A base over the lower half of the box, with corners rounded by half its height, gives the
    // flat bottom under the two puffs.
    canvas.RoundRect(outline, fill, Rect{box.left, box.top + height / 2, box.right, box.bottom}, height / 2,
                     height / 2);
}

void ForecastPainter::PaintDrops(Canvas& canvas, const Rect& area, int count, Color color) const {
    const Pen drop(Pen::Style::Solid, std::max(area.GetHeight() / 8, 1), color);
    // count items split the width into count + 1 equal gaps; width 30 and count 4 give a step of
    // 6, so drops sit at 6, 12, 18 and 24.
    const int step = area.GetWidth() / (count + 1);
    for (int index = 1; index <= count; ++index) {
        const int x = area.left + step * index;
        // Odd-numbered drops start a quarter of the height lower, staggering the row; each drop is
        // a line half the height long, leaning down to the left.
        const int shift = (index % 2) * area.GetHeight() / 4;
        canvas.DrawLine(drop, x + area.GetHeight() / 6, area.top + shift, x - area.GetHeight() / 6,
                        area.top + shift + area.GetHeight() / 2);
    }
}

void ForecastPainter::PaintFlakes(Canvas& canvas, const Rect& area, int count) const {
    const Pen line(Pen::Style::Solid, 1, kSnowColor);
    const int step = area.GetWidth() / (count + 1);
    // Arms are at least 2 pixels long so small flakes still read as stars; each flake is a
    // horizontal line and two diagonals crossing at (x, y).
    const int arm = std::max(area.GetHeight() / 5, 2);
    for (int index = 1; index <= count; ++index) {
        const int x = area.left + step * index;
        const int y = area.top + arm + (index % 2) * area.GetHeight() / 3;
        canvas.DrawLine(line, x - arm, y, x + arm, y);
        canvas.DrawLine(line, x - arm / 2, y - arm, x + arm / 2, y + arm);
        canvas.DrawLine(line, x + arm / 2, y - arm, x - arm / 2, y + arm);
    }
}

void ForecastPainter::PaintHail(Canvas& canvas, const Rect& area, int count) const {
    const int step = area.GetWidth() / (count + 1);
    const int radius = std::max(area.GetHeight() / 6, 1);
    for (int index = 1; index <= count; ++index) {
        const int x = area.left + step * index;
        // Odd-numbered stones sit a third of the height lower, staggered like the flakes.
        const int y = area.top + radius + (index % 2) * area.GetHeight() / 3;
        canvas.DrawEllipse(Pen(Pen::Style::Solid, 1, kIceColor), Brush(kSnowColor),
                           Rect{x - radius, y - radius, x + radius, y + radius});
    }
}

void ForecastPainter::PaintBolt(Canvas& canvas, const Rect& area) const {
    const int x = area.left + area.GetWidth() / 2;
    const int w = std::max(area.GetWidth() / 8, 2);
    const int h = area.GetHeight();
    // Seven points trace a zigzag bolt down from the top centre and back up, filled and outlined
    // in the sun colour.
    const Point points[] = {
        {x, area.top},         {x - w * 2, area.top + h / 2},     {x, area.top + h / 2},
        {x - w, area.top + h}, {x + w * 2, area.top + h * 2 / 5}, {x + w / 2, area.top + h * 2 / 5},
        {x + w, area.top}};
    canvas.FillPolygon(kSunColor, kSunColor, points, int(std::size(points)));
}

void ForecastPainter::PaintLines(Canvas& canvas, const Rect& area, int count, int thickness,
                                 Color color) const {
    const Pen line(Pen::Style::Solid, std::max(thickness, 1), color);
    // Lines are spaced evenly down the area; each spans five sixths of the width, and odd-numbered
    // lines are shifted a sixth to the right, so every line stays inside the area.
    const int step = area.GetHeight() / (count + 1);
    for (int index = 1; index <= count; ++index) {
        const int y = area.top + step * index;
        const int inset = (index % 2) * area.GetWidth() / 6;
        canvas.DrawLine(line, area.left + inset, y, area.right - area.GetWidth() / 6 + inset, y);
    }
}

void ForecastPainter::PaintThermometer(Canvas& canvas, const Rect& area) const {
    const int width = area.GetWidth();
    // The bulb is a circle as wide as the area at its bottom; the stem is the middle third and
    // ends at the bulb's centre.
    const Rect bulb{area.left, area.bottom - width, area.right, area.bottom};
    const Rect stem{area.left + width / 3, area.top, area.right - width / 3, area.bottom - width / 2};
    canvas.FillRect(stem, Brush(kSnowColor));
    // The lower two thirds of the stem are filled in the hot colour and the top third is left
    // white.
    canvas.FillRect(Rect{stem.left, stem.top + stem.GetHeight() / 3, stem.right, stem.bottom},
                    Brush(kHotColor));
    canvas.DrawEllipse(Pen(Pen::Style::Solid, 1, kHotColor), Brush(kHotColor), bulb);
}

std::u16string FormatTemperature(std::u16string_view label, std::u16string_view value, bool fahrenheit) {
    std::u16string text(label);
    text += u": ";
    std::string ascii;
    // Any character outside ASCII empties the copy, so the value is then shown as given.
    for (char16_t unit : value) {
        if (unit >= 0x80) {
            ascii.clear();
            break;
        }
        ascii += char(unit);
    }
    double number = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    // The whole text must parse as a finite number: "--", "72F", an empty value and "inf" are all
    // shown unchanged, while "72" with fahrenheit becomes "72.0 °F".
    if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size() ||
        !std::isfinite(number)) {
        text += value;
        return text;
    }
    char buffer[64];
    // One decimal place: "21.456" becomes "21.5".
    std::snprintf(buffer, sizeof buffer, "%.1f", number);
    for (const char* character = buffer; *character != '\0'; ++character) {
        // The formatted number is plain ASCII, so each char widens directly to one UTF-16 unit.
        text += char16_t(*character);
    }
    text += fahrenheit ? u" \u00B0F" : u" \u00B0C";
    return text;
}

} // namespace quillan
