/*
 * Builds the Podcast settings page from the current settings and, at Done, writes them back and
 * reports the resulting audio limit through the hook.
 */
#include "ui/PodcastPage.h"

#include "config/Settings.h"

#include <QCheckBox>
#include <QComboBox>

namespace quillan {
namespace {

constexpr unsigned kDisplay = 196;
constexpr unsigned kAudioBox = 1022;
constexpr unsigned kEpisodeHeading = 1026;
// The download-time choices 0 to 4 (the latest one to five episodes) are labels 2 to 6.
constexpr unsigned kFirstEpisodeLabel = 2;
constexpr int kEpisodeChoices = 5;

} // namespace

PodcastPage::PodcastPage(Settings& settings, AudioLimitHook setAudioLimit, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDone, parent), settings_(settings),
      setAudioLimit_(std::move(setAudioLimit)) {
    audioBox_ = &AddCheckBox(kAudioBox);
    audioBox_->setChecked(settings_.GetDownloadAudio() != 0);
    AddHeading(kEpisodeHeading);
    episodeList_ = &AddList();
    // Each item carries its index as its value, which OnDone reads back.
    for (int value = 0; value < kEpisodeChoices; ++value) {
        episodeList_->addItem(GetLabelText(kFirstEpisodeLabel + unsigned(value)), value);
    }
    // The stored index picks the nearest of the five choices.
    SelectNearestChoice(*episodeList_, settings_.GetDownloadTimeIndex());
}

bool PodcastPage::OnDone() {
    const bool audio = audioBox_->isChecked();
    const auto index = uint32_t(GetChosenValue(*episodeList_));
    settings_.SetDownloadAudio(audio ? 1 : 0);
    settings_.SetDownloadTimeIndex(index);
    if (setAudioLimit_) {
        // Audio off gives 0; otherwise choice 2, the latest three episodes, gives a limit of 3.
        setAudioLimit_(audio ? index + 1 : 0);
    }
    return true;
}

} // namespace quillan
