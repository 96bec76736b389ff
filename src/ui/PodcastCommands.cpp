/*
 * Turns player commands, desktop media keys and the player's own events into calls on the frame's
 * player bar, and keeps the remembered state in step. A command comes in through Run or
 * OnMediaKey, acts on the player, then repaints the frame and calls the change hook. The player
 * calls back through the listener methods. Those save the position on a pause and every half
 * minute of play, and save the feed's speed on a rate change; a position is also saved before a
 * new medium opens or the player stops. A story's audio is found through GetAudioAddress, which
 * tries the downloaded file first. The Story view's soft key is relabelled while it belongs to the
 * player. feed_ and rememberedPosition_ hold the loaded podcast's feed and the last position
 * written.
 */
#include "ui/PodcastCommands.h"

#include "config/Locale.h"
#include "config/Paths.h"
#include "feeds/CacheName.h"
#include "model/RssChannelObject.h"
#include "model/RssNewsObject.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "shell/MenuCommands.h"
#include "ui/MainFrame.h"
#include "ui/PodcastMemory.h"

#include <algorithm>
#include <cmath>

namespace quillan {

namespace {

// While a podcast plays, its position is written down after this many seconds of it.
constexpr double kRememberSeconds = 30;

// Locale labels of the Story view's soft key.
constexpr unsigned kBrowseText = 50;
constexpr unsigned kPlayText = 63;
constexpr unsigned kPauseText = 64;

// A file path as the path of a "file://" address: every byte but the unreserved ones and '/' is
// escaped, so that a '#', '?' or '%' in a directory name stays part of the path.
std::u16string EncodeFilePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::u16string encoded;
    for (const unsigned char byte : path) {
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                           byte == '~' || byte == '/';
        if (plain) {
            encoded += char16_t(byte);
        } else {
            // Each escaped byte becomes two upper-case hex digits, high nibble first: a space
            // (0x20) gives "%20", '#' gives "%23", and each byte of a UTF-8 letter such as 'é' is
            // escaped on its own, giving "%C3%A9".
            encoded += u'%';
            encoded += char16_t(kHex[byte >> 4]);
            encoded += char16_t(kHex[byte & 0xF]);
        }
    }
    return encoded;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t index = 0; index < prefix.size(); ++index) {
        char16_t letter = text[index];
        if (letter >= u'A' && letter <= u'Z') {
            letter = char16_t(letter - u'A' + u'a');
        }
        if (letter != prefix[index]) {
            return false;
        }
    }
    return true;
}

} // namespace

// The story is kept even without a channel; then the media directory and the feed stay empty, so
// only a remote enclosure can play and no speed is remembered.
PodcastContext MakePodcastContext(const RssNewsObject* story, const RssChannelObject* channel,
                                  const std::string& contentPath) {
    PodcastContext context;
    context.story = story;
    if (channel != nullptr) {
        GetChannelMediaPath(contentPath, *channel, context.mediaDirectory);
        context.feed = channel->GetLink();
    }
    return context;
}

PodcastCommands::PodcastCommands(MainFrame& frame, PodcastMemory* memory)
    : frame_(frame), player_(frame.GetPlayerBar()), memory_(memory) {
    // Registers for the player's state, time and rate callbacks; the destructor unregisters, so
    // the bar never calls into a destroyed object.
    player_.SetListener(this);
}

PodcastCommands::~PodcastCommands() {
    player_.SetListener(nullptr);
}

// Unknown commands return false at once, with no repaint and no change notification; every handled
// command gets both, even when its action failed.
bool PodcastCommands::Run(uint32_t command, const PodcastContext& context) {
    switch (command) {
    case kCommandPlayPause:
        PlayPause(context);
        break;
    case kCommandHeaderPlayPause:
        TogglePlayPause();
        break;
    case kCommandPlay:
        PlayStoryAudio(context);
        break;
    case kCommandStop:
        Stop();
        break;
    case kCommandSeek25:
        SeekToFraction(0.25);
        break;
    case kCommandSeek50:
        SeekToFraction(0.5);
        break;
    case kCommandSeek75:
        SeekToFraction(0.75);
        break;
    case kCommandSeekStart:
        Restart();
        break;
    case kCommandMute:
        ToggleMute();
        break;
    case kCommandVolumeLow:
        player_.SetVolumeLevel(1);
        break;
    case kCommandVolumeMedium:
        player_.SetVolumeLevel(2);
        break;
    case kCommandVolumeHigh:
        player_.SetVolumeLevel(3);
        break;
    default:
        return false;
    }
    frame_.Invalidate(true);
    NotifyChange();
    return true;
}

