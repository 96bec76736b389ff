#pragma once

#include "ui/MediaControl.h"

#include <QMediaPlayer>
#include <memory>
#include <optional>

class QAudioOutput;

namespace quillan {

// A MediaControl over Qt Multimedia: a QMediaPlayer playing through a QAudioOutput on the default
// audio device. The player polls it from the animation tick; Qt plays on threads of its own.
class QtMediaControl : public MediaControl {
public:
    QtMediaControl();
    ~QtMediaControl() override;
    QtMediaControl(const QtMediaControl&) = delete;
    QtMediaControl& operator=(const QtMediaControl&) = delete;

    // The play state number for Qt's playback state, media status and error.
    static int MapPlayState(QMediaPlayer::PlaybackState state, QMediaPlayer::MediaStatus status,
                            QMediaPlayer::Error error);
    // Whether Qt's media backend can decode anything here. A backend without its decoders (a
    // GStreamer without its base plugins) must not be given a medium: it would fail hard.
    static bool CanDecode();

    // MediaControl:
    bool Close() override;
    // Only file, http and https addresses are opened.
    bool SetUrl(std::u16string_view url) override;
    int GetPlayState() const override;
    bool Play() override;
    bool Stop() override;
    bool Pause() override;
    bool GetCurrentPosition(double& seconds) const override;
    // Held to the medium's length once it is known.
    bool SetCurrentPosition(double seconds) override;
    bool GetCurrentPositionString(std::u16string& text) const override;
    bool IsAvailable(std::u16string_view item) const override;
    bool GetMute(bool& muted) const override;
    bool SetMute(bool muted) override;
    bool GetVolume(int& volume) const override;
    bool SetVolume(int volume) override;
    bool GetDuration(double& seconds) const override;
    bool SetRate(double rate) override;

    // The error Qt reported for the current medium, empty when none.
    std::u16string GetErrorText() const;

private:
    // Takes a position asked for before the medium could seek.
    void OnMediaStatus(QMediaPlayer::MediaStatus status);

    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
    std::optional<qint64> pendingPosition_;
    bool canDecode_ = false;
};

} // namespace quillan
