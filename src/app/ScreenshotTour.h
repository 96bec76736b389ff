#pragma once

#include <QString>

namespace quillan {

class ProgramWindow;

// Walks a started program window through its views the way a reader would and saves a picture of
// each (home.png, guide.png, channel.png, headlines.png, headlines-details.png, story.png,
// speed-reading.png, player.png and weather.png) into a directory; the pictures of the documentation are made
// this way.
class ScreenshotTour {
public:
    ScreenshotTour(ProgramWindow& window, QString directory);

    // Saves every picture; false, with the name of the one that failed in GetError, when a picture
    // could not be written.
    bool Run();
    const QString& GetError() const { return error_; }

private:
    // Serves the window's events for a while, so that slides end, background builds finish and
    // favicons arrive from the image cache.
    void Settle(int milliseconds);
    bool Save(const QString& name);
    void ShowGuideOpened();
    // The Headline list in its two row forms, a story as a page and in speed reading.
    bool SaveReadingViews();
    // Shows the stories of the first channel of a Home category, the first story selected.
    void OpenFirstChannel(int category);
    // The player strip while the first podcast plays.
    bool SavePlayer();
    // The first forecast of the weather channel.
    bool SaveWeather();

    ProgramWindow& window_;
    QString directory_;
    QString error_;
};

} // namespace quillan
