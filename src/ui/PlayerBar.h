#pragma once

#include "ui/Font.h"
#include "ui/MediaControl.h"
#include "ui/Widget.h"

#include <memory>
#include <string>

namespace quillan {

// Hears what changes on the player: the play state and the time shown as the animation tick reads
// them, and a speed the user picked on the bar.
class PlayerBarListener {
public:
    virtual ~PlayerBarListener() = default;
    virtual void OnPlayStateChange(int playState) = 0;
    // The time the display shows changed (about once a second while playing).
    virtual void OnTimeChange() = 0;
    virtual void OnRateChange(double rate) = 0;
};

// The podcast player: drives a media control (open, play, pause, stop, seek, volume, mute, speed)
// and draws the player's display in the header: the busy indicator or the play state, the time and
// the volume level.
class PlayerBar : public Widget {
public:
    // What the display shows: not playing, playing, and busy (the state after creation).
    enum DisplayState : int { kStateIdle = 0, kStatePlaying = 1, kStateBusy = 2 };
    // The busy indicator turns through this many phases.
    static constexpr int kPhaseCount = 12;
    static constexpr int kHeight = 21;
    // The volume a level sets, levels 1 to 3; level 0 mutes.
    static constexpr int kLevelVolumes[4] = {0, 33, 66, 99};
    // A key moves the volume by this step, up to the top.
    static constexpr int kVolumeStep = 16;
    static constexpr int kVolumeKeyTop = 96;
    // The speeds a tap on the bar steps through, in order, wrapping.
    static constexpr double kRates[] = {1.0, 1.25, 1.5, 1.75, 2.0, 0.75};

    PlayerBar();
    ~PlayerBar() override;

    // The engine the bar drives; the bar reads its volume and mute at once. Null leaves the bar
    // without one: every operation then does nothing and fails.
    void SetControl(std::unique_ptr<MediaControl> control);
    MediaControl* GetControl() const { return control_.get(); }
    void SetListener(PlayerBarListener* listener) { listener_ = listener; }

    // Stops what plays, keeps the address and plays it.
    virtual bool Open(const std::u16string& url);
    // Forgets the address and stops.
    virtual bool Stop();
    // Forgets the address and closes the medium.
    virtual bool Close();
    // Hands a newly opened address to the control (which starts it), else resumes.
    virtual bool Play();
    virtual bool Pause();
    // The control is paused, playing, scanning, buffering, waiting, transitioning or reconnecting.
    virtual bool IsMediaActive() const;
    virtual bool IsPaused() const;
    virtual bool GetDuration(double& seconds) const;
    virtual bool SetPosition(double seconds);
    virtual bool GetPosition(double& seconds) const;
    virtual bool GetPositionText(std::u16string& text) const;
    // Clears the phase; busy exactly in the busy state.
    virtual void SetState(int state);
    virtual void SetFocusPart(int value);
    // 1 (Lo) below 34, 3 (Hi) above 66, else 2 (Med).
    virtual int GetVolumeLevel() const;
    // 0 mutes; 1 to 3 set the level's volume and unmute.
    virtual void SetVolumeLevel(int level);
    // Takes the volume (0 when it cannot be read) and mute from the control.
    virtual bool ReadSettings();
    virtual bool SetVolume(int value);
    virtual bool SetMute(bool muted);

    // The level after the volume button: mute, Lo, Med, Hi, mute again.
    int GetNextVolumeLevel() const;
    // The playback speed, 1.0 normal; kept for the next medium too.
    bool SetRate(double rate);
    double GetRate() const { return rate_; }
    // The speed after `rate` in kRates.
    static double GetNextRate(double rate);
    // Moves to the next speed, as a tap on the bar does, and tells the listener.
    bool StepRate();
    // The name of what plays, shown beside the time.
    void SetTitle(std::u16string title);
    const std::u16string& GetTitle() const { return title_; }

    const std::u16string& GetUrl() const { return url_; }
    int GetState() const { return state_; }
    int GetFocusPart() const { return focusPart_; }
    int GetSelectedButton() const { return selectedButton_; }
    bool IsMuted() const { return muted_; }
    int GetVolume() const { return volume_; }
    int GetPhase() const { return phase_; }
    bool IsBusy() const { return busy_; }
    // The time text the display shows, "position / duration".
    const std::u16string& GetTimeText() const { return timeText_; }

    // Widget:
    void Paint(Canvas& canvas, const Rect& clip) override;
    // Turns the busy indicator and follows the control's play state; true while something shows
    // activity.
    bool Tick() override;
    void ResetState() override;
    bool OnCreate(HostWindow* window) override;
    bool OnKeyDown(KeyEvent& event) override;

private:
    bool IsItemAvailable(std::u16string_view item) const;
    void SetBusy(bool busy);
    // Makes the time text anew; true when it changed.
    bool UpdateTimeText();
    void PaintStateGlyph(Canvas& canvas, const Rect& rect);
    void PaintVolume(Canvas& canvas, const Rect& rect);

    std::unique_ptr<MediaControl> control_;
    PlayerBarListener* listener_ = nullptr;
    Font font_;
    int state_ = kStateBusy;
    int focusPart_ = 0;
    bool muted_ = false;
    int volume_ = 0;
    int phase_ = 0;
    bool busy_ = true;
    int selectedButton_ = 0;
    std::u16string url_;
    // The address is kept but not yet given to the control.
    bool urlPending_ = false;
    int lastPlayState_ = -1;
    double rate_ = 1.0;
    std::u16string title_;
    std::u16string timeText_;
};

} // namespace quillan
