/*
 * Stands in for the media engine in player tests and keeps all its state in a State struct that
 * the test owns and reads directly. Each changing call goes through Record, which logs the call's
 * name. It then applies the change, or, while failCalls is set, returns false and leaves the state
 * as it was. Getters report the stored values and succeed unless failCalls is set; they are not
 * logged.
 */
#pragma once

#include "ui/MediaControl.h"

#include <string>
#include <vector>

namespace quillan::test {

// A media engine for player tests: plays nothing, keeps what it was told, and answers with what
// the test set. A failing call changes nothing, as a real engine's would.
class FakeMediaControl : public MediaControl {
public:
    // The values a test reads and sets; `calls` names every call in order.
    struct State {
        std::u16string url;
        int playState = kUndefined;
        double position = 0;
        double duration = 0;
        // GetDuration fails until this is set, even when a duration value is stored.
        bool durationKnown = false;
        bool muted = false;
        int volume = 50;
        double rate = 1.0;
        bool volumeAvailable = true;
        bool muteAvailable = true;
        // Makes every logged call fail without any change and every getter return false.
        bool failCalls = false;
        bool closed = false;
        std::vector<std::string> calls;
    };

    // Holds a reference, so the State must outlive the fake.
    explicit FakeMediaControl(State& state) : state_(state) {}

    bool Close() override {
        return Record("Close", [this] {
            state_.closed = true;
            // Closing also drops the URL and returns to the undefined state.
            state_.playState = kUndefined;
            state_.url.clear();
        });
    }
    bool SetUrl(std::u16string_view url) override {
        return Record("SetUrl", [this, url] {
            state_.url = std::u16string(url);
            // A new URL starts at position 0 in the transitioning state until Play is called.
            state_.position = 0;
            state_.playState = kTransitioning;
        });
    }
    int GetPlayState() const override { return state_.playState; }
    bool Play() override {
        return Record("Play", [this] { state_.playState = kPlaying; });
    }
    bool Stop() override {
        return Record("Stop", [this] {
            state_.playState = kStopped;
            // Stop also rewinds to the start.
            state_.position = 0;
        });
    }
    bool Pause() override {
        return Record("Pause", [this] { state_.playState = kPaused; });
    }
    bool GetCurrentPosition(double& seconds) const override {
        // The value is written even when the call fails, so callers must check the return.
        seconds = state_.position;
        return !state_.failCalls;
    }
    bool SetCurrentPosition(double seconds) override {
        return Record("SetPosition", [this, seconds] { state_.position = seconds; });
    }
    bool GetCurrentPositionString(std::u16string& text) const override {
        text = FormatMediaTime(state_.position);
        return !state_.failCalls;
    }
    bool IsAvailable(std::u16string_view item) const override {
        // Only "Volume" and "Mute" are known items; any other name reports unavailable.
        return item == u"Volume" ? state_.volumeAvailable : item == u"Mute" ? state_.muteAvailable : false;
    }
    bool GetMute(bool& muted) const override {
        muted = state_.muted;
        return !state_.failCalls;
    }
    bool SetMute(bool muted) override {
        return Record("SetMute", [this, muted] { state_.muted = muted; });
    }
    bool GetVolume(int& volume) const override {
        volume = state_.volume;
        return !state_.failCalls;
    }
    bool SetVolume(int volume) override {
        return Record("SetVolume", [this, volume] { state_.volume = volume; });
    }
    bool GetDuration(double& seconds) const override {
        seconds = state_.duration;
        return state_.durationKnown && !state_.failCalls;
    }
    bool SetRate(double rate) override {
        return Record("SetRate", [this, rate] { state_.rate = rate; });
    }

private:
    template <typename Change> bool Record(const char* name, Change change) {
        // The name is logged before the failure check, so a failed call still shows up in calls.
        state_.calls.emplace_back(name);
        if (state_.failCalls) {
            return false;
        }
        change();
        return true;
    }

    State& state_;
};

} // namespace quillan::test
