/*
 * Runs the GUI's engine through the program's start and end. Start creates the content path, loads
 * the locale, runs the version check and starts the request system, story loader and update
 * thread. It then opens the channel store and builds the FeedController, which stays null until
 * Start reaches its end. Shutdown, or else the destructor, stops the services once. When a
 * controller exists, Shutdown also cleans content and saves the tree.
 */
#include "shell/ProgramServices.h"

#include "config/Locale.h"
#include "config/Paths.h"
#include "platform/Files.h"
#include "services/UpdateCheck.h"
#include "shell/ChannelStoreStartup.h"

namespace quillan {

namespace {

// Locale text numbers of the two start failures that GetFailureText reports.
constexpr unsigned kContentPathFailedText = 4;
constexpr unsigned kServicesFailedText = 5;

} // namespace

// Members are built in declaration order: settings_ and deployment_ before requests_, which takes
// both; requests_ and loader_ before workers_. Reordering the member list would hand objects not
// yet built.
ProgramServices::ProgramServices(const std::string& home, MessageTarget& window,
                                 FeedControllerObserver& observer)
    : home_(home), window_(window), observer_(observer), settings_(home),
      versionCheck_([](Settings& settings) {
          return CheckVersionAtStartup(settings, VersionCheckSetup::ForThisProgram(settings));
      }),
      requests_(settings_, deployment_), workers_(requests_, &loader_) {}

ProgramServices::~ProgramServices() {
    // After Shutdown, running_ is false, so this call returns at once.
    StopServices({});
}

unsigned ProgramServices::GetFailureText(StartResult result) {
    switch (result) {
    case StartResult::kContentPathFailed:
        return kContentPathFailedText;
    case StartResult::kServicesFailed:
        return kServicesFailedText;
    default:
        return 0;
    }
}

ProgramServices::StartResult ProgramServices::Start() {
    contentPath_ = quillan::GetContentPath(settings_);
    if (!CreatePath(contentPath_)) {
        return StartResult::kContentPathFailed;
    }
    LoadProgramLocale(settings_);
    // An update being installed ends Start before any service starts, so running_ stays false and
    // there is nothing to stop.
    if (versionCheck_(settings_) == kUpdateInstalling) {
        return StartResult::kUpdateInstalling;
    }
    // The audio limit is 0 when audio download is off, otherwise the time index plus 1; for
    // example, index 0 gives 1.
    const uint32_t audioLimit = settings_.GetDownloadAudio() != 0 ? settings_.GetDownloadTimeIndex() + 1 : 0;
    // Set before the services start, so a start that fails midway still has every service stopped
    // by StopServices.
    running_ = true;
    if (!requests_.Start(contentPath_, audioLimit, settings_.GetDownloadImages() != 0, window_) ||
        !loader_.Start(contentPath_, window_) ||
        !updates_.Start(window_, home_, GetVersionFileUrl(deployment_.GetSettings()))) {
        return StartResult::kServicesFailed;
    }
    // The same weather-link test goes to the story loader and to the controller.
    const auto isWeather = [this](std::u16string_view link) { return deployment_.IsWeatherUrl(link); };
    loader_.SetWeatherTest(isWeather);
    ChannelStoreStartup startup(home_ + "MyChannels.xml", GetDataFilePath("DefaultChannels.opml"));
    if (!startup.Open(store_, ChannelStoreStartup::DamagedFile::KeepAside)) {
        storeError_ = "The channel list " + startup.GetStorePath() +
                      " could not be read, and the default channel tree could not be built.";
        return StartResult::kStoreFailed;
    }
    // A damaged file that could not be moved aside refuses the start. The controller then stays
    // null, so Shutdown does not save over the file.
    if (startup.GetFileState() == ChannelStoreStartup::FileState::Damaged && !startup.WasKeptAside()) {
        storeError_ = "The channel list " + startup.GetStorePath() + " is damaged (" +
                      startup.GetLoadError() + ") and cannot be kept as " + startup.GetDamagedPath() + " (" +
                      startup.GetKeepAsideError() +
                      "). Quillan does not start, so as not to replace it when it ends: move the file "
                      "away, or repair it, and start again.";
        return StartResult::kStoreFailed;
    }
    controller_ = std::make_unique<FeedController>(store_, settings_, workers_, window_, observer_);
    controller_->SetWeatherLinkTest(isWeather);
    controller_->SetUpdateCheckDue(TakeUpdateCheckArmed());
    return StartResult::kStarted;
}

void ProgramServices::StopServices(const std::function<void()>& serveWindow) {
    if (!running_) {
        return;
    }
    // Cleared first, so a later call from Shutdown or the destructor does nothing.
    running_ = false;
    updates_.Stop(serveWindow);
    loader_.Stop(serveWindow);
    requests_.Stop(serveWindow);
}

void ProgramServices::SetContentPath(const std::string& path) {
    contentPath_ = path;
    requests_.SetContentPath(path);
    loader_.SetContentPath(path);
}

bool ProgramServices::Shutdown(const std::function<void()>& serveWindow, std::string* error) {
    StopServices(serveWindow);
    // Without a controller, the start never completed, so nothing is cleaned and no file is
    // written.
    if (!controller_) {
        return true;
    }
    // Uses the current content path, which SetContentPath may have changed since Start.
    controller_->ExitCleanup(contentPath_);
    std::string reason;
    if (!store_.SaveToFile(home_ + "MyChannels.xml", &reason)) {
        if (error) {
            *error = "The channel list could not be saved: " + reason +
                     ". The list as it was last saved is kept; changes made since then are lost.";
        }
        return false;
    }
    return true;
}

} // namespace quillan
