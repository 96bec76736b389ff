/*
 * Plays one medium at a time through a QMediaPlayer wired by the constructor to its QAudioOutput,
 * and maps Qt's playback state, media status and error back to MediaControl play-state numbers.
 * The transport calls refuse to act while the player has no source, and SetUrl refuses when no
 * decodable format was found at construction. A seek asked for while the medium is loading or
 * cannot seek is kept in pendingPosition_, reported by GetCurrentPosition as if done, and applied
 * by OnMediaStatus on a later status or seekability signal; Close, Stop and SetUrl discard it.
 */
#include "ui/QtMediaControl.h"

#include <QAudioOutput>
#include <QMediaFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace quillan {

namespace {

// Converts by explicit length, so the view need not be null-terminated.
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

// canDecode_ is computed once here. Both connections use the player as their context object, so
// they end with the player and the lambdas only run while it exists.
QtMediaControl::QtMediaControl()
    : output_(std::make_unique<QAudioOutput>()), player_(std::make_unique<QMediaPlayer>()),
      canDecode_(CanDecode()) {
    player_->setAudioOutput(output_.get());
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus status) { OnMediaStatus(status); });
    // Seekability can arrive after the loaded status, so this change re-runs the pending-seek
    // check with the current status.
    QObject::connect(player_.get(), &QMediaPlayer::seekableChanged, player_.get(),
                     [this](bool) { OnMediaStatus(player_->mediaStatus()); });
}

// Stops and disconnects first, so no status signal reaches OnMediaStatus while the members are
// being destroyed.
QtMediaControl::~QtMediaControl() {
    player_->stop();
    QObject::disconnect(player_.get(), nullptr, nullptr, nullptr);
}

bool QtMediaControl::CanDecode() {
    return !QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty();
}

// Errors and invalid media override everything and read as stopped. The media status decides next
// when it carries its own meaning, and only for the other statuses (loaded, buffered and so on)
// does the playback state alone decide. Example: PlayingState with StalledMedia gives kWaiting,
// while PlayingState with BufferedMedia falls through to kPlaying.
int QtMediaControl::MapPlayState(QMediaPlayer::PlaybackState state, QMediaPlayer::MediaStatus status,
                                 QMediaPlayer::Error error) {
    if (error != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia) {
        return kStopped;
    }
    switch (status) {
    case QMediaPlayer::NoMedia:
        return kUndefined;
    case QMediaPlayer::EndOfMedia:
        return kMediaEnded;
    case QMediaPlayer::LoadingMedia:
        // While loading, a paused player reads as paused and a playing or stopped one as
        // transitioning.
        return state == QMediaPlayer::PausedState ? kPaused : kTransitioning;
    case QMediaPlayer::StalledMedia:
        return state == QMediaPlayer::PlayingState  ? kWaiting
               : state == QMediaPlayer::PausedState ? kPaused
                                                    : kStopped;
    case QMediaPlayer::BufferingMedia:
        return state == QMediaPlayer::PlayingState  ? kBuffering
               : state == QMediaPlayer::PausedState ? kPaused
                                                    : kStopped;
    default:
        break;
    }
    switch (state) {
    case QMediaPlayer::PlayingState:
        return kPlaying;
    case QMediaPlayer::PausedState:
        return kPaused;
    default:
        return kStopped;
    }
}

bool QtMediaControl::Close() {
    pendingPosition_.reset();
    player_->stop();
    // With the source cleared, source().isEmpty() holds, so Play, Pause and the position calls
    // return false until SetUrl gives a new medium.
    player_->setSource(QUrl());
    return true;
}

bool QtMediaControl::SetUrl(std::u16string_view url) {
    const QUrl address(ToQString(url));
    const QString scheme = address.scheme().toLower();
    // The scheme is compared lowercased, so "FILE:" passes; an address without a scheme has an
    // empty one and is refused.
    if (!canDecode_ || !address.isValid() ||
        (scheme != QLatin1String("file") && scheme != QLatin1String("http") &&
         scheme != QLatin1String("https"))) {
        return false;
    }
    // A new medium drops any seek asked for on the previous one.
    pendingPosition_.reset();
    if (player_->source() == address) {
        // Qt ignores the address it already has; opening it again must read the file anew.
        player_->setSource(QUrl());
    }
    player_->setSource(address);
    player_->play();
    return true;
}

