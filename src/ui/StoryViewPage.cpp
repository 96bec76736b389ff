/*
 * Lays one story out as a page of text blocks, an optional picture and weather forecast squares in
 * page pixels, then paints any scrolled window of it. Layout clears the last result and stacks
 * title, date, picture, forecasts and description from the top, each placed below the bottom
 * returned by the part before. AddText breaks lines and records every block. Paint maps page
 * coordinates to the canvas through the offset and skips whatever lies outside the view.
 */
#include "ui/StoryViewPage.h"

#include "config/HeadlineText.h"
#include "model/WeatherObject.h"
#include "text/DateTime.h"
#include "ui/Brush.h"
#include "ui/Canvas.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <cstdio>

namespace quillan {

namespace {

constexpr int kPictureGap = 6;
constexpr int kBlockGap = 8;

// Widens each byte to one UTF-16 unit, so it holds only for ASCII text such as the formatted date.
std::u16string ToText(const char* ascii) {
    std::u16string text;
    for (; *ascii != '\0'; ++ascii) {
        text += char16_t(*ascii);
    }
    return text;
}

bool IsWeather(const RssNewsObject& story) {
    // A weather story is recognised by its class name, which lets Layout cast it to WeatherObject.
    return story.GetClassName() == u"WeatherObject";
}

} // namespace

std::u16string StoryViewPage::FormatDate(const RssNewsObject& story) {
    if (story.GetDate().IsNone()) {
        return {};
    }
    const LocalTime local = ToLocalTime(story.GetDate());
    // The hour is written on a 12-hour clock: hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const int hour = local.hour % 12 == 0 ? 12 : local.hour % 12;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d %s", local.month, local.day, local.year, hour,
                  local.minute, local.hour < 12 ? "AM" : "PM");
    return ToText(buffer);
}

void StoryViewPage::Clear() {
    laidOut_ = false;
    width_ = 0;
    height_ = 0;
    titleRect_ = Rect{};
    pictureRect_ = Rect{};
    texts_.clear();
    forecasts_.clear();
    // Every laid-out result is dropped, including the picture, and laidOut_ is cleared until the
    // next Layout.
    picture_.reset();
}

int StoryViewPage::AddText(std::u16string text, StoryViewFonts::Kind font, Color color, int left, int y,
                           int width, StoryViewFonts& fonts) {
    TextBlock block;
    block.top = y;
    block.left = left;
    block.lineHeight = fonts.GetLineHeight(font);
    block.font = font;
    block.color = color;
    block.text = std::move(text);
    // Fonts other than the title font take the body table; it is used only when the font is title
    // or body.
    CharacterWidths& widths =
        fonts.GetWidths(font == StoryViewFonts::Kind::Title ? font : StoryViewFonts::Kind::Body);
    // Only the title and body fonts have advance tables; other fonts hold single short lines.
    if (font == StoryViewFonts::Kind::Title || font == StoryViewFonts::Kind::Body) {
        // The width is given in the table's units, and at least one pixel, so a zero or negative
        // width still breaks lines.
        BreakLines(
            block.text, std::max(width, 1) * CharacterWidths::kUnitsPerPixel,
            [&widths](char32_t character) { return widths.GetAdvance(character); }, block.lines);
    } else {
        // One line covering the whole text, left unwrapped.
        block.lines.push_back(TextLine{0, uint32_t(block.text.size())});
    }
    // The returned bottom is the block's top plus one line height per line, ready to be the next
    // block's top.
    const int bottom = y + block.lineHeight * int(block.lines.size());
    texts_.push_back(std::move(block));
    return bottom;
}

