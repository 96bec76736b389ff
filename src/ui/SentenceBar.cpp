/*
 * Paints a bar of sentence segments over a word range, each with three colours: read, unread and a
 * one-pixel end mark. The base class's value decides where read turns to unread. FindSegment's
 * binary search needs segments added in word order without overlap. GetWordX maps words to pixels,
 * and GetWordAt maps pixels back to words.
 */
#include "ui/SentenceBar.h"

#include <algorithm>
#include <cstdint>

namespace quillan {

void SentenceBar::ClearSegments() {
    segments_.clear();
}

void SentenceBar::AddSegment(int firstWord, int endWord, const std::array<Color, 3>& colors) {
    // Empty or reversed ranges are dropped.
    if (endWord > firstWord) {
        segments_.push_back(Segment{firstWord, endWord, colors});
    }
}

const SentenceBar::Segment* SentenceBar::FindSegment(int word) const {
    // Finds the first segment ending after the word; it holds the word only if it starts at or
    // before it. With [0,5) and [8,12), word 6 finds [8,12), but 8 > 6 gives null.
    const auto found =
        std::upper_bound(segments_.begin(), segments_.end(), word,
                         [](int value, const Segment& segment) { return value < segment.endWord; });
    return found != segments_.end() && found->firstWord <= word ? &*found : nullptr;
}

int SentenceBar::GetWordX(int word, int innerWidth) const {
    const int maximum = GetMaximum();
    // 64-bit so innerWidth x word cannot overflow; inner width 200, maximum 1000 and word 250 give
    // 50.
    return maximum <= 0 ? 0 : int(int64_t(innerWidth) * word / maximum);
}

int SentenceBar::GetWordAt(int x) const {
    const int innerWidth = GetSize().width - 2;
    if (innerWidth <= 0 || GetMaximum() <= 0) {
        return 0;
    }
    const int inner = std::clamp(x - 1, 0, innerWidth - 1);
    // x - 1 skips the border, and the result stays below maximum: width 202 and x 201 give inner
    // 199, so 199 x 1000 / 200 = 995.
    return std::min(int(int64_t(inner) * GetMaximum() / innerWidth), GetMaximum() - 1);
}

void SentenceBar::Paint(Canvas& canvas, const Rect&) {
    const Rect area = canvas.GetRect();
    Color track = GetBackColor();
    track.Adjust(-48, -48, -48);
    canvas.FillRect(area, Brush(track));
    const int innerWidth = area.GetWidth() - 2;
    const Rect inner{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    int drawnTo = inner.left;
    // A long story has more sentences than the bar has pixels: a segment that starts within a column
    // already drawn is skipped, so painting costs at most one segment per column.
    for (const Segment& segment : segments_) {
        const int left = inner.left + GetWordX(segment.firstWord, innerWidth);
        // Every segment is at least one pixel wide.
        const int right = std::max(inner.left + GetWordX(segment.endWord, innerWidth), left + 1);
        if (right <= drawnTo) {
            continue;
        }
        const int start = std::max(left, drawnTo);
        // The value plus one, clamped into the segment, so words up to and including the current
        // one show as read.
        const int read =
            inner.left + GetWordX(std::clamp(GetValue() + 1, segment.firstWord, segment.endWord), innerWidth);
        if (read > start) {
            canvas.FillRect(Rect{start, inner.top, std::min(read, right), inner.bottom},
                            Brush(segment.colors[2]));
        }
        if (right > std::max(read, start)) {
            canvas.FillRect(Rect{std::max(read, start), inner.top, right, inner.bottom},
                            Brush(segment.colors[1]));
        }
        // The end mark is drawn only when more than two pixels of the segment are painted.
        if (right - start > 2) {
            canvas.FillRect(Rect{right - 1, inner.top, right, inner.bottom}, Brush(segment.colors[0]));
        }
        drawnTo = right;
    }
    canvas.FrameRect(GetBorderColor(), area);
}

} // namespace quillan