void PodcastCommands::OnMediaKey(MediaKey key) {
    // Media keys do nothing unless the player strip shows, which here stands for a loaded medium.
    if (!frame_.IsPlayerStripShown()) {
        return;
    }
    // Play and Pause act only when they would change this state, so pressing Play twice does not
    // pause.
    const bool playing = player_.IsMediaActive() && !player_.IsPaused();
    switch (key) {
    case MediaKey::PlayPause:
        TogglePlayPause();
        break;
    case MediaKey::Play:
        if (!playing) {
            TogglePlayPause();
        }
        break;
    case MediaKey::Pause:
        if (playing) {
            TogglePlayPause();
        }
        break;
    case MediaKey::Stop:
        Stop();
        break;
    }
    frame_.Invalidate(true);
    NotifyChange();
}

// Paused is checked before activity, so a paused medium reports Paused; with the strip hidden the
// answer is Stopped whatever the player holds.
MprisTarget::Status PodcastCommands::GetStatus() const {
    if (!frame_.IsPlayerStripShown()) {
        return Status::Stopped;
    }
    if (player_.IsPaused()) {
        return Status::Paused;
    }
    return player_.IsMediaActive() ? Status::Playing : Status::Stopped;
}

// Returns an empty track when nothing is loaded; the length keeps its default when the player
// cannot report a duration.
MprisTarget::Track PodcastCommands::GetTrack() const {
    Track track;
    if (!frame_.IsPlayerStripShown() || player_.GetUrl().empty()) {
        return track;
    }
    track.title = player_.GetTitle();
    track.url = player_.GetUrl();
    double seconds = 0;
    if (player_.GetDuration(seconds)) {
        track.seconds = seconds;
    }
    return track;
}

void PodcastCommands::NotifyChange() {
    if (changeHook_) {
        changeHook_();
    }
}

void PodcastCommands::PlayPause(const PodcastContext& context) {
    const int view = frame_.GetCurrentView();
    const bool storyShown = view == MainFrame::kHeadlineView || view == MainFrame::kStoryView;
    // Only a downloaded file starts a new story here; a story whose audio is only remote falls
    // through to toggling whatever the player holds.
    if (!player_.IsMediaActive() && storyShown && context.story != nullptr &&
        !GetLocalAudioAddress(*context.story, context.mediaDirectory).empty()) {
        PlayStoryAudio(context);
        return;
    }
    TogglePlayPause();
}

void PodcastCommands::TogglePlayPause() {
    // A finished or stopped medium starts again, as a paused one resumes.
    const bool resume = player_.IsPaused() || !player_.IsMediaActive();
    // Saving before a pause keeps the spot the pause leaves; a resume has nothing new to save.
    if (!resume) {
        RememberPosition();
    }
    // When Play or Pause fails, the soft key keeps its label, so it never shows a state the player
    // is not in.
    if (!(resume ? player_.Play() : player_.Pause())) {
        return;
    }
    // The soft key is relabelled only in the Story view, and not while it shows the Browse label.
    if (frame_.GetCurrentView() == MainFrame::kStoryView &&
        frame_.GetViewSoftKeyLabel(MainFrame::kStoryView) != GetLocaleText(kBrowseText)) {
        RelabelStorySoftKey(resume);
    }
}

bool PodcastCommands::PlayStoryAudio(const PodcastContext& context) {
    if (context.story == nullptr) {
        return false;
    }
    const std::u16string address = GetAudioAddress(*context.story, context.mediaDirectory);
    if (address.empty()) {
        return false;
    }
    // The address already loaded is toggled, not reopened, so its position is kept.
    if (address == player_.GetUrl()) {
        TogglePlayPause();
        return true;
    }
    // Saved while the player still holds the old medium, so the podcast being left can resume
    // where it stopped.
    RememberPosition();
    feed_ = context.feed;
    // The feed's speed is set before the medium opens; without memory it is 1.0.
    player_.SetRate(memory_ != nullptr ? memory_->GetRate(feed_) : 1.0);
    player_.SetTitle(context.story->GetName());
    if (!player_.Open(address)) {
        return false;
    }
    // rememberedPosition_ starts at the resume point, so OnTimeChange waits for 30 seconds of
    // change from there: resuming at 600 saves again near 630.
    rememberedPosition_ = 0;
    if (memory_ != nullptr) {
        if (const double resume = memory_->GetPosition(address); resume > 0) {
            player_.SetPosition(resume);
            rememberedPosition_ = resume;
        }
    }
    RelabelStorySoftKey(true);
    ShowProgress();
    frame_.ShowPlayerStrip(true);
    return true;
}

void PodcastCommands::Stop() {
    RememberPosition();
    player_.Stop();
    frame_.ShowPlayerStrip(false);
    // Browse comes back only when the soft key carries the player's Play or Pause label; any other
    // label is left alone.
    if (IsStorySoftKeyThePlayers()) {
        frame_.SetViewSoftKey(MainFrame::kStoryView, GetLocaleText(kBrowseText), kCommandBrowse);
    }
}

