/*
 * Draws one row of the Headline list, reading its row, selection, fonts and form from the owning
 * list by index. Render chooses a blank fill past the end, a dark group band, a story row or, on
 * the weather channel, a forecast row. A story row is laid out from the right: the time, then the
 * media icons, while the rank pill takes the left and the title fills the gap between. In the
 * details form a second line of summary or forecast wipes in by the list's reveal step.
 * GetIdentity hashes what the row's look depends on into one number.
 */
#include "ui/HeadlineRowItem.h"

#include "config/HeadlineText.h"
#include "model/HeadlineTree.h"
#include "model/RssObject.h"
#include "model/WeatherObject.h"
#include "ui/Brush.h"
#include "ui/HeadlineList.h"
#include "ui/Pen.h"
#include "ui/ScrollBar.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace quillan {

namespace {

constexpr Color kRowColor{0xFFFFFF};
constexpr Color kRuleColor{0xDDDDDD};
constexpr Color kTitleColor{0x202020};
constexpr Color kReadTitleColor{0x505050};
constexpr Color kTimeColor{0x808080};
constexpr Color kSummaryColor{0x707070};
constexpr Color kSelectedTextColor{0xFFFFFF};
constexpr Color kSelectedSoftColor{0xF0E0E0};
// Group bands: a dark gradient, the handheld's section look, with white text.
constexpr Color kGroupTop{0x4A4A4A};
constexpr Color kGroupBottom{0x2A2A2A};
constexpr Color kGroupText{0xFFFFFF};
constexpr Color kGroupCountText{0xC8C8C8};
constexpr Color kRankText{0x202020};
constexpr Color kRankEdge{0x707070};
constexpr Color kAudioColor{0x8B2793};
constexpr Color kImageColor{0x2E8B3C};
constexpr Color kImageSky{0xF0D8B0};
constexpr Color kWhite{0xFFFFFF};
// No row shows more of a text than this many characters; longer ones are cut before measuring.
constexpr size_t kLongestShownText = 256;
constexpr uint32_t kLineFormat =
    text_format::kSingleLine | text_format::kNoPrefix | text_format::kVerticalCenter;

// A text cut to what a row could ever show, marked as cut, on one line (line breaks and tabs of a
// story's text become blanks); a surrogate pair is never split.
std::u16string CutForRow(std::u16string_view text) {
    // The cut keeps at most 256 code units and is only checked when text is longer, so length is
    // never 0 there.
    size_t length = std::min(text.size(), kLongestShownText);
    // If the cut would end on a high surrogate, that unit is dropped too: with unit 255 a high
    // surrogate, 255 units are kept.
    if (length < text.size() && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF) {
        --length;
    }
    std::u16string line(text.substr(0, length));
    // Every code unit below a blank, not only line breaks and tabs, becomes a blank.
    std::replace_if(
        line.begin(), line.end(), [](char16_t c) { return c < u' '; }, u' ');
    // Only cut text gets the marker, so a shown line is at most 259 units.
    if (length < text.size()) {
        line += u"...";
    }
    return line;
}

// FNV-1a over the bytes of 64-bit words: the row's identity from what its look depends on.
uint32_t Mix(uint32_t hash, uint64_t value) {
    // Eight bytes, lowest first, each folded into the hash.
    for (int shift = 0; shift < 64; shift += 8) {
        hash = (hash ^ uint32_t((value >> shift) & 0xFF)) * 16777619u;
    }
    return hash;
}

// Draws the text shortened with "..." to the rectangle; nothing when the rectangle has no room.
void DrawLine(Canvas& canvas, const Font& font, Color color, const Rect& rect, std::u16string text,
              uint32_t format = kLineFormat) {
    if (rect.GetWidth() <= 0 || text.empty()) {
        return;
    }
    canvas.EllipsizeText(text, rect, font);
    canvas.DrawTextColored(font, color, Color(), rect, text, format);
}

// A loudspeaker: a box, the cone widening to the right and a sound bar.
void DrawAudioIcon(Canvas& canvas, const Rect& box, Color color) {
    // With a box 12 high the box part is 4 wide and 5 tall around the middle, the cone runs from
    // x+4 to x+8 to the full height, and the bar is 1 wide.
    const int middle = (box.top + box.bottom) / 2;
    const int size = box.GetHeight();
    canvas.FillRect(Rect{box.left, middle - size / 5, box.left + size / 3, middle + size / 5 + 1},
                    Brush(color));
    const std::array<Point, 4> cone = {
        Point{box.left + size / 3, middle - size / 5}, Point{box.left + 2 * size / 3, box.top},
        Point{box.left + 2 * size / 3, box.bottom - 1}, Point{box.left + size / 3, middle + size / 5}};
    canvas.FillPolygon(color, color, cone.data(), int(cone.size()));
    canvas.FillRect(Rect{box.right - 2, box.top + size / 4, box.right - 1, box.bottom - size / 4},
                    Brush(color));
}

// A framed picture: sky, a sun and a green hill.
void DrawImageIcon(Canvas& canvas, const Rect& box, Color frame) {
    canvas.FillAndFrame(Pen(Pen::Style::Solid, 1, frame), Brush(kImageSky), box);
    const std::array<Point, 3> hill = {Point{box.left + 1, box.bottom - 2},
                                       Point{box.left + box.GetWidth() / 2, box.top + box.GetHeight() / 2},
                                       Point{box.right - 2, box.bottom - 2}};
    canvas.FillPolygon(kImageColor, kImageColor, hill.data(), int(hill.size()));
    canvas.FillRect(Rect{box.right - 4, box.top + 2, box.right - 2, box.top + 4}, Brush(Color(0x00C8FF)));
}

// A triangle pointing down (open group) or right (closed group).
void DrawExpandMark(Canvas& canvas, const Rect& box, bool expanded, Color color) {
    std::array<Point, 3> points;
    // The open mark spans the box width inset 2 from top and bottom; the closed one is inset 2
    // from left and right.
    if (expanded) {
        points = {Point{box.left, box.top + 2}, Point{box.right, box.top + 2},
                  Point{(box.left + box.right) / 2, box.bottom - 2}};
    } else {
        points = {Point{box.left + 2, box.top}, Point{box.right - 2, (box.top + box.bottom) / 2},
                  Point{box.left + 2, box.bottom}};
    }
    canvas.FillPolygon(color, color, points.data(), int(points.size()));
}

std::u16string RankText(uint8_t rank) {
    char text[8];
    // The rank is shown in tenths: 47 becomes "4.7", and 255 becomes "25.5", which fits the
    // buffer.
    std::snprintf(text, sizeof text, "%u.%u", unsigned(rank / 10), unsigned(rank % 10));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

std::u16string HeadlineRowItem::GetGroupText() const {
    const HeadlineRow row = list_.GetRow(index_);
    if (row.group == nullptr) {
        return {};
    }
    char count[24];
    // The count comes from the last build, less reads since; RenderGroup relies on this text
    // starting with the label alone.
    std::snprintf(count, sizeof count, " (%u)", unsigned(list_.GetGroupUnread(index_)));
    return GetAgeGroupLabel(row.group->GetCode()) +
           std::u16string(count, count + std::char_traits<char>::length(count));
}

std::u16string HeadlineRowItem::GetTimeText() const {
    const HeadlineRow row = list_.GetRow(index_);
    if (row.story == nullptr) {
        return {};
    }
    // A story row's group is taken as non-null here; the time is formatted by the story's age
    // group.
    return FormatHeadlineTime(row.story->GetDate(), row.group->GetCode());
}

std::u16string HeadlineRowItem::GetSummaryText() const {
    const RssNewsObject* story = list_.GetStory(index_);
    return story == nullptr ? std::u16string() : CutForRow(story->GetDescription());
}

uint32_t HeadlineRowItem::GetIdentity() const {
    const HeadlineRow row = list_.GetRow(index_);
    // A row with the same selection, style generation, object and state gets the same identity;
    // group rows add their count and open state, story rows their read mark and reveal step.
    uint32_t hash = 2166136261u;
    hash = Mix(hash, list_.IsSelected(index_) ? 1 : 0);
    hash = Mix(hash, list_.GetStyleGeneration());
    hash = Mix(hash, uint64_t(reinterpret_cast<uintptr_t>(
                         row.story != nullptr ? static_cast<const void*>(row.story) : row.group)));
    if (row.IsGroup()) {
        hash = Mix(hash, list_.GetGroupUnread(index_));
        hash = Mix(hash, row.group != nullptr && row.group->IsExpanded() ? 1 : 0);
    } else {
        hash = Mix(hash, list_.IsStoryRead(*row.story) ? 1 : 0);
        hash = Mix(hash, uint64_t(list_.GetDetailsReveal(index_)));
    }
    return hash;
}

void HeadlineRowItem::Render(Canvas& canvas, const Rect& rect) {
    const HeadlineRow row = list_.GetRow(index_);
    const bool selected = list_.IsSelected(index_);
    // Text is drawn without a background so the gradients and fills show behind it.
    canvas.SetTransparentText(true);
    // A row past the end has no group and is only filled blank.
    if (row.group == nullptr) {
        canvas.FillRect(rect, Brush(kRowColor));
        return;
    }
    if (row.IsGroup()) {
        RenderGroup(canvas, rect, selected);
        return;
    }
    if (selected) {
        // The selection colour lightened by 40 in each channel starts the gradient, which ends on
        // the selection colour itself.
        Color light = list_.GetSelectionColor();
        light.Adjust(40, 40, 40);
        canvas.GradientFill(light, list_.GetSelectionColor(), rect, true);
    } else {
        canvas.FillRect(rect, Brush(kRowColor));
    }
    // A one-pixel rule closes every story row; group rows have none.
    canvas.FillRect(Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, Brush(kRuleColor));
    if (list_.IsWeatherChannel()) {
        RenderForecast(canvas, rect, *row.story, selected);
    } else {
        RenderStory(canvas, rect, *row.story, selected);
    }
}

void HeadlineRowItem::RenderGroup(Canvas& canvas, const Rect& rect, bool selected) {
    if (selected) {
        Color light = list_.GetSelectionColor();
        light.Adjust(40, 40, 40);
        canvas.GradientFill(light, list_.GetSelectionColor(), rect, true);
    } else {
        canvas.GradientFill(kGroupTop, kGroupBottom, rect, true);
    }
    const HeadlineRow row = list_.GetRow(index_);
    const Font& font = list_.GetGroupFont();
    // The mark is at most 9 pixels and shrinks in short rows: a row 11 high gets a mark of 7.
    const int mark = std::min(9, rect.GetHeight() - 4);
    const int markTop = rect.top + (rect.GetHeight() - mark) / 2;
    DrawExpandMark(canvas, Rect{rect.left + kMargin, markTop, rect.left + kMargin + mark, markTop + mark},
                   row.group->IsExpanded(), selected ? kGroupText : kGroupCountText);
    const std::u16string label = GetAgeGroupLabel(row.group->GetCode());
    const std::u16string text = GetGroupText();
    const Rect textRect{rect.left + 2 * kMargin + mark, rect.top, rect.right - ScrollBar::kWidth,
                        rect.bottom};
    // The label in white, its count a shade softer after it.
    const int labelWidth = canvas.MeasureText(font, label).width;
    DrawLine(canvas, font, kGroupText, textRect, label);
    DrawLine(canvas, font, selected ? kGroupText : kGroupCountText,
             Rect{textRect.left + labelWidth, textRect.top, textRect.right, textRect.bottom},
             text.substr(label.size()));
}

void HeadlineRowItem::RenderStory(Canvas& canvas, const Rect& rect, const RssNewsObject& story,
                                  bool selected) {
    const bool read = list_.IsStoryRead(story);
    const Font& titleFont = list_.GetTitleFont(!read);
    const Font& summaryFont = list_.GetSummaryFont();
    const bool details = list_.IsDetailed();
    const int titleHeight = titleFont.GetHeight() + 4;
    // In details the title sits near the top; otherwise it is centred above the rule: height 30
    // and title 18 give an offset of (30 - 1 - 18) / 2 = 5.
    const int titleTop =
        details ? rect.top + kMargin - 1 : rect.top + (rect.GetHeight() - 1 - titleHeight) / 2;
    const Rect line{rect.left, titleTop, rect.right, titleTop + titleHeight};

    // The time stays clear of the scroll bar that covers the rightmost strip of a long list.
    int right = rect.right - ScrollBar::kWidth - kMargin / 2;
    const std::u16string time = GetTimeText();
    const int timeWidth = canvas.MeasureText(summaryFont, time).width;
    DrawLine(canvas, summaryFont, selected ? kSelectedSoftColor : kTimeColor,
             Rect{right - timeWidth, line.top, right, line.bottom}, time, kLineFormat | text_format::kRight);
    // The icons end a margin left of the time, and the title ends a margin left of the icons.
    right = DrawMediaIcons(canvas, line, right - timeWidth - kMargin, story, selected) - kMargin;

    // The title starts after the rank pill, or at the margin when there is none.
    const int left = DrawRankMark(canvas, line, story);
    // Selection wins over the read mark.
    const Color titleColor = selected ? kSelectedTextColor : read ? kReadTitleColor : kTitleColor;
    DrawLine(canvas, titleFont, titleColor, Rect{left, line.top, right, line.bottom},
             CutForRow(GetStoryTitle(story)));

    if (details) {
        // The row opening into this form shows its second line wiping in from the left.
        const int reveal = list_.GetDetailsReveal(index_);
        // The summary spans the full width, ignoring the time and icons, since it lies on its own
        // line.
        const int summaryRight = rect.right - ScrollBar::kWidth - kMargin / 2;
        // A span of 200 at reveal 4 of 16 gives a 50-pixel line, shortened with "..." to fit as it
        // grows.
        const int width = (summaryRight - left) * reveal / HeadlineList::kRevealSteps;
        DrawLine(canvas, summaryFont, selected ? kSelectedSoftColor : kSummaryColor,
                 Rect{left, line.bottom, left + width, line.bottom + summaryFont.GetHeight() + 4},
                 GetSummaryText());
    }
}

void HeadlineRowItem::RenderForecast(Canvas& canvas, const Rect& rect, const RssNewsObject& story,
                                     bool selected) {
    const Font& large = list_.GetLargeFont();
    const Font& largeMinus = list_.GetLargeMinusFont();
    const Color main = selected ? kSelectedTextColor : kTitleColor;
    const Color soft = selected ? kSelectedSoftColor : kSummaryColor;
    const int left = rect.left + kMargin;
    const int right = rect.right - ScrollBar::kWidth - kMargin / 2;
    const int firstBottom = rect.top + 4 + large.GetHeight() + 2;
    const Rect first{left, rect.top + 4, right, firstBottom};
    const Rect second{left, firstBottom, right, firstBottom + largeMinus.GetHeight() + 2};

    std::u16string high;
    std::u16string prediction;
    std::u16string forecast;
    // Only a WeatherObject gives temperatures and predictions; other stories leave them empty, and
    // DrawLine then draws nothing for them.
    if (story.GetClassName() == u"WeatherObject") {
        const auto& weather = static_cast<const WeatherObject&>(story);
        high = weather.GetTemperature(0);
        // The second temperature is joined with " / " only when it is there.
        if (!weather.GetTemperature(1).empty()) {
            high += u" / " + weather.GetTemperature(1);
        }
        prediction = weather.GetShortPrediction(0);
        forecast = weather.GetPrediction(0);
    }
    const int highWidth = canvas.MeasureText(large, high).width;
    DrawLine(canvas, large, main, Rect{right - highWidth, first.top, right, first.bottom}, high,
             kLineFormat | text_format::kRight);
    // The title takes the first line up to a margin left of the temperatures.
    DrawLine(canvas, large, main, Rect{left, first.top, right - highWidth - kMargin, first.bottom},
             CutForRow(GetStoryTitle(story)));
    DrawLine(canvas, largeMinus, soft, second, CutForRow(prediction));
    if (list_.IsDetailed()) {
        const Font& summary = list_.GetSummaryFont();
        const int reveal = list_.GetDetailsReveal(index_);
        DrawLine(canvas, summary, soft,
                 Rect{left, second.bottom, left + (right - left) * reveal / HeadlineList::kRevealSteps,
                      second.bottom + summary.GetHeight() + 4},
                 CutForRow(forecast));
    }
}

int HeadlineRowItem::DrawRankMark(Canvas& canvas, const Rect& line, const RssNewsObject& story) {
    int left = line.left + kMargin;
    if (!list_.CanOrderByRank()) {
        return left;
    }
    // A pill in the story's rank colour with the rank in it; an unranked story keeps the room.
    const Font& font = list_.GetSummaryFont();
    // Every story keeps the same room, the width of "0.0" plus 6, so titles line up whether ranked
    // or not; rank 0 draws no pill.
    const int width = canvas.MeasureText(font, u"0.0").width + 6;
    if (story.GetPostRank() != 0) {
        const int height = font.GetHeight() + 2;
        const int top = line.top + (line.GetHeight() - height) / 2;
        const Rect pill{left, top, left + width, top + height};
        const Color fill = Color(story.GetPostRankColour());
        // The pill has corners rounded by 5 and the rank centred in it.
        canvas.RoundRect(Pen(Pen::Style::Solid, 1, kRankEdge), Brush(fill), pill, 5, 5);
        canvas.DrawTextColored(font, kRankText, Color(), pill, RankText(story.GetPostRank()),
                               kLineFormat | text_format::kCenter);
    }
    return left + width + kMargin;
}

int HeadlineRowItem::DrawMediaIcons(Canvas& canvas, const Rect& line, int right, const RssNewsObject& story,
                                    bool selected) {
    const int top = line.top + (line.GetHeight() - kIconSize) / 2;
    // The image icon sits rightmost and audio left of it, each taking kIconSize plus a gap of 3.
    if (story.HasImage()) {
        DrawImageIcon(canvas, Rect{right - kIconSize, top, right, top + kIconSize},
                      selected ? kWhite : Color(0x606060));
        right -= kIconSize + 3;
    }
    if (story.HasAudio()) {
        DrawAudioIcon(canvas, Rect{right - kIconSize, top, right, top + kIconSize},
                      selected ? kWhite : kAudioColor);
        right -= kIconSize + 3;
    }
    // Adding back the last gap returns the left edge of the leftmost icon drawn.
    return right + 3;
}

} // namespace quillan
