#pragma once

#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "refresh/ChannelLoader.h"
#include "refresh/DeploymentServices.h"
#include "refresh/RequestSystem.h"
#include "services/UpdateThread.h"
#include "shell/FeedController.h"
#include "shell/FeedWorkers.h"

#include <functional>
#include <memory>
#include <string>

namespace quillan {

class FeedControllerObserver;
class MessageTarget;

// The engine a running GUI holds, started and ended in the program's order: the content path made,
// the locale loaded, the version bookkeeping, the request system, the story loader and the update
// service started on the window's message target, and the channel tree opened (the default tree when
// the store file does not load). At the end the services stop, switched-off channels lose their
// content and the tree is saved. The front end makes the window and the views around it.
class ProgramServices {
public:
    enum class StartResult {
        kStarted,
        kContentPathFailed, // told with locale text 4
        kUpdateInstalling,  // the update package was opened; the program ends quietly
        kServicesFailed,    // told with locale text 5
        kStoreFailed,       // told with GetStoreError
    };
    using VersionCheck = std::function<int(Settings& settings)>;

    // `home` is the program directory (ends with '/'). The window and the observer must outlive
    // the services.
    ProgramServices(const std::string& home, MessageTarget& window, FeedControllerObserver& observer);
    // Stops the services if Shutdown has not.
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

    // Replaces the start-up version bookkeeping (CheckVersionAtStartup for this program); for tests.
    void SetVersionCheck(VersionCheck check) { versionCheck_ = std::move(check); }
    StartResult Start();
    // The locale text that tells the user why the start failed; 0 for a quiet end or a store
    // failure.
    static unsigned GetFailureText(StartResult result);
    // Why the channel tree could not be opened: not even the default tree could be built, or a
    // damaged store file could not be kept aside, so that the save at exit would replace it.
    const std::string& GetStoreError() const { return storeError_; }

    // Stops every service, serving the window's messages through `serveWindow` while they wind
    // down, removes switched-off channels' content and saves the tree. False, with *error, when the
    // tree could not be saved (the previous file then stays).
    bool Shutdown(const std::function<void()>& serveWindow, std::string* error = nullptr);

    Settings& GetSettings() { return settings_; }
    RssChannelStore& GetStore() { return store_; }
    FeedController& GetController() { return *controller_; }
    RequestSystem& GetRequestSystem() { return requests_; }
    ChannelLoader& GetLoader() { return loader_; }
    UpdateThread& GetUpdateThread() { return updates_; }
    const DeploymentServices& GetDeployment() const { return deployment_; }
    const std::string& GetContentPath() const { return contentPath_; }
    // The content moved to another place (the storage settings, which store the path): the request
    // system, the story loader and the exit's clean-up use the new one.
    void SetContentPath(const std::string& path);
    // Whether the request system has work pending or the story loader is loading.
    bool IsBusy() const { return requests_.PendingCount() > 0 || loader_.IsBusy(); }

private:
    void StopServices(const std::function<void()>& serveWindow);

    std::string home_;
    std::string storeError_;
    MessageTarget& window_;
    FeedControllerObserver& observer_;
    Settings settings_;
    std::string contentPath_;
    VersionCheck versionCheck_;
    RssChannelStore store_;
    DeploymentServices deployment_;
    RequestSystem requests_;
    ChannelLoader loader_;
    UpdateThread updates_;
    RequestSystemWorkers workers_;
    std::unique_ptr<FeedController> controller_;
    bool running_ = false;
};

} // namespace quillan