bool PodcastCommands::SeekToFraction(double fraction) {
    double duration = 0;
    // With no known duration nothing is sought and false is returned; otherwise 0.75 of 2400
    // seconds seeks to 1800.
    return player_.GetDuration(duration) && player_.SetPosition(duration * fraction);
}

bool PodcastCommands::Restart() {
    return player_.SetPosition(0);
}

void PodcastCommands::ToggleMute() {
    player_.SetMute(!player_.IsMuted());
}

bool PodcastCommands::IsMediaLoaded() const {
    // Only the strip's visibility is used as the sign of a loaded medium: PlayStoryAudio shows the
    // strip, and Stop and Close hide it.
    return frame_.IsPlayerStripShown();
}

void PodcastCommands::RememberPosition() {
    double position = 0;
    // Nothing is written without memory, an address or an active medium, or when the position
    // cannot be read; rememberedPosition_ changes only on a write.
    if (memory_ != nullptr && !player_.GetUrl().empty() && player_.IsMediaActive() &&
        player_.GetPosition(position)) {
        memory_->SetPosition(player_.GetUrl(), position);
        rememberedPosition_ = position;
    }
}

void PodcastCommands::Close() {
    RememberPosition();
    player_.Close();
    frame_.ShowPlayerStrip(false);
}

std::u16string PodcastCommands::GetLocalAudioAddress(const RssNewsObject& story,
                                                     const std::string& mediaDirectory) {
    std::u16string cacheName;
    // The file name comes from MakeCacheName on the enclosure address; mediaDirectory ends with
    // '/', so plain concatenation gives the path.
    if (mediaDirectory.empty() || !MakeCacheName(story.GetAudioUrl(), cacheName)) {
        return {};
    }
    const std::string path = mediaDirectory + ToUtf8(cacheName);
    // A directory of that name is not audio, so it counts as absent.
    if (!PathExists(path) || IsDirectory(path)) {
        return {};
    }
    return u"file://" + EncodeFilePath(path);
}

std::u16string PodcastCommands::GetAudioAddress(const RssNewsObject& story,
                                                const std::string& mediaDirectory) {
    std::u16string address = GetLocalAudioAddress(story, mediaDirectory);
    if (!address.empty()) {
        return address;
    }
    const std::u16string url = story.GetAudioUrl();
    // Any other scheme, or an empty address, gives empty, and the callers then play nothing.
    if (StartsWithIgnoringCase(url, u"http://") || StartsWithIgnoringCase(url, u"https://")) {
        return url;
    }
    return {};
}

void PodcastCommands::OnPlayStateChange(int playState) {
    // Listeners hear every state change, even when nothing is remembered.
    NotifyChange();
    if (memory_ == nullptr || player_.GetUrl().empty()) {
        return;
    }
    if (playState == MediaControl::kMediaEnded) {
        // Heard to the end: the next play starts at the top.
        memory_->Forget(player_.GetUrl());
    } else if (playState == MediaControl::kPaused) {
        // A pause started by the player itself also saves, not only a pause made through this
        // class.
        RememberPosition();
    }
}

void PodcastCommands::OnTimeChange() {
    double position = 0;
    // The distance is absolute, so a seek back of 30 seconds or more also saves: with 120
    // remembered, 150 saves and 140 does not.
    if (player_.GetPosition(position) && std::abs(position - rememberedPosition_) >= kRememberSeconds) {
        RememberPosition();
    }
}

// The speed is stored under the feed taken when the medium was opened; an empty feed stores
// nothing.
void PodcastCommands::OnRateChange(double rate) {
    if (memory_ != nullptr) {
        memory_->SetRate(feed_, rate);
    }
}

void PodcastCommands::RelabelStorySoftKey(bool playing) {
    frame_.SetViewSoftKey(MainFrame::kStoryView, GetLocaleText(playing ? kPauseText : kPlayText),
                          kCommandHeaderPlayPause);
}

bool PodcastCommands::IsStorySoftKeyThePlayers() const {
    const std::u16string label = frame_.GetViewSoftKeyLabel(MainFrame::kStoryView);
    return label == GetLocaleText(kPlayText) || label == GetLocaleText(kPauseText);
}

void PodcastCommands::ShowProgress() {
    SeekBar& seekBar = frame_.GetSeekBar();
    double duration = 0;
    double position = 0;
    if (!player_.GetDuration(duration) || !player_.GetPosition(position)) {
        duration = 0;
        position = 0;
    }
    // The values are hundredths of a second, clamped to fit an int: a duration of 1800.5 seconds
    // gives a maximum of 180050. Both fall to 0 when either value is unknown.
    seekBar.SetMaximum(int(std::clamp(duration * 100.0, 0.0, 2e9)));
    seekBar.SetPosition(int(std::clamp(position * 100.0, 0.0, 2e9)));
}

} // namespace quillan
