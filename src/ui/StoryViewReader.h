#pragma once

#include "text/ReadingWords.h"
#include "ui/BufferedCanvas.h"
#include "ui/Color.h"
#include "ui/Rect.h"
#include "ui/StoryViewFonts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillan {

class Canvas;
class SentenceBar;

// The speed-reading side of the Story view: the title's and text's words with their sentence
// colours and display times, the strip all of them are drawn on side by side (at most 65535 pixels
// wide; words past it are left out), and the reading position that the tick moves on word by word.
class StoryViewReader {
public:
    static constexpr int kStripLimit = 65535;
    static constexpr int kWordGap = 4;
    static constexpr Color kStripBackground{0x303030};
    static constexpr Color kWordColor{0xD2D2D2};
    static constexpr Color kCurrentWordColor{0xFFFFFF};
    // Sentence triples (border, dark, light): reds for the title, greens for the text, A and B in turn.
    static constexpr std::array<std::array<Color, 3>, 4> kSentenceColors{{
        {Color(0x864C4C), Color(0x592F2F), Color(0x9A6666)},
        {Color(0xAE7474), Color(0x774343), Color(0xAE7A7A)},
        {Color(0x4C864C), Color(0x2F632F), Color(0x669A66)},
        {Color(0x609A60), Color(0x437743), Color(0x7AAE7A)},
    }};

    // Drops the words and the strip.
    void Clear();
    // The screen's device pixels per logical pixel, for the strip drawn by the next Build.
    void SetDevicePixelRatio(double ratio) { deviceRatio_ = ratio; }
    // Splits the title and then the text into words, colours the sentences into the bar's segments,
    // measures and places the words on the strip, draws it and times the words for the speed. The
    // reading position goes back to the first word. False when nothing could be laid out; words
    // gathered before memory ran out are kept.
    bool Build(std::u16string_view title, std::u16string_view text, StoryViewFonts& fonts, int speed,
               SentenceBar& bar);
    bool IsBuilt() const { return built_; }
    // Times the words anew for another speed.
    void SetSpeed(int speed);

    int GetWordCount() const { return int(words_.size()); }
    const ReadingWord& GetWord(int index) const { return words_[size_t(index)]; }
    std::u16string_view GetWordText(int index) const;
    // The word's sentence colours (border, dark, light).
    const std::array<Color, 3>& GetWordColors(int index) const;
    int GetWordX(int index) const { return placements_[size_t(index)].x; }
    int GetWordWidth(int index) const { return placements_[size_t(index)].width; }
    const BufferedCanvas& GetStrip() const { return strip_; }
    int GetStripWidth() const { return stripWidth_; }

    int GetCurrent() const { return current_; }
    // Shows the word (clamped to the words) from `now` on.
    void SetCurrent(int index, uint64_t now);
    bool IsPlaying() const { return playing_; }
    // Playing again after the last word starts from the first.
    void SetPlaying(bool playing, uint64_t now);
    // Once the current word's display time has passed since it was shown, shows the next one; after
    // the last word reading pauses. True when the word changed.
    bool Advance(uint64_t now);

    // The screen: the state line, the current word large in the middle, the strip around it.
    // `barTop` is where the sentence bar stands; nothing is drawn over it.
    void Paint(Canvas& canvas, const Rect& area, const StoryViewFonts& fonts, int speed, int barTop) const;

private:
    struct Placement {
        int x = 0;
        int width = 0;
        uint8_t colors = 0; // index into kSentenceColors
    };

    void Colour(uint32_t titleLength, SentenceBar& bar);
    bool Place(StoryViewFonts& fonts);
    bool DrawStrip(const StoryViewFonts& fonts);

    bool built_ = false;
    std::u16string text_;
    std::vector<ReadingWord> words_;
    std::vector<Placement> placements_;
    BufferedCanvas strip_;
    int stripWidth_ = 0;
    double deviceRatio_ = 1.0;
    int current_ = 0;
    bool playing_ = true;
    uint64_t shownAt_ = 0;
};

} // namespace quillan
