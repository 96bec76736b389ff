#pragma once

#include "services/FeedSearch.h"
#include "shell/FeedControllerObserver.h"
#include "shell/ProgramServices.h"
#include "ui/BookmarkAction.h"
#include "ui/ChannelList.h"
#include "ui/ChannelListHost.h"
#include "ui/DesktopNotifier.h"
#include "ui/DialogOpener.h"
#include "ui/GuideList.h"
#include "ui/GuideListListener.h"
#include "ui/HeadlineList.h"
#include "ui/HeadlineListListener.h"
#include "ui/HomeList.h"
#include "ui/ImageCache.h"
#include "ui/InstanceChannel.h"
#include "ui/LineEditSearchBox.h"
#include "ui/MainFrame.h"
#include "ui/MainFrameListener.h"
#include "ui/MainMenu.h"
#include "ui/MprisService.h"
#include "ui/PodcastCommands.h"
#include "ui/PodcastMemory.h"
#include "ui/QtMessageTarget.h"
#include "ui/QuitSignals.h"
#include "ui/SoftKeyBar.h"
#include "ui/StoryView.h"
#include "ui/WidgetWindow.h"

#include <QWidget>
#include <memory>
#include <string>

namespace quillan {

// The GUI's main window and controller: the widget window with the MainFrame and its views above
// the soft-key bar, the menu, and the routing of commands, frame notifications and the workers'
// messages to the engine's FeedController and to the views.
class ProgramWindow : public QWidget,
                      private FeedControllerObserver,
                      private MainFrameListener,
                      private ChannelListHost,
                      private GuideListListener,
                      private HeadlineListListener {
public:
    explicit ProgramWindow(const std::string& home);
    ~ProgramWindow() override;

    // Starts the engine and builds the views; false, with the failure box shown where the program
    // tells one, when the program must end.
    bool Start();
    // Runs a command of the command table.
    void RunCommand(uint32_t command);
    MainFrame& GetFrame() { return frame_; }
    HomeList& GetHomeList() { return homeList_; }
    GuideList& GetGuideList() { return guide_; }
    ChannelList& GetChannelList() { return channels_; }
    HeadlineList& GetHeadlineList() { return headlines_; }
    StoryView& GetStoryView() { return story_; }
    ProgramServices& GetServices() { return services_; }
    MainMenu& GetMenu() { return *menu_; }

protected:
    // QWidget: the orderly end: the services stopped, switched-off content removed, the tree saved.
    void closeEvent(QCloseEvent* event) override;

private:
    intptr_t HandleMessage(const Message& message);
    // Hands a command that is not the player's to the views, the engine or a dialog.
    void RouteCommand(uint32_t command);
    // Remembers the unread total when a refresh starts, and tells the desktop of the new stories
    // when it ends.
    void FollowRefresh();
    uint32_t GetUnreadTotal();
    MenuState GetMenuState();
    // The window's place and size from the settings, and back at close.
    void RestoreGeometry();
    void SaveGeometry();
    void UpdateTitle();

    // FeedControllerObserver:
    void RedrawChannelList() override;
    void RedrawHomeList() override;
    void RedrawFrame() override;
    void ChannelRefreshEnded(RssChannelObject& channel, bool fetched) override;
    void SetViewBusy(FeedView view, bool busy) override;
    void ShowRefreshProgress(uint32_t position, uint32_t maximum) override;
    void ShowLoadingProgress(uint32_t records) override;
    void ShowConnectionError(uint32_t localeTextId) override;
    void EmptyHeadlineList() override;
    void ClearStoryView() override;
    void ShowChannelView() override;
    void TakeLoadedChannel() override;
    void StartUpdateCheck() override;
    FeedView GetCurrentView() const override;
    bool IsGuideAvailable() const override;
    bool HasListWorkPending() const override;

    // MainFrameListener:
    void OnSoftKeyChange(uint32_t first, uint32_t second) override;
    void OnViewChange(int newIndex, int oldIndex) override;
    void OnCommand(uint32_t command) override;

    // ChannelListHost:
    void RefreshNode(RssTreeNode& node) override;
    void RefreshChannels(std::span<RssChannelObject* const> channels) override;
    void Unsubscribe(RssChannelObject& channel) override;
    void MarkAllRead(RssChannelObject& channel) override;
    void PostCommand(uint32_t command) override;
    void ShowHeadlines() override;
    void LeaveChannelView() override;
    bool IsSearchOpen() const override;

    // GuideListListener:
    void OnOpenChannel(RssTreeNode& channel) override;
    void OnRefreshChannel(RssTreeNode& channel) override;

    // HeadlineListListener:
    void OnStorySelected(RssNewsObject* story) override;
    void OnOpenStory(RssNewsObject& story) override;
    void SetStoryRead(RssChannelObject& channel, uint32_t itemIndex, bool read) override;

    // Shows the channel's stories in the Headline view, asking the story loader for them when it
    // does not hold them yet.
    void OpenChannel(RssChannelObject& channel);
    // The channel shown in the Headline view was fetched anew: its stories are read again and the
    // selection stays on the same story.
    void ReloadShownChannel();
    // Forgets the shown channel when it is no longer in the tree (unsubscribed or deleted).
    void DropVanishedChannel();
    // Runs the command of the Headline or Story view; false for any other.
    bool RunReadingCommand(uint32_t command);
    // The player's commands get the selected story and the shown channel.
    PodcastContext MakePlayerContext() const;
    void FillReadingState(MenuState& state) const;
    void UpdateStoryTitle();

    // The lists show the tree anew after a change of it.
    void RebuildLists();
    // Runs the dialog of a settings, creation, import or feed search command; false for a command
    // without a dialog.
    bool RunDialogCommand(uint32_t command);
    DialogContext MakeDialogContext();
    // After every channel's content was deleted: back to the Guide (else Home) without sliding, the
    // Channel list and the reading views emptied.
    void LeaveDeletedContent();
    std::string home_;
    QtMessageTarget messages_;
    ProgramServices services_;
    WidgetWindow* surface_ = nullptr;
    SoftKeyBar* softKeys_ = nullptr;
    std::unique_ptr<MainMenu> menu_;
    MainFrame frame_;
    HomeList homeList_{frame_};
    ImageCache images_;
    GuideList guide_;
    ChannelList channels_{this, &images_};
    HeadlineList headlines_{&services_.GetSettings(), &frame_};
    StoryView story_{&services_.GetSettings()};
    // The channel whose stories the Headline view shows or waits for, and whether they are being
    // read again after a refresh.
    RssChannelObject* shownChannel_ = nullptr;
    bool reloading_ = false;
    std::unique_ptr<LineEditSearchBox> searchBox_;
    DesktopNotifier notifier_;
    FeedSearch feedSearch_{services_.GetDeployment().GetSettings()};
    BookmarkAction bookmark_{this};
    PodcastMemory podcastMemory_{home_ + "Podcasts.txt"};
    PodcastCommands podcast_{frame_, &podcastMemory_};
    MprisService mpris_{podcast_};
    bool refreshing_ = false;
    uint32_t unreadBeforeRefresh_ = 0;
    bool ended_ = false;
};

} // namespace quillan
