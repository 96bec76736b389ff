/*
 * Builds and plays a speed-reading view of a story. Build splits the title and text into words and
 * keeps only as many as fit side by side on a strip narrower than kStripLimit pixels. It also
 * keeps the text up to the last kept word, colours the sentences into the SentenceBar's segments,
 * times the words and draws each kept word once onto an offscreen strip. Advance moves the current
 * word on a clock that the caller supplies, while SetCurrent and SetPlaying set the position
 * directly. Paint draws a state line, the current word in large type, and a window of the strip
 * centred on that word. words_ and placements_ share indices, and every word offset addresses the
 * title, one space, then the text.
 */
#include "ui/StoryViewReader.h"

#include "ui/Brush.h"
#include "ui/Canvas.h"
#include "ui/SentenceBar.h"
#include "ui/TextFormat.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdio>
#include <new>

namespace quillan {

namespace {

constexpr int kStripPadding = 4;
constexpr int kStateGap = 10;

// Widens each byte to one UTF-16 unit, so it serves only for ASCII such as the formatted state
// line.
std::u16string ToText(const char* ascii) {
    std::u16string text;
    for (; *ascii != '\0'; ++ascii) {
        text += char16_t(*ascii);
    }
    return text;
}

} // namespace

void StoryViewReader::Clear() {
    built_ = false;
    text_.clear();
    // shrink_to_fit gives the memory back, because a long story can leave large buffers behind.
    text_.shrink_to_fit();
    words_.clear();
    words_.shrink_to_fit();
    placements_.clear();
    placements_.shrink_to_fit();
    strip_.ReleaseBuffer();
    stripWidth_ = 0;
    current_ = 0;
    playing_ = true;
    shownAt_ = 0;
}

bool StoryViewReader::Build(std::u16string_view title, std::u16string_view text, StoryViewFonts& fonts,
                            int speed, SentenceBar& bar) {
    // Clearing first means that a failed build leaves no words, placements or bar segments from
    // the previous story.
    Clear();
    bar.ClearSegments();
    const auto titleLength = uint32_t(title.size());
    if (SplitReadingWords(title, 0, words_)) {
        // Text offsets start one past the title, as if a space joined the two. For example, with a
        // 10-unit title, a text word at offset 4 is stored with start 15.
        SplitReadingWords(text, titleLength + 1, words_);
    }
    // Maps an offset back to its source. With the 10-unit title, start 15 reads text from 15 - 10
    // - 1 = 4.
    const auto wordText = [&](const ReadingWord& word) {
        return word.start < titleLength ? title.substr(word.start, word.length)
                                        : text.substr(word.start - titleLength - 1, word.length);
    };
    // Place the words on the strip; the first that would reach its limit is dropped with the rest.
    CharacterWidths& widths = fonts.GetWidths(StoryViewFonts::Kind::Body);
    try {
        // Every placed word moves x on by at least kWordGap, and x must stay below 65535. So at
        // most 65535 / 4 + 1 = 16384 words can be placed, and the reservation never needs to be
        // larger.
        placements_.reserve(std::min<size_t>(words_.size(), kStripLimit / kWordGap + 1));
        int x = 0;
        for (const ReadingWord& word : words_) {
            const int width = widths.MeasurePixels(wordText(word), kStripLimit);
            // The first word that would reach the limit ends the loop, so all later words are
            // dropped even if they are shorter.
            if (x + width >= kStripLimit) {
                break;
            }
            placements_.push_back(Placement{x, width, 0});
            x += width + kWordGap;
        }
        // Trims words_ to the placed words so that the two vectors keep matching indices.
        words_.resize(placements_.size());
        words_.shrink_to_fit();
        // The strip ends at the last word's right edge, with no trailing gap.
        stripWidth_ = placements_.empty() ? 0 : placements_.back().x + placements_.back().width;
        // Keep the text only as far as the last placed word.
        const uint32_t end = words_.empty() ? 0 : words_.back().start + words_.back().length;
        text_.assign(title);
        // If every kept word is in the title, the space and the text are left out. Otherwise the
        // text is cut at end - titleLength - 1 units, which keeps GetWordText's offsets valid
        // against text_.
        if (end > titleLength) {
            text_ += u' ';
            text_.append(text.substr(0, end - titleLength - 1));
        }
    } catch (const std::bad_alloc&) {
        placements_.clear();
        words_.clear();
        text_.clear();
        return false;
    }
    if (words_.empty()) {
        return false;
    }
    // Must run after placements_ is trimmed, because it writes a colour index into the placement
    // of every word.
    Colour(titleLength, bar);
    ComputeWordTimes(words_, speed);
    bar.SetMaximum(int(words_.size()), false);
    bar.SetValue(0, false);
    built_ = DrawStrip(fonts);
    return built_;
}

void StoryViewReader::Colour(uint32_t titleLength, SentenceBar& bar) {
    int parity = 0;
    size_t sentenceStart = 0;
    for (size_t index = 0; index < words_.size(); ++index) {
        // A word closes a sentence if it ends one or if it is the last word, so trailing words
        // without a full stop still form a segment.
        if (!words_[index].sentenceEnd && index + 1 < words_.size()) {
            continue;
        }
        const bool inTitle = words_[sentenceStart].start < titleLength;
        // Index 0 or 1 is a title sentence and 2 or 3 a text sentence. Parity alternates over all
        // sentences without resetting where the text begins. For example, title "Big news." gets
        // 0, and the next sentence "It rained." gets 2 + 1 = 3.
        const auto colors = uint8_t((inTitle ? 0 : 2) + parity);
        for (size_t word = sentenceStart; word <= index; ++word) {
            placements_[word].colors = colors;
        }
        bar.AddSegment(int(sentenceStart), int(index + 1), kSentenceColors[colors]);
        parity ^= 1;
        sentenceStart = index + 1;
    }
}

bool StoryViewReader::DrawStrip(const StoryViewFonts& fonts) {
    const Font& font = fonts.Get(StoryViewFonts::Kind::Body);
    const int height = fonts.GetLineHeight(StoryViewFonts::Kind::Body) + kStripPadding;
    // Drawn at the screen's device pixels while the strip stays within the width a surface may have.
    strip_.SetDevicePixelRatio(stripWidth_ * deviceRatio_ <= kStripLimit ? deviceRatio_ : 1.0);
    // A width of at least 1 keeps the buffer creatable when no word was placed.
    if (!strip_.CreateBuffer(std::max(stripWidth_, 1), height)) {
        return false;
    }
    strip_.Clear(kStripBackground);
    strip_.SetTransparentText(true);
    for (size_t index = 0; index < words_.size(); ++index) {
        const Placement& placement = placements_[index];
        // Each word's box starts halfway into the padding and reaches kWordGap past the word, with
        // clipping off.
        const Rect rect{placement.x, kStripPadding / 2, placement.x + placement.width + kWordGap, height};
        strip_.DrawTextColored(font, kWordColor, kStripBackground, rect, GetWordText(int(index)),
                               text_format::kSingleLine | text_format::kNoPrefix | text_format::kNoClip);
    }
    return true;
}

void StoryViewReader::SetSpeed(int speed) {
    ComputeWordTimes(words_, speed);
}

std::u16string_view StoryViewReader::GetWordText(int index) const {
    const ReadingWord& word = words_[size_t(index)];
    return std::u16string_view(text_).substr(word.start, word.length);
}

const std::array<Color, 3>& StoryViewReader::GetWordColors(int index) const {
    return kSentenceColors[placements_[size_t(index)].colors];
}

void StoryViewReader::SetCurrent(int index, uint64_t now) {
    // Clamping keeps current_ a valid index. With no words it stays 0.
    current_ = words_.empty() ? 0 : std::clamp(index, 0, GetWordCount() - 1);
    shownAt_ = now;
}

void StoryViewReader::SetPlaying(bool playing, uint64_t now) {
    // Resuming while on the last word restarts from the first, because Advance would otherwise
    // pause again at once.
    if (playing && !playing_ && current_ + 1 >= GetWordCount()) {
        current_ = 0;
    }
    playing_ = playing;
    shownAt_ = now;
}

bool StoryViewReader::Advance(uint64_t now) {
    if (!playing_ || words_.empty() || now - shownAt_ < words_[size_t(current_)].displayTime) {
        return false;
    }
    // At the last word, reading pauses and false is returned, because the shown word has not
    // changed.
    if (current_ + 1 >= GetWordCount()) {
        playing_ = false;
        return false;
    }
    ++current_;
    shownAt_ = now;
    return true;
}

void StoryViewReader::Paint(Canvas& canvas, const Rect& area, const StoryViewFonts& fonts, int speed,
                            int barTop) const {
    canvas.FillRect(area, Brush(kStripBackground));
    if (words_.empty()) {
        return;
    }
    const bool transparent = canvas.IsTransparentText();
    // Transparent text is switched on only for this method's text and restored afterwards, so the
    // caller's canvas setting survives.
    canvas.SetTransparentText(true);
    const uint32_t single = text_format::kSingleLine | text_format::kNoPrefix;

    char state[96];
    // Produces, for example, "Speed 5   3 / 120   Paused". The position shown is counted from 1.
    std::snprintf(state, sizeof state, "Speed %d   %d / %d%s", speed, current_ + 1, GetWordCount(),
                  playing_ ? "" : "   Paused");
    const int smallHeight = fonts.GetLineHeight(StoryViewFonts::Kind::Small);
    canvas.DrawTextColored(fonts.Get(StoryViewFonts::Kind::Small), kWordColor, kStripBackground,
                           Rect{area.left + 6, area.top + 4, area.right - 6, area.top + 4 + smallHeight},
                           ToText(state), single);

    const std::array<Color, 3>& colors = GetWordColors(current_);
    const int largeHeight = fonts.GetLineHeight(StoryViewFonts::Kind::Large);
    const int stripHeight = strip_.GetSize().height;
    const int blockHeight = largeHeight + kStateGap + stripHeight;
    // The word, the gap and the strip are centred in the space above the bar, and they stay below
    // the state line. For example, with 300 pixels of space and a 74-pixel block, the word starts
    // 113 pixels down.
    const int space = std::max(barTop - area.top, blockHeight);
    const int wordTop = area.top + std::max((space - blockHeight) / 2, smallHeight + 8);
    const Rect wordRect{area.left + 6, wordTop, area.right - 6, wordTop + largeHeight};
    canvas.DrawTextColored(fonts.Get(StoryViewFonts::Kind::Large), kCurrentWordColor, kStripBackground,
                           wordRect, GetWordText(current_),
                           single | text_format::kCenter | text_format::kEndEllipsis);
    // Underlines the word across the middle third of the area in the sentence's third colour.
    canvas.FillRect(Rect{area.left + area.GetWidth() / 3, wordRect.bottom + 2,
                         area.right - area.GetWidth() / 3, wordRect.bottom + 5},
                    Brush(colors[2]));
    canvas.SetTransparentText(transparent);

    // The strip, scrolled so that the current word stands in the middle.
    const Placement& placement = placements_[size_t(current_)];
    const int stripTop = wordRect.bottom + kStateGap;
    // sourceX is the strip x that lands on the area's left edge. For example, with an area 400
    // wide and a word at x 100 of width 40, sourceX = 120 - 200 = -80.
    const int sourceX = placement.x + placement.width / 2 - area.GetWidth() / 2;
    const int fromX = std::max(sourceX, 0);
    const int toX = std::min(sourceX + area.GetWidth(), strip_.GetSize().width);
    if (toX > fromX) {
        // When sourceX is negative, the copy starts further right. In the example above, fromX is
        // 0 and the strip begins 80 pixels into the area.
        const int targetLeft = area.left + (fromX - sourceX);
        canvas.CopyFrom(strip_,
                        Rect{targetLeft, stripTop, targetLeft + (toX - fromX), stripTop + stripHeight}, fromX,
                        0, RasterOperation::Copy);
    }
    // The frame reaches 2 pixels past the word on each side, at the same place the word appears in
    // the copied strip.
    const int wordLeft = area.left + placement.x - sourceX - 2;
    canvas.FrameRect(colors[2],
                     Rect{wordLeft, stripTop, wordLeft + placement.width + 4, stripTop + stripHeight});
}

} // namespace quillan
