/*
 * Wraps a MediaControl behind a header widget. The transport methods forward to the control and
 * keep the bar's own state: display state, pending address, volume, mute and rate. Tick polls the
 * control each animation step, reports play-state and time changes to the listener and decides
 * what to repaint, while Paint draws only from that cached state. Every control operation first
 * checks that a control is set and fails otherwise. An address given to Open stays pending until
 * Play hands it to the control.
 */
#include "ui/PlayerBar.h"

#include "ui/Brush.h"
#include "ui/Pen.h"
#include "ui/SystemFonts.h"
#include "ui/TextFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace quillan {

namespace {

constexpr Color kPanel{0x383838};
constexpr Color kBorder{0x5C5C5C};
constexpr Color kText{0xFFFFFF};
constexpr Color kGlyph{0xFFFFFF};
constexpr Color kDim{0x707070};
constexpr Color kBusyDot{0x33FFFF};
// The volume part at the right end of the bar.
constexpr int kVolumeWidth = 16;

// The rate as a short suffix: " 1.5x".
std::u16string FormatRate(double rate) {
    char text[16];
    // %g drops trailing zeros, so 1.5 gives " 1.5x" and 1.25 gives " 1.25x". The ASCII bytes are
    // then widened one by one to UTF-16.
    std::snprintf(text, sizeof text, " %gx", rate);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

PlayerBar::PlayerBar() = default;

PlayerBar::~PlayerBar() {
    if (control_ != nullptr) {
        control_->Close();
    }
}

void PlayerBar::SetControl(std::unique_ptr<MediaControl> control) {
    if (control_ != nullptr) {
        control_->Close();
    }
    control_ = std::move(control);
    url_.clear();
    urlPending_ = false;
    // This is reset so that the next Tick compares against the new control rather than the old
    // one's last play state.
    lastPlayState_ = -1;
    if (control_ != nullptr) {
        ReadSettings();
        control_->SetRate(rate_);
    }
}

bool PlayerBar::Open(const std::u16string& url) {
    if (control_ == nullptr) {
        return false;
    }
    // The old medium is stopped first; the new address waits in url_ until Play hands it over.
    control_->Stop();
    url_ = url;
    urlPending_ = true;
    timeText_.clear();
    return Play();
}

bool PlayerBar::Stop() {
    if (control_ == nullptr) {
        return false;
    }
    url_.clear();
    urlPending_ = false;
    const bool stopped = control_->Stop();
    SetState(kStateIdle);
    Invalidate(true);
    return stopped;
}

bool PlayerBar::Close() {
    if (control_ == nullptr) {
        return false;
    }
    url_.clear();
    urlPending_ = false;
    const bool closed = control_->Close();
    SetState(kStateIdle);
    return closed;
}

bool PlayerBar::Play() {
    if (control_ == nullptr) {
        return false;
    }
    if (urlPending_ && !url_.empty()) {
        // On failure urlPending_ stays set, so the next Play tries the same address again rather
        // than resuming.
        if (!control_->SetUrl(url_)) {
            return false;
        }
        urlPending_ = false;
        // A new medium gets the kept rate again, so the chosen speed survives a change of medium.
        control_->SetRate(rate_);
        SetState(kStatePlaying);
        Invalidate(true);
        return true;
    }
    if (!control_->Play()) {
        return false;
    }
    SetState(kStatePlaying);
    Invalidate(true);
    return true;
}

bool PlayerBar::Pause() {
    if (control_ == nullptr || !control_->Pause()) {
        return false;
    }
    SetState(kStateIdle);
    Invalidate(true);
    return true;
}

bool PlayerBar::IsMediaActive() const {
    if (control_ == nullptr) {
        return false;
    }
    switch (control_->GetPlayState()) {
    case MediaControl::kPaused:
    case MediaControl::kPlaying:
    case MediaControl::kScanForward:
    case MediaControl::kScanReverse:
    case MediaControl::kBuffering:
    case MediaControl::kWaiting:
    case MediaControl::kTransitioning:
    case MediaControl::kReconnecting:
        return true;
    default:
        return false;
    }
}

bool PlayerBar::IsPaused() const {
    return control_ != nullptr && control_->GetPlayState() == MediaControl::kPaused;
}

bool PlayerBar::GetDuration(double& seconds) const {
    return control_ != nullptr && control_->GetDuration(seconds);
}

bool PlayerBar::SetPosition(double seconds) {
    return control_ != nullptr && control_->SetCurrentPosition(seconds);
}

bool PlayerBar::GetPosition(double& seconds) const {
    return control_ != nullptr && control_->GetCurrentPosition(seconds);
}

bool PlayerBar::GetPositionText(std::u16string& text) const {
    return control_ != nullptr && control_->GetCurrentPositionString(text);
}

void PlayerBar::SetState(int state) {
    state_ = state;
    phase_ = 0;
    busy_ = state == kStateBusy;
}

void PlayerBar::SetFocusPart(int value) {
    if (value != focusPart_) {
        focusPart_ = value;
        Invalidate(true);
    }
}

int PlayerBar::GetVolumeLevel() const {
    // For example, 33 is Lo, 34 and 66 are Med, and 67 is Hi. The level volumes 33, 66 and 99 map
    // back to levels 1, 2 and 3.
    if (volume_ < 34) {
        return 1;
    }
    return volume_ > 66 ? 3 : 2;
}

int PlayerBar::GetNextVolumeLevel() const {
    // Muted counts as level 0, so Hi steps to 0 (mute) and mute steps to 1 (Lo).
    return ((muted_ ? 0 : GetVolumeLevel()) + 1) % 4;
}

void PlayerBar::SetVolumeLevel(int level) {
    const bool wasMuted = muted_;
    if (level == 0) {
        SetMute(true);
    } else if (level >= 1 && level <= 3) {
        SetVolume(kLevelVolumes[level]);
    }
    // Unmuting comes after the volume is set. Any non-zero level, even one outside 1 to 3, clears
    // a mute.
    if (wasMuted && level != 0) {
        SetMute(false);
    }
    Invalidate(true);
}

bool PlayerBar::ReadSettings() {
    if (control_ == nullptr) {
        return false;
    }
    int volume = 0;
    // A failed volume read gives 0, but a failed mute read keeps the previous mute flag.
    volume_ = control_->GetVolume(volume) ? volume : 0;
    bool muted = false;
    if (control_->GetMute(muted)) {
        muted_ = muted;
    }
    return true;
}

bool PlayerBar::IsItemAvailable(std::u16string_view item) const {
    return control_ != nullptr && control_->IsAvailable(item);
}

bool PlayerBar::SetVolume(int value) {
    if (!IsItemAvailable(u"Volume")) {
        return false;
    }
    // An unchanged value succeeds without calling the control, and volume_ changes only when the
    // control accepts the value.
    if (value == volume_) {
        return true;
    }
    if (!control_->SetVolume(value)) {
        return false;
    }
    volume_ = value;
    return true;
}

bool PlayerBar::SetMute(bool muted) {
    if (!IsItemAvailable(u"Mute")) {
        return false;
    }
    if (muted == muted_) {
        return true;
    }
    if (!control_->SetMute(muted)) {
        return false;
    }
    muted_ = muted;
    return true;
}

bool PlayerBar::SetRate(double rate) {
    if (control_ == nullptr || !control_->SetRate(rate)) {
        return false;
    }
    // The rate is kept, and the time text (which carries the rate suffix) is rebuilt, only when
    // the control accepted a different value.
    if (rate != rate_) {
        rate_ = rate;
        UpdateTimeText();
        Invalidate(true);
    }
    return true;
}

double PlayerBar::GetNextRate(double rate) {
    const auto* found = std::find(std::begin(kRates), std::end(kRates), rate);
    // Matching is exact on the listed values. So 2.0 steps to 0.75, the last entry 0.75 wraps to
    // 1.0, and an unlisted rate such as 1.1 falls back to 1.0.
    if (found == std::end(kRates) || found + 1 == std::end(kRates)) {
        return kRates[0];
    }
    return *(found + 1);
}

bool PlayerBar::StepRate() {
    if (!SetRate(GetNextRate(rate_))) {
        return false;
    }
    if (listener_ != nullptr) {
        listener_->OnRateChange(rate_);
    }
    return true;
}

void PlayerBar::SetTitle(std::u16string title) {
    title_ = std::move(title);
}

bool PlayerBar::UpdateTimeText() {
    std::u16string text;
    double position = 0;
    double duration = 0;
    // Without a readable position the text stays empty and gets no rate suffix, so Paint shows the
    // title instead. The duration part also needs a position.
    if (GetPosition(position)) {
        text = FormatMediaTime(position);
        if (GetDuration(duration)) {
            text += u" / " + FormatMediaTime(duration);
        }
    }
    if (!text.empty() && rate_ != 1.0) {
        text += FormatRate(rate_);
    }
    if (text == timeText_) {
        return false;
    }
    timeText_ = std::move(text);
    return true;
}

void PlayerBar::SetBusy(bool busy) {
    busy_ = busy;
}

bool PlayerBar::Tick() {
    // A hidden, unready or control-less bar does no polling and reports no activity.
    if (!IsVisible() || !IsReady() || control_ == nullptr) {
        return false;
    }
    // The phase advances every tick, from 0 to 11 and back to 0, whether or not the indicator is
    // shown.
    phase_ = (phase_ + 1) % kPhaseCount;
    const int playState = control_->GetPlayState();
    bool changed = playState != lastPlayState_;
    if (changed) {
        lastPlayState_ = playState;
        if (listener_ != nullptr) {
            listener_->OnPlayStateChange(playState);
        }
    }
    // Only a change in the formatted text is reported, so while playing the listener hears about
    // each change of the displayed time, not each tick.
    if (UpdateTimeText()) {
        changed = true;
        if (listener_ != nullptr) {
            listener_->OnTimeChange();
        }
    }
    switch (playState) {
    case MediaControl::kScanForward:
    case MediaControl::kScanReverse:
    case MediaControl::kBuffering:
    case MediaControl::kWaiting:
    case MediaControl::kTransitioning:
    case MediaControl::kReconnecting:
        // The indicator turns: every tick draws a new phase.
        SetBusy(true);
        Invalidate(true);
        return true;
    case MediaControl::kMediaEnded:
        // An ended medium clears a busy display once. After that the ended state reports no
        // activity and repaints only on a change.
        if (state_ == kStateBusy) {
            SetState(kStateIdle);
            Invalidate(true);
            return true;
        }
        if (changed) {
            Invalidate(true);
        }
        return false;
    default:
        if (busy_) {
            SetBusy(false);
            changed = true;
        }
        // Only a change is drawn: a steady player costs no painting.
        if (changed) {
            Invalidate(true);
        }
        return true;
    }
}

void PlayerBar::ResetState() {
    Widget::ResetState();
    SetState(kStateBusy);
    focusPart_ = 0;
    selectedButton_ = 0;
}

bool PlayerBar::OnCreate(HostWindow*) {
    if (!font_.Create(GetCanvas(), SystemFonts::kFaceName, 8, Font::kBold, false)) {
        return false;
    }
    ReadSettings();
    return true;
}

bool PlayerBar::OnKeyDown(KeyEvent& event) {
    const bool used = Widget::OnKeyDown(event);
    if (!CanAct(event) || event.IsCharacter()) {
        return used;
    }
    switch (event.GetKeyCode()) {
    case key_code::kRight:
    case key_code::kDown:
        // Focus part 1 is the volume. Right or Down raises it by 16, capped at 96 (90 becomes 96),
        // and unmutes. Left or Up lowers it by 16 down to 0 but leaves the mute as it is.
        if (focusPart_ == 1) {
            SetVolume(std::min(volume_ + kVolumeStep, kVolumeKeyTop));
            SetMute(false);
        } else {
            // There are two buttons, so stepping in either direction just toggles between 0 and 1.
            selectedButton_ = (selectedButton_ + 1) % 2;
        }
        break;
    case key_code::kLeft:
    case key_code::kUp:
        if (focusPart_ == 1) {
            SetVolume(std::max(volume_ - kVolumeStep, 0));
        } else {
            selectedButton_ = (selectedButton_ + 1) % 2;
        }
        break;
    case key_code::kEnter:
        break;
    default:
        return used;
    }
    Invalidate(true);
    event.SetHandled();
    return true;
}

void PlayerBar::Paint(Canvas& canvas, const Rect&) {
    const Rect area = canvas.GetRect();
    canvas.FillRect(area, Brush(kPanel));
    canvas.FrameRect(kBorder, area);
    // The layout puts a square glyph inset 2 pixels at the left and the 16-pixel volume part at
    // the right, with the text between them and 4-pixel gaps. At kHeight 21 the glyph is 17 pixels
    // square.
    const int side = std::max(area.GetHeight() - 4, 0);
    const Rect glyph{area.left + 2, area.top + 2, area.left + 2 + side, area.top + 2 + side};
    const Rect volume{area.right - 2 - kVolumeWidth, area.top + 2, area.right - 2, area.bottom - 2};
    PaintStateGlyph(canvas, glyph);
    PaintVolume(canvas, volume);
    if (IsActive()) {
        // While active, the selected button (0 for the glyph, otherwise the volume) gets a focus
        // frame.
        canvas.FrameRect(GetColor3(), selectedButton_ == 0 ? glyph : volume);
    }
    const Rect textRect{glyph.right + 4, area.top, volume.left - 4, area.bottom};
    if (textRect.IsEmpty()) {
        return;
    }
    std::u16string text = timeText_.empty() ? title_ : timeText_;
    canvas.EllipsizeText(text, textRect, font_);
    canvas.SetTransparentText(true);
    canvas.DrawTextColored(font_, kText, Color(), textRect, text,
                           text_format::kCenter | text_format::kVerticalCenter | text_format::kSingleLine |
                               text_format::kNoPrefix);
}

void PlayerBar::PaintStateGlyph(Canvas& canvas, const Rect& rect) {
    const int side = rect.GetWidth();
    if (side < 6) {
        return;
    }
    if (busy_) {
        // Twelve dots around a circle; the one at the phase is lit, the two behind it fade.
        const double radius = side / 2.0 - 2;
        const double centerX = rect.left + side / 2.0;
        const double centerY = rect.top + side / 2.0;
        for (int dot = 0; dot < kPhaseCount; ++dot) {
            const double angle = 2 * std::numbers::pi * dot / kPhaseCount;
            // Angle 0 is straight up and angles grow clockwise, since screen y grows downward. The
            // -1 centres the 2x2 dot on the point.
            const int x = int(std::lround(centerX + radius * std::sin(angle))) - 1;
            const int y = int(std::lround(centerY - radius * std::cos(angle))) - 1;
            // This counts the steps each dot trails the phase. At phase 5, dot 5 gets the busy
            // colour, dots 4 and 3 get the glyph colour, and the rest are dim.
            const int behind = (phase_ - dot + kPhaseCount) % kPhaseCount;
            const Color color = behind == 0 ? kBusyDot : behind < 3 ? kGlyph : kDim;
            canvas.FillRect(Rect{x, y, x + 2, y + 2}, Brush(color));
        }
        return;
    }
    // At side 17 the inset is 4, leaving a 9-pixel square for the ended, playing or paused mark.
    const int inset = side / 4;
    const Rect inner{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    if (lastPlayState_ == MediaControl::kMediaEnded || lastPlayState_ == MediaControl::kStopped) {
        canvas.FillRect(inner, Brush(kGlyph));
        return;
    }
    if (state_ == kStatePlaying) {
        const Point triangle[3] = {{inner.left, inner.top},
                                   {inner.right, (inner.top + inner.bottom) / 2},
                                   {inner.left, inner.bottom}};
        canvas.FillPolygon(kGlyph, kGlyph, triangle, 3);
        return;
    }
    // Paused or idle shows two bars, each a third of the inner width, which is 3 pixels at width
    // 9.
    const int bar = std::max(inner.GetWidth() / 3, 1);
    canvas.FillRect(Rect{inner.left, inner.top, inner.left + bar, inner.bottom}, Brush(kGlyph));
    canvas.FillRect(Rect{inner.right - bar, inner.top, inner.right, inner.bottom}, Brush(kGlyph));
}

void PlayerBar::PaintVolume(Canvas& canvas, const Rect& rect) {
    // Three bars rising to the right, lit up to the level; a cross over them while muted.
    const int level = GetVolumeLevel();
    // With the 16-pixel volume part each bar is (16-2)/3 = 4 wide, drawn 3 wide to leave a gap.
    // The 17-pixel height gives bars 5, 11 and 17 tall.
    const int barWidth = std::max((rect.GetWidth() - 2) / 3, 1);
    for (int bar = 0; bar < 3; ++bar) {
        const int left = rect.left + 1 + bar * barWidth;
        const int top = rect.bottom - (rect.GetHeight() * (bar + 1)) / 3;
        const Color color = !muted_ && bar < level ? kGlyph : kDim;
        canvas.FillRect(Rect{left, top, left + barWidth - 1, rect.bottom}, Brush(color));
    }
    if (muted_) {
        const Pen pen(Pen::Style::Solid, 1, kBusyDot);
        canvas.DrawLine(pen, rect.left, rect.top, rect.right - 1, rect.bottom - 1);
        canvas.DrawLine(pen, rect.left, rect.bottom - 1, rect.right - 1, rect.top);
    }
}

} // namespace quillan
