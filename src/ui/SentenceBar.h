#pragma once

#include "ui/ProgressBar.h"

#include <array>
#include <vector>

namespace quillan {

// The speed-reading progress bar: the value is the word being shown out of all words, and each
// sentence is a segment over its range of words, drawn in its own three colours (border, dark,
// light): words read in the light colour, words to come in the dark one.
class SentenceBar : public ProgressBar {
public:
    struct Segment {
        int firstWord = 0;
        int endWord = 0; // one past the last word
        std::array<Color, 3> colors;
    };

    // Forgets every segment.
    void ClearSegments();
    // Appends the segment of the next sentence; empty ranges are ignored.
    void AddSegment(int firstWord, int endWord, const std::array<Color, 3>& colors);
    const std::vector<Segment>& GetSegments() const { return segments_; }
    // The segment holding the word, or null.
    const Segment* FindSegment(int word) const;
    // The word under x pixels from the bar's left edge.
    int GetWordAt(int x) const;

    // ProgressBar:
    void Paint(Canvas& canvas, const Rect& clip) override;

private:
    // The x of a word boundary within the bar's inner width.
    int GetWordX(int word, int innerWidth) const;

    std::vector<Segment> segments_;
};

} // namespace quillan