void StoryViewPage::Layout(const RssNewsObject& story, StoryViewFonts& fonts, int width,
                           const QImage* picture) {
    Clear();
    width_ = width;
    const int inner = std::max(width - 2 * kMargin, 1);
    int y = kMargin;
    y = AddText(GetStoryTitle(story), StoryViewFonts::Kind::Title, kTitleColor, kMargin, y, inner, fonts);
    // The title rectangle runs the full width from the page top, top margin included, and double
    // taps are tested against it.
    titleRect_ = Rect{0, 0, width, y};
    const std::u16string date = FormatDate(story);
    if (!date.empty()) {
        y = AddText(date, StoryViewFonts::Kind::Small, kDateColor, kMargin, y + 2, inner, fonts);
    }
    y += kPictureGap;
    if (picture != nullptr && !picture->isNull()) {
        picture_ = std::make_unique<BitmapImage>();
        picture_->Attach("story picture", 0, *picture);
        // The picture's pixels may be finer than the page's (decoded for the screen's device pixels).
        pictureScale_ = std::max(picture->devicePixelRatio(), 1.0);
        // Logical size is pixel size over the scale. A 400 by 300 picture at ratio 2 takes 200 by
        // 150 page pixels.
        const Size size{int(picture->width() / pictureScale_), int(picture->height() / pictureScale_)};
        const int left = kMargin + std::max((inner - size.width) / 2, 0);
        // The picture is centred in the inner width; one wider than that is cut to the inner width
        // and starts at the margin.
        pictureRect_ = Rect{left, y, left + std::min(size.width, inner), y + size.height};
        y = pictureRect_.bottom + kPictureGap;
    }
    if (IsWeather(story)) {
        y = LayoutForecast(static_cast<const WeatherObject&>(story), fonts, y);
    }
    if (!story.GetDescription().empty()) {
        y = AddText(story.GetDescription(), StoryViewFonts::Kind::Body, kTextColor, kMargin, y, inner, fonts);
    }
    // The page height adds the bottom margin below the last part.
    height_ = y + kMargin;
    laidOut_ = true;
}

int StoryViewPage::LayoutForecast(const WeatherObject& weather, StoryViewFonts& fonts, int y) {
    // Bit 1 marks a day half and bit 2 a night half.
    const uint32_t parts = weather.GetDayParts();
    const bool day = (parts & 1) != 0;
    const bool night = (parts & 2) != 0;
    // Day only: half 0 with both temperatures. Night only: half 0 as night. Both: half 0 with the
    // high only, then half 1 as night. Neither: half 0 with both temperatures.
    if (day || !night) {
        // A day alone (or a forecast without halves) shows both temperatures it has.
        y = LayoutHalf(weather, 0, false, !night, fonts, y);
    }
    if (night) {
        // A night forecast read first keeps its texts in half 0; only the low is in half 1.
        y = LayoutHalf(weather, day ? 1 : 0, true, false, fonts, y);
    }
    return y;
}

int StoryViewPage::LayoutHalf(const WeatherObject& weather, int half, bool night, bool both,
                              StoryViewFonts& fonts, int y) {
    // The icon square is three medium lines tall, and at least 48 pixels.
    const int side = std::max(fonts.GetLineHeight(StoryViewFonts::Kind::Medium) * 3, 48);
    ForecastBlock block;
    block.square = Rect{kMargin, y, kMargin + side, y + side};
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t third = 0;
    if (!weather.GetIconParts(half, first, second, third)) {
        // A failed icon lookup leaves all three codes at 0.
        first = second = third = 0;
    }
    block.codes = {first, second, third};
    forecasts_.push_back(block);

    // The short prediction and temperatures sit to the right of the square, within the margin.
    const int textLeft = block.square.right + kMargin;
    const int textWidth = std::max(width_ - textLeft - kMargin, 1);
    int textY = y;
    if (!weather.GetShortPrediction(half).empty()) {
        textY = AddText(weather.GetShortPrediction(half), StoryViewFonts::Kind::Title, kTitleColor, textLeft,
                        textY, textWidth, fonts);
    }
    const bool fahrenheit = weather.GetFahrenheit() != 0;
    // Index 0 is taken as the high and index 1 as the low, whichever half is shown.
    const std::u16string& high = weather.GetTemperature(0);
    const std::u16string& low = weather.GetTemperature(1);
    if (!night && !high.empty()) {
        textY = AddText(FormatTemperature(u"High", high, fahrenheit), StoryViewFonts::Kind::Medium,
                        kTemperatureColor, textLeft, textY, textWidth, fonts);
    }
    if ((night || both) && !low.empty()) {
        textY = AddText(FormatTemperature(u"Low", low, fahrenheit), StoryViewFonts::Kind::Medium,
                        kTemperatureColor, textLeft, textY, textWidth, fonts);
    }
    // The full-width prediction starts 4 pixels below whichever is lower, the square or the text
    // beside it.
    y = std::max(block.square.bottom, textY) + 4;
    if (!weather.GetPrediction(half).empty()) {
        y = AddText(weather.GetPrediction(half), StoryViewFonts::Kind::Body, kTextColor, kMargin, y,
                    std::max(width_ - 2 * kMargin, 1), fonts);
    }
    return y + kBlockGap;
}

