/*
 * Draws the main frame. Paint clears the area below the header and player strip, presents each
 * drawable view at its strip position less the current offset, and then paints the header over
 * everything. PaintHeader lays down a gradient and the arrows. It then draws either the player's
 * buttons or the current view's A and B buttons, and the running progress bar. Last come the badge
 * and the title, in whatever width the buttons leave. A button face takes the flash colour while
 * its entry in buttonFlash_ is non-zero, so as Tick lowers the flashes the highlight ends.
 */
#include "shell/MenuCommands.h"
#include "ui/GlyphPainter.h"
#include "ui/MainFrame.h"
#include "ui/TextFormat.h"

#include <algorithm>

// The drawing of the main frame: the views where the strip puts them and the header above them.
namespace quillan {

namespace {

constexpr Color kHeaderTop{0x505050};
constexpr Color kHeaderBottom{0x202020};
constexpr Color kButtonFace{0xB0B0B0};
constexpr Color kFlashFace{0x33FFFF};
constexpr Color kButtonBorder{0x202020};
constexpr Color kButtonSymbol{0xFFFFFF};
constexpr Color kTitleColor{0xFFFFFF};
constexpr Color kBadgeFill{0x2925E3};

// The face is highlighted while the button's flash lasts.
GlyphPainter::Colors GetFlashColors(uint8_t flash) {
    return GlyphPainter::Colors{flash != 0 ? kFlashFace : kButtonFace, kButtonBorder, kButtonSymbol};
}

} // namespace

// The clip rectangle is ignored: the views and the header are drawn in full on every call.
void MainFrame::Paint(Canvas& canvas, const Rect&) {
    const Size size = GetSize();
    // Only the area below the header and player strip is cleared here; PaintHeader covers the rest
    // with its gradient.
    canvas.FillRect(Rect{0, GetHeaderBottom(), size.width, size.height}, Brush(GetBackColor()));
    for (int index = 0; index < GetViewCount(); ++index) {
        const ViewEntry& entry = views_[size_t(index)];
        // Hidden views are skipped, and so are unavailable views unless one is current; a current
        // view is drawn even when it is marked unavailable.
        if (entry.view == nullptr || !entry.view->IsVisible() || (!entry.available && index != current_)) {
            continue;
        }
        // Every view is full-width, so a view is presented only if it overlaps the frame. With
        // width 240, strip position 480 and offset 300, left is 180, so part of that view shows
        // beside its neighbour during a slide.
        const int left = GetStripPosition(index) - offset_;
        if (left < size.width && left + size.width > 0) {
            entry.view->Present(canvas, Point{left, GetHeaderBottom()});
        }
    }
    PaintHeader(canvas);
}

// The glyph is chosen by the command the button posts. Any command without a glyph of its own gets
// a plain face. The sort glyph reflects the current sortDescending_.
void MainFrame::PaintButton(Canvas& canvas, HeaderButton button, uint32_t command) {
    const GlyphPainter::Colors colors = GetFlashColors(buttonFlash_[size_t(button)]);
    const Rect rect = GetButtonRect(button);
    switch (command) {
    case kCommandRefreshAll:
    case kCommandRefresh:
        GlyphPainter::DrawRefreshButton(canvas, colors, rect);
        break;
    case kCommandReverseOrder:
        GlyphPainter::DrawSortButton(canvas, colors, rect, sortDescending_);
        break;
    case kCommandSearch:
        GlyphPainter::DrawSearchButton(canvas, colors, rect);
        break;
    case kCommandPreviousStory:
        GlyphPainter::DrawPreviousButton(canvas, colors, rect);
        break;
    case kCommandNextStory:
        GlyphPainter::DrawNextButton(canvas, colors, rect);
        break;
    default:
        GlyphPainter::DrawFace(canvas, colors, rect);
        break;
    }
}

void MainFrame::PaintHeader(Canvas& canvas) {
    const int width = GetSize().width;
    canvas.GradientFill(kHeaderTop, kHeaderBottom, Rect{0, 0, width, headerHeight_}, true);
    // Back is not drawn on the first view and Forward not on the last, even when shown; OnPenDown
    // applies the same tests, so a hidden arrow never takes a tap.
    if (backShown_ && current_ >= 1) {
        GlyphPainter::DrawBackButton(canvas, GetFlashColors(buttonFlash_[0]),
                                     GetButtonRect(HeaderButton::Back));
    }
    if (forwardShown_ && current_ < GetViewCount() - 1) {
        GlyphPainter::DrawForwardButton(canvas, GetFlashColors(buttonFlash_[1]),
                                        GetButtonRect(HeaderButton::Forward));
    }
    // The title's right edge starts 4 pixels from the frame's edge and moves to 4 pixels left of
    // each button drawn.
    int titleRight = width - 4;
    if (playerShown_) {
        PaintPlayerButtons(canvas);
        titleRight = GetButtonRect(HeaderButton::A).left - 4;
    } else if (IsValidIndex(current_)) {
        const ViewEntry& entry = views_[size_t(current_)];
        if (entry.buttonA != 0) {
            PaintButton(canvas, HeaderButton::A, entry.buttonA);
            titleRight = GetButtonRect(HeaderButton::A).left - 4;
        }
        if (entry.buttonB != 0) {
            PaintButton(canvas, HeaderButton::B, entry.buttonB);
            // The min keeps the title left of whichever of A and B stands further left, whatever
            // their order.
            titleRight = std::min(titleRight, GetButtonRect(HeaderButton::B).left - 4);
        }
    }
    // The title stands between the arrows and the buttons, over the progress bar when one runs.
    const int titleLeft = GetButtonRect(HeaderButton::Forward).right + 4;
    // When both bars are visible and ready, the refresh bar wins; at most one bar is drawn.
    ProgressBar* bar = refreshBar_.IsVisible() && refreshBar_.IsReady()   ? &refreshBar_
                       : loadingBar_.IsVisible() && loadingBar_.IsReady() ? &loadingBar_
                                                                          : nullptr;
    if (bar != nullptr && progressFits_) {
        const Rect place = GetProgressRect();
        bar->Present(canvas, Point{place.left, place.top});
    }
    // With the player strip shown, the player's display replaces the badge and title whenever
    // IsPlayerDisplayShown holds, so painting ends there.
    if (playerShown_) {
        PaintPlayer(canvas);
        if (IsPlayerDisplayShown()) {
            return;
        }
    }
    if (!IsValidIndex(current_) || titleRight <= titleLeft) {
        return;
    }
    const ViewEntry& entry = views_[size_t(current_)];
    if (entry.badge != 0) {
        // Centres the badge vertically: with a header of 28 and a badge font 12 high, the top is
        // (28 - 12 - 4) / 2 = 6.
        const int badgeTop = (headerHeight_ - badgeFont_.GetHeight() - 4) / 2;
        const Rect badge = GlyphPainter::DrawCountBadge(canvas, badgeFont_, int(entry.badge), titleRight,
                                                        badgeTop, kBadgeFill, kTitleColor);
        // The badge's left edge, less 4 pixels, becomes the title's new right edge.
        titleRight = badge.left - 4;
    }
    const Rect titleRect{titleLeft, 0, titleRight, headerHeight_};
    if (titleRect.IsEmpty()) {
        return;
    }
    // EllipsizeText works on a copy, so the stored title keeps its full text for later widths.
    std::u16string title = entry.title;
    canvas.EllipsizeText(title, titleRect, headerFont_);
    canvas.SetTransparentText(true);
    canvas.DrawTextColored(headerFont_, kTitleColor, Color(), titleRect, title,
                           text_format::kCenter | text_format::kVerticalCenter | text_format::kSingleLine |
                               text_format::kNoPrefix);
}

} // namespace quillan
