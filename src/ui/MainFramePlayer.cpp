/*
 * Runs the player strip of the main frame. ShowPlayerStrip shows or hides it, lays the views out
 * again below it, and restarts the title/display alternation. LayoutPlayer creates the player
 * display in the progress place and the seek bar across the strip on the first layout, and only
 * resizes them after that. TickPlayer copies the player's duration and position into the seek bar
 * in hundredths of a second, and turns the header between title and display as playback moves.
 * Header pen downs toggle play through the listener, step the volume, start a seek drag or step
 * the rate.
 */
#include "shell/MenuCommands.h"
#include "ui/GlyphPainter.h"
#include "ui/MainFrame.h"

#include <algorithm>
#include <climits>

// The player strip of the main frame: the seek bar below the header, the player's display in the
// title's place, the play/pause and volume buttons, and seeking by pen.
namespace quillan {

namespace {

constexpr Color kButtonFace{0xB0B0B0};
constexpr Color kFlashFace{0x33FFFF};
constexpr Color kButtonBorder{0x202020};
constexpr Color kButtonSymbol{0xFFFFFF};
constexpr Color kStripBack{0x303030};

// Seconds as the strip counts them, in hundredths, held inside an int.
int ToHundredths(double seconds) {
    // Zero, negative and NaN inputs give 0, since !(seconds > 0) holds for NaN. 1.5 seconds gives
    // 150, and anything beyond INT_MAX hundredths is clamped before the cast.
    if (!(seconds > 0)) {
        return 0;
    }
    return int(std::min(seconds * 100.0, double(INT_MAX)));
}

} // namespace

void MainFrame::ShowPlayerStrip(bool show) {
    // Asking for the state already in force does nothing, so the layout and alternation are not
    // reset.
    if (show == playerShown_) {
        return;
    }
    playerShown_ = show;
    if (!show) {
        // Hiding ends any seek drag, so pen moves and pen-ups return to the current view.
        seekBar_.SetDragging(false);
    }
    for (Widget* part : {static_cast<Widget*>(&player_), static_cast<Widget*>(&seekBar_)}) {
        // Only parts already created are shown or hidden; LayoutPlayer sets a part's visibility
        // when it creates it.
        if (part->GetHostWindow() != nullptr) {
            part->SetVisible(show);
        }
    }
    // Every show or hide restarts the alternation on the title side, timed from now.
    playerAlternate_ = false;
    playerAlternateTime_ = GetTickCount();
    // GetHeaderBottom has just changed by kPlayerStripHeight, so the views must be placed and
    // sized again.
    LayoutViews();
    Invalidate(true);
}

Rect MainFrame::GetSeekBarRect() const {
    // The strip is the band right under the header: with a header of 28 it spans rows 28 to 40.
    return Rect{0, headerHeight_, GetSize().width, headerHeight_ + kPlayerStripHeight};
}

bool MainFrame::IsPlayerDisplayShown() const {
    // Nothing shows until the player is ready. After that the display shows while the player is
    // not playing or is busy, and while playing only on the alternate turn.
    return playerShown_ && player_.IsReady() &&
           (playerAlternate_ || player_.GetState() != PlayerBar::kStatePlaying || player_.IsBusy());
}

void MainFrame::LayoutPlayer() {
    // The display takes the title's place; the seek bar spans the strip.
    const Rect display = GetProgressRect();
    const Rect strip = GetSeekBarRect();
    // The sizes are held at no less than 1 so Create and Resize never get a zero size when the
    // progress place is empty.
    const int displayWidth = std::max(display.GetWidth(), 1);
    const int displayHeight = std::max(display.GetHeight(), 1);
    if (player_.GetHostWindow() == nullptr) {
        if (player_.Create(GetHostWindow(), this, displayWidth, displayHeight)) {
            player_.SetVisible(playerShown_);
        }
    } else {
        player_.Resize(displayWidth, displayHeight, false);
    }
    if (seekBar_.GetHostWindow() == nullptr) {
        if (seekBar_.Create(GetHostWindow(), this, strip.GetWidth(), strip.GetHeight())) {
            seekBar_.SetVisible(playerShown_);
        }
    } else {
        seekBar_.Resize(strip.GetWidth(), strip.GetHeight(), false);
    }
}

bool MainFrame::TickPlayer() {
    if (!playerShown_) {
        return false;
    }
    // Only the turning busy indicator keeps the animation timer fast; a steady player is followed
    // at the idle pace, and its display repaints only when what it shows changed.
    const bool busy = player_.Tick() && player_.IsBusy();
    // Without active media, or during a drag, the seek bar is left as it is, so the player's
    // reported position cannot override where the pen has put it.
    if (!player_.IsMediaActive() || seekBar_.IsDragging()) {
        return busy;
    }
    double duration = 0;
    // The maximum and position change only when the player can report them.
    if (player_.GetDuration(duration)) {
        seekBar_.SetMaximum(ToHundredths(duration));
    }
    double position = 0;
    if (player_.GetPosition(position)) {
        const int hundredths = ToHundredths(position);
        const bool moved = hundredths != seekBar_.GetPosition();
        seekBar_.SetPosition(hundredths);
        const uint32_t now = GetTickCount();
        // The header turns only when the position moved and more than 5000 ms have passed since
        // the last turn, so a stalled player keeps its side. The unsigned subtraction stays right
        // across a wrap of the tick count.
        if (moved && now - playerAlternateTime_ > kPlayerAlternationMilliseconds) {
            playerAlternate_ = !playerAlternate_;
            playerAlternateTime_ = now;
            Invalidate(true);
        }
    }
    return busy;
}

void MainFrame::PaintPlayer(Canvas& canvas) {
    const Rect strip = GetSeekBarRect();
    // The strip's background is filled first, so the strip is not blank before the seek bar is
    // ready.
    canvas.FillRect(strip, Brush(kStripBack));
    if (seekBar_.IsReady()) {
        seekBar_.Present(canvas, Point{strip.left, strip.top});
    }
    if (IsPlayerDisplayShown()) {
        const Rect place = GetProgressRect();
        player_.Present(canvas, Point{place.left, place.top});
    }
}

void MainFrame::PaintPlayerButtons(Canvas& canvas) {
    const auto colors = [this](HeaderButton button) {
        return GlyphPainter::Colors{buttonFlash_[size_t(button)] != 0 ? kFlashFace : kButtonFace,
                                    kButtonBorder, kButtonSymbol};
    };
    // Button A: pause bars while playing, a play triangle otherwise.
    const Rect play = GetButtonRect(HeaderButton::A);
    GlyphPainter::DrawFace(canvas, colors(HeaderButton::A), play);
    // The symbol sits in the middle half of the face: a button 20 wide gives an inset of 5, so
    // inner runs from left + 6 to right - 5.
    const int inset = play.GetWidth() / 4;
    const Rect inner{play.left + inset + 1, play.top + inset, play.right - inset, play.bottom - inset};
    if (player_.GetState() == PlayerBar::kStatePlaying) {
        // Each pause bar is a third of the inner width, at least 1: an inner width of 9 gives two
        // bars 3 wide with a gap of 3.
        const int bar = std::max(inner.GetWidth() / 3, 1);
        canvas.FillRect(Rect{inner.left, inner.top, inner.left + bar, inner.bottom}, Brush(kButtonBorder));
        canvas.FillRect(Rect{inner.right - bar, inner.top, inner.right, inner.bottom}, Brush(kButtonBorder));
    } else {
        const Point triangle[3] = {{inner.left, inner.top},
                                   {inner.right, (inner.top + inner.bottom) / 2},
                                   {inner.left, inner.bottom}};
        canvas.FillPolygon(kButtonBorder, kButtonBorder, triangle, 3);
    }
    // Button B: a speaker with one wave a volume level, a cross while muted.
    const Rect volume = GetButtonRect(HeaderButton::B);
    GlyphPainter::DrawFace(canvas, colors(HeaderButton::B), volume);
    const int side = volume.GetWidth();
    const int middle = (volume.top + volume.bottom) / 2;
    // The cone spans a fifth to a half of the width. For a side of 20 it runs from left + 4 to
    // left + 10, growing from middle ± 2 to middle ± 5.
    const int coneLeft = volume.left + side / 5;
    const int coneRight = volume.left + side / 2;
    const Point cone[4] = {{coneLeft, middle - side / 8},
                           {coneRight, middle - side / 4},
                           {coneRight, middle + side / 4},
                           {coneLeft, middle + side / 8}};
    canvas.FillPolygon(kButtonBorder, kButtonBorder, cone, 4);
    // While muted, the cross replaces the waves.
    if (player_.IsMuted()) {
        const Pen pen(Pen::Style::Solid, 1, kButtonBorder);
        const int left = coneRight + 2;
        const int reach = side / 5;
        canvas.DrawLine(pen, left, middle - reach, left + reach, middle + reach);
        canvas.DrawLine(pen, left, middle + reach, left + reach, middle - reach);
        return;
    }
    for (int wave = 0; wave < player_.GetVolumeLevel(); ++wave) {
        const int x = coneRight + 2 + wave * 2;
        // Each wave stands 2 pixels further right and reaches 2 pixels further up and down than
        // the last. For a side of 20 the first reaches middle ± 2 at coneRight + 2.
        const int reach = side / 10 + wave * 2;
        canvas.FillRect(Rect{x, middle - reach, x + 1, middle + reach + 1}, Brush(kButtonBorder));
    }
}

bool MainFrame::OnPlayerPenDown(Point point) {
    // Tests run in this order: A, B, the seek strip, then the display. A goes through the
    // listener, while B steps the player's volume directly.
    if (GetButtonRect(HeaderButton::A).Contains(point)) {
        buttonFlash_[size_t(HeaderButton::A)] = kFlashStart;
        if (listener_ != nullptr) {
            listener_->OnCommand(kCommandHeaderPlayPause);
        }
    } else if (GetButtonRect(HeaderButton::B).Contains(point)) {
        buttonFlash_[size_t(HeaderButton::B)] = kFlashStart;
        player_.SetVolumeLevel(player_.GetNextVolumeLevel());
    } else if (GetSeekBarRect().Contains(point)) {
        // A tap on the strip seeks at once and starts the drag that OnPenMove continues and
        // OnPenUp ends.
        seekBar_.SetDragging(true);
        SeekAt(point.x);
    } else if (GetProgressRect().Contains(point)) {
        player_.StepRate();
    } else {
        // False makes OnPenDown return the base result unhandled.
        return false;
    }
    Invalidate(true);
    return true;
}

void MainFrame::SeekAt(int x) {
    const Rect strip = GetSeekBarRect();
    seekBar_.SetPercent(seekBar_.GetPercentAt(x - strip.left));
    // The seek bar counts hundredths, so 150 becomes 1.5 seconds for the player.
    player_.SetPosition(seekBar_.GetPosition() * 0.01);
}

} // namespace quillan
