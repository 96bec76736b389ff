#pragma once

#include "ui/DialogFrame.h"

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;

namespace quillan {

class Settings;

// The Podcast settings page (template 196): whether podcast audio is downloaded and how many of a
// channel's latest episodes; at Done the request system gets the new audio limit.
class PodcastPage : public DialogFrame {
public:
    // Receives the audio limit: the episode index plus 1 while audio is downloaded, else 0.
    using AudioLimitHook = std::function<void(uint32_t audioLimit)>;

    PodcastPage(Settings& settings, AudioLimitHook setAudioLimit, QWidget* parent);

    QCheckBox& GetAudioBox() const { return *audioBox_; }
    QComboBox& GetEpisodeList() const { return *episodeList_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    Settings& settings_;
    AudioLimitHook setAudioLimit_;
    QCheckBox* audioBox_ = nullptr;    // child widget
    QComboBox* episodeList_ = nullptr; // child widget
};

} // namespace quillan