int QtMediaControl::GetPlayState() const {
    return MapPlayState(player_->playbackState(), player_->mediaStatus(), player_->error());
}

bool QtMediaControl::Play() {
    if (player_->source().isEmpty()) {
        return false;
    }
    player_->play();
    return true;
}

bool QtMediaControl::Stop() {
    pendingPosition_.reset();
    player_->stop();
    return true;
}

bool QtMediaControl::Pause() {
    if (player_->source().isEmpty()) {
        return false;
    }
    player_->pause();
    return true;
}

bool QtMediaControl::GetCurrentPosition(double& seconds) const {
    if (player_->source().isEmpty()) {
        return false;
    }
    // While a seek is pending, the asked-for position is reported instead of the player's, so a
    // caller polling right after SetCurrentPosition sees its own value; 1500 ms gives 1.5.
    seconds = double(pendingPosition_.value_or(player_->position())) / 1000.0;
    return true;
}

bool QtMediaControl::SetCurrentPosition(double seconds) {
    if (player_->source().isEmpty() || !std::isfinite(seconds)) {
        return false;
    }
    // Negative seconds become 0 and the cast truncates: 2.5 s gives 2500 ms, 0.0019 s gives 1 ms.
    // A duration of 0 or less means unknown and leaves the value unbounded.
    qint64 milliseconds = qint64(std::max(seconds, 0.0) * 1000.0);
    if (player_->duration() > 0) {
        milliseconds = std::min(milliseconds, player_->duration());
    }
    const QMediaPlayer::MediaStatus status = player_->mediaStatus();
    if (status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::NoMedia || !player_->isSeekable()) {
        // Not yet seekable: taken once the medium is loaded.
        pendingPosition_ = milliseconds;
        return true;
    }
    player_->setPosition(milliseconds);
    return true;
}

// Called on every status and seekability change; statuses other than loaded, buffered or buffering
// (loading, stalled) keep the seek waiting for a later signal.
void QtMediaControl::OnMediaStatus(QMediaPlayer::MediaStatus status) {
    if (!pendingPosition_ || !player_->isSeekable()) {
        return;
    }
    if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
        status == QMediaPlayer::BufferingMedia) {
        const qint64 position = *pendingPosition_;
        // Cleared before setPosition, so a signal raised during that call finds nothing pending
        // and cannot apply it twice.
        pendingPosition_.reset();
        player_->setPosition(position);
    }
}

bool QtMediaControl::GetCurrentPositionString(std::u16string& text) const {
    double seconds = 0;
    if (!GetCurrentPosition(seconds)) {
        return false;
    }
    text = FormatMediaTime(seconds);
    return true;
}

bool QtMediaControl::IsAvailable(std::u16string_view item) const {
    // Only these two items are reported; every other name gives false.
    return item == u"Volume" || item == u"Mute";
}

bool QtMediaControl::GetMute(bool& muted) const {
    muted = output_->isMuted();
    return true;
}

bool QtMediaControl::SetMute(bool muted) {
    output_->setMuted(muted);
    return true;
}

bool QtMediaControl::GetVolume(int& volume) const {
    // Qt's volume runs 0.0 to 1.0; it is scaled to percent and rounded, so 0.257 gives 26.
    volume = int(std::lround(output_->volume() * 100.0f));
    return true;
}

bool QtMediaControl::SetVolume(int volume) {
    // Out-of-range values are refused, not clamped; 50 becomes 0.5.
    if (volume < 0 || volume > 100) {
        return false;
    }
    output_->setVolume(float(volume) / 100.0f);
    return true;
}

bool QtMediaControl::GetDuration(double& seconds) const {
    const qint64 duration = player_->duration();
    // A duration of 0 or less means Qt does not know it yet, so this reports failure.
    if (player_->source().isEmpty() || duration <= 0) {
        return false;
    }
    seconds = double(duration) / 1000.0;
    return true;
}

bool QtMediaControl::SetRate(double rate) {
    // Zero, negative, NaN and infinite rates are refused; there is no upper bound here.
    if (!std::isfinite(rate) || rate <= 0) {
        return false;
    }
    player_->setPlaybackRate(rate);
    return true;
}

std::u16string QtMediaControl::GetErrorText() const {
    return player_->errorString().toStdU16String();
}

} // namespace quillan
