#pragma once

#include "text/LineBreaks.h"
#include "ui/BitmapImage.h"
#include "ui/Color.h"
#include "ui/ForecastPainter.h"
#include "ui/Rect.h"
#include "ui/StoryViewFonts.h"

#include <QImage>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quillan {

class Canvas;
class RssNewsObject;
class WeatherObject;

// The Story view's page: the story's title, date, picture and wrapped text (or a weather story's
// forecasts) laid out once for a width as blocks of lines, and drawn from a scroll offset by
// painting only the lines in sight. Laying out costs time in proportion to the text's length.
class StoryViewPage {
public:
    static constexpr int kMargin = 6;
    static constexpr Color kBackground{0x262626};
    static constexpr Color kTitleColor{0xFFFFFF};
    static constexpr Color kDateColor{0xA0A0A0};
    static constexpr Color kTextColor{0xD2D2D2};
    static constexpr Color kTemperatureColor{0x33FFFF};

    // Lays the story out `width` pixels wide; `picture` (may be null) is drawn below the date.
    void Layout(const RssNewsObject& story, StoryViewFonts& fonts, int width, const QImage* picture);
    void Clear();
    bool IsLaidOut() const { return laidOut_; }
    int GetWidth() const { return width_; }
    // The height of everything laid out, margins included.
    int GetHeight() const { return height_; }
    // Where the title stands on the page.
    Rect GetTitleRect() const { return titleRect_; }
    Rect GetPictureRect() const { return pictureRect_; }
    // How many forecast pictures the page holds.
    size_t GetForecastCount() const { return forecasts_.size(); }
    // The page texts, in order (tests read the labels).
    std::vector<std::u16string> GetTexts() const;

    // Draws the page into `area` of the canvas with the page's `offset` at the area's top.
    void Paint(Canvas& canvas, const Rect& area, int offset, const StoryViewFonts& fonts) const;

    // The date line: "month/day/year h:mm AM"; empty for a story without a date.
    static std::u16string FormatDate(const RssNewsObject& story);

private:
    struct TextBlock {
        int top = 0;
        int left = 0;
        int lineHeight = 0;
        StoryViewFonts::Kind font = StoryViewFonts::Kind::Body;
        Color color;
        std::u16string text;
        std::vector<TextLine> lines;
    };
    struct ForecastBlock {
        Rect square;
        std::array<uint32_t, 3> codes{};
    };

    // Wraps the text into a block at y; returns the y below it.
    int AddText(std::u16string text, StoryViewFonts::Kind font, Color color, int left, int y, int width,
                StoryViewFonts& fonts);
    int LayoutForecast(const WeatherObject& weather, StoryViewFonts& fonts, int y);
    int LayoutHalf(const WeatherObject& weather, int half, bool night, bool both, StoryViewFonts& fonts,
                   int y);

    bool laidOut_ = false;
    int width_ = 0;
    int height_ = 0;
    Rect titleRect_;
    Rect pictureRect_;
    double pictureScale_ = 1.0; // the picture's pixels per page pixel
    std::vector<TextBlock> texts_;
    std::vector<ForecastBlock> forecasts_;
    std::unique_ptr<BitmapImage> picture_;
};

} // namespace quillan