// Copies of the block texts, in layout order.
std::vector<std::u16string> StoryViewPage::GetTexts() const {
    std::vector<std::u16string> texts;
    for (const TextBlock& block : texts_) {
        texts.push_back(block.text);
    }
    return texts;
}

void StoryViewPage::Paint(Canvas& canvas, const Rect& area, int offset, const StoryViewFonts& fonts) const {
    canvas.FillRect(area, Brush(kBackground));
    // The shift turns a page y into a canvas y: page y 130 at offset 100 in an area starting at 20
    // is drawn at 50.
    const int shift = area.top - offset;
    // The view is the visible band in page coordinates.
    const Rect view{area.left, offset, area.right, offset + area.GetHeight()};
    const bool transparent = canvas.IsTransparentText();
    canvas.SetTransparentText(true);
    for (const TextBlock& block : texts_) {
        const int count = int(block.lines.size());
        const int bottom = block.top + block.lineHeight * count;
        if (bottom <= view.top || block.top >= view.bottom || block.lineHeight <= 0) {
            continue;
        }
        const int first = std::max((view.top - block.top) / block.lineHeight, 0);
        const int last = std::min((view.bottom - block.top) / block.lineHeight + 1, count);
        for (int index = first; index < last; ++index) {
            const TextLine& line = block.lines[size_t(index)];
            const int top = block.top + index * block.lineHeight + shift;
            const Rect rect{area.left + block.left, top, area.right - kMargin, top + block.lineHeight};
            canvas.DrawTextColored(fonts.Get(block.font), block.color, kBackground, rect,
                                   std::u16string_view(block.text).substr(line.start, line.length),
                                   text_format::kSingleLine | text_format::kNoPrefix | text_format::kNoClip);
        }
    }
    // The canvas's earlier transparency setting is put back.
    canvas.SetTransparentText(transparent);
    if (picture_ && pictureRect_.top < view.bottom && pictureRect_.bottom > view.top) {
        const int top = std::max(pictureRect_.top, view.top);
        const int bottom = std::min(pictureRect_.bottom, view.bottom);
        // Only the visible rows are copied, measured in the picture's own pixels by scaling the
        // page distance back up.
        const Rect source{0, int((top - pictureRect_.top) * pictureScale_),
                          int(pictureRect_.GetWidth() * pictureScale_),
                          int((bottom - pictureRect_.top) * pictureScale_)};
        const Rect target{area.left + pictureRect_.left, top + shift, area.left + pictureRect_.right,
                          bottom + shift};
        canvas.StretchBitmap(*picture_, target, source, RasterOperation::Copy);
    }
    const ForecastPainter painter(kBackground);
    for (const ForecastBlock& block : forecasts_) {
        if (block.square.bottom > view.top && block.square.top < view.bottom) {
            // Squares are moved from page to canvas coordinates in the same way as the text.
            painter.Paint(canvas, block.square.Offset(area.left, shift), block.codes[0], block.codes[1],
                          block.codes[2]);
        }
    }
}

} // namespace quillan
