/*
 * Drives a started program window through its views and saves a PNG of each into one directory.
 * Run creates the directory and saves home, guide and channel pictures. It then calls
 * SaveReadingViews, which chains SavePlayer and SaveWeather, and each of those reaches its view
 * through OpenFirstChannel. Every picture passes through Save, which first calls Settle to serve
 * the window's events until slides and builds are done. The first failure stops the chain and
 * leaves the path that failed in error_.
 */
#include "app/ScreenshotTour.h"

#include "app/ProgramWindow.h"
#include "model/RssNewsObject.h"
#include "shell/MenuCommands.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <utility>

namespace quillan {

namespace {

// The least time Settle waits before each picture; Settle also gives up at twenty times its
// argument, so 1500 here caps a wait at 30000 ms.
constexpr int kSettleMilliseconds = 1500;
// The rows of the Home view.
constexpr int kPodcastCategory = 1;
constexpr int kWeatherCategory = 2;

} // namespace

ScreenshotTour::ScreenshotTour(ProgramWindow& window, QString directory)
    : window_(window), directory_(std::move(directory)) {}

// Returns only when the minimum time has passed and the frame, channel list and headline list are
// all idle, or when the cap is reached, so a build that never ends cannot stop the tour.
void ScreenshotTour::Settle(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds || window_.GetFrame().IsSliding() ||
           window_.GetChannelList().HasBackgroundWork() || window_.GetHeadlineList().IsBuilding()) {
        // Each pass serves events for at most 10 ms, so the idle checks are made often.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (elapsed.elapsed() > 20 * milliseconds) {
            break;
        }
    }
}

bool ScreenshotTour::Save(const QString& name) {
    Settle(kSettleMilliseconds);
    const QString path = QDir(directory_).filePath(name);
    const QImage picture = window_.grab().toImage();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        // The full path, not just the file name, is what GetError later reports.
        error_ = path;
        return false;
    }
    return true;
}

void ScreenshotTour::ShowGuideOpened() {
    window_.GetHomeList().SetCurrent(0);
    window_.RunCommand(kCommandHomeGuide);
    GuideList& guide = window_.GetGuideList();
    // Every folder of the category opened, so that the picture shows the tree's depth.
    for (int index = 0; index < guide.GetItemCount(); ++index) {
        const GuideRow& row = guide.GetRow(index);
        if (row.IsFolder() && !guide.IsExpanded(&row.GetNode())) {
            guide.SetExpanded(row.GetNode(), true);
        }
    }
    // Selects the second row of the guide.
    guide.SetCurrent(1);
}

bool ScreenshotTour::Run() {
    // A directory that cannot be created is reported through error_ the same way a failed picture
    // is.
    if (!QDir().mkpath(directory_)) {
        error_ = directory_;
        return false;
    }
    if (!Save(QStringLiteral("home.png"))) {
        return false;
    }
    ShowGuideOpened();
    if (!Save(QStringLiteral("guide.png"))) {
        return false;
    }
    // Goes back Home and waits for the slide to end before choosing the first category and opening
    // its channels, with the second channel selected for the picture.
    window_.RunCommand(kCommandGoHome);
    Settle(kSettleMilliseconds);
    window_.GetHomeList().SetCurrent(0);
    window_.RunCommand(kCommandGoChannel);
    window_.GetChannelList().SetCurrent(1);
    if (!Save(QStringLiteral("channel.png"))) {
        return false;
    }
    return SaveReadingViews();
}

bool ScreenshotTour::SaveReadingViews() {
    // The first channel's stories, a few rows down, in both row forms.
    ChannelList& channels = window_.GetChannelList();
    channels.SetCurrent(0);
    channels.ActivateCurrent();
    HeadlineList& headlines = window_.GetHeadlineList();
    Settle(kSettleMilliseconds);
    // Row 3, or the last row when there are fewer stories; with two stories this gives 1, and with
    // none it gives -1.
    headlines.SetCurrent(std::min(3, headlines.GetItemCount() - 1));
    if (!Save(QStringLiteral("headlines.png"))) {
        return false;
    }
    headlines.SetDetails(true);
    if (!Save(QStringLiteral("headlines-details.png"))) {
        return false;
    }
    headlines.SetDetails(false);

    // A story with a picture as a page, then word by word.
    for (int index = 0; index < headlines.GetItemCount(); ++index) {
        // When no story has an image, the selection stays where it was and that story is opened.
        if (const RssNewsObject* story = headlines.GetStory(index); story && story->HasImage()) {
            headlines.SetCurrent(index);
            break;
        }
    }
    // Opens the selected story, shown first in reading mode 0 and then in mode 1 with playback on.
    headlines.ActivateCurrent();
    StoryView& story = window_.GetStoryView();
    story.SetReadingMode(0);
    if (!Save(QStringLiteral("story.png"))) {
        return false;
    }
    story.SetReadingMode(1);
    story.SetPlaying(true);
    const bool saved = Save(QStringLiteral("speed-reading.png"));
    // Mode 0 is restored whether or not the speed-reading picture was saved.
    story.SetReadingMode(0);
    // Short-circuit order: the player and weather pictures are taken only if every earlier one was
    // saved.
    return saved && SavePlayer() && SaveWeather();
}

// Each step waits for the previous one to settle, since the channel and headline lists are built
// in the background.
void ScreenshotTour::OpenFirstChannel(int category) {
    window_.RunCommand(kCommandGoHome);
    Settle(kSettleMilliseconds);
    window_.GetHomeList().SetCurrent(category);
    window_.RunCommand(kCommandGoChannel);
    Settle(kSettleMilliseconds);
    ChannelList& channels = window_.GetChannelList();
    channels.SetCurrent(0);
    channels.ActivateCurrent();
    Settle(kSettleMilliseconds);
    HeadlineList& headlines = window_.GetHeadlineList();
    headlines.SetCurrent(1);
}

bool ScreenshotTour::SavePlayer() {
    OpenFirstChannel(kPodcastCategory);
    HeadlineList& headlines = window_.GetHeadlineList();
    for (int index = 0; index < headlines.GetItemCount(); ++index) {
        // When no story has audio, the second row chosen by OpenFirstChannel stays selected.
        if (const RssNewsObject* story = headlines.GetStory(index); story && story->HasAudio()) {
            headlines.SetCurrent(index);
            break;
        }
    }
    window_.RunCommand(kCommandPlayPause);
    // A couple of seconds of playing, so that the strip shows the time going on.
    Settle(4 * kSettleMilliseconds);
    const bool saved = Save(QStringLiteral("player.png"));
    // Playback is stopped even when the picture failed, so the tour never leaves audio running.
    window_.RunCommand(kCommandStop);
    return saved;
}

bool ScreenshotTour::SaveWeather() {
    OpenFirstChannel(kWeatherCategory);
    window_.GetHeadlineList().ActivateCurrent();
    return Save(QStringLiteral("weather.png"));
}

} // namespace quillan
