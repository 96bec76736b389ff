/*
 * Answers the callbacks of the feed controller, the main frame, the channel list and the guide and
 * headline lists. Most turn a notification into a redraw or rebuild of the lists, a progress or
 * title update on the frame, or a call on the controller. RebuildLists drops a shown channel that
 * left the tree before the rows are rebuilt. Commands that reach the window from the lists end in
 * RunCommand, either directly or through the Qt event queue.
 */
#include "app/ProgramWindow.h"
#include "config/Locale.h"
#include "model/RssChannelObject.h"
#include "model/RssTreeNode.h"
#include "shell/ChannelCounts.h"
#include "ui/ProgramMessageBox.h"

#include <QMetaObject>

namespace quillan {

void ProgramWindow::RedrawChannelList() {
    channels_.RefreshStates(true);
    guide_.RestyleRows(true);
}

void ProgramWindow::RebuildLists() {
    // The shown channel is checked first, so the reading views let go of a channel the rebuilt
    // rows no longer include.
    DropVanishedChannel();
    guide_.RebuildRows();
    channels_.Rebuild();
    RedrawHomeList();
}

void ProgramWindow::RedrawHomeList() {
    // The rows read their counts from the tree as they draw; giving the categories to the lists
    // again would start their builds over and lose their selections.
    homeList_.Invalidate(true);
}

void ProgramWindow::RedrawFrame() {
    frame_.Invalidate(true);
}

void ProgramWindow::ChannelRefreshEnded(RssChannelObject& channel, bool fetched) {
    RedrawHomeList();
    RedrawChannelList();
    if (fetched && &channel == shownChannel_) {
        // Only a fetch that ended for the shown channel reloads its headlines; every other ending
        // just redraws the lists.
        ReloadShownChannel();
    }
}

void ProgramWindow::SetViewBusy(FeedView view, bool busy) {
    if (view == FeedView::Headline) {
        headlines_.SetBusy(busy, true);
    }
}

void ProgramWindow::ShowRefreshProgress(uint32_t position, uint32_t maximum) {
    frame_.SetRefreshProgress(static_cast<int>(position), static_cast<int>(maximum));
}

void ProgramWindow::ShowLoadingProgress(uint32_t records) {
    frame_.SetLoadingProgress(static_cast<int>(records), records == 0 ? 0 : static_cast<int>(records));
}

void ProgramWindow::ShowConnectionError(uint32_t localeTextId) {
    // The box is released from its owner and deletes itself when closed; open shows it without
    // blocking, unlike the exec boxes elsewhere.
    QMessageBox* box =
        CreateProgramMessageBox(QMessageBox::Critical, GetMessageText(localeTextId), this).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ProgramWindow::ShowChannelView() {
    frame_.ShowView(MainFrame::kChannelView, false);
}

void ProgramWindow::StartUpdateCheck() {
    services_.GetUpdateThread().Wake();
}

FeedView ProgramWindow::GetCurrentView() const {
    const int view = frame_.GetCurrentView();
    // Any index outside 0 to kStoryView is reported as Home; inside that range the cast takes
    // FeedView to number the views as the frame does.
    return view >= 0 && view <= MainFrame::kStoryView ? static_cast<FeedView>(view) : FeedView::Home;
}

bool ProgramWindow::HasListWorkPending() const {
    // True while the channel list cannot change its display mode or the headline list is still
    // building.
    return !channels_.CanChangeDisplayMode() || headlines_.IsBuilding();
}

bool ProgramWindow::IsGuideAvailable() const {
    return frame_.IsViewAvailable(MainFrame::kGuideView);
}

void ProgramWindow::OnSoftKeyChange(uint32_t, uint32_t second) {
    if (!softKeys_) {
        return;
    }
    // A second command of zero means no left soft key: the button is disabled and keeps its old
    // text.
    if (second == 0) {
        softKeys_->EnableButton(kCommandLeftSoftKey, false);
        return;
    }
    softKeys_->SetButtonText(kCommandLeftSoftKey, QString::fromStdU16String(frame_.GetSoftKeyLabel()));
    softKeys_->EnableButton(kCommandLeftSoftKey, true);
}

void ProgramWindow::OnViewChange(int newIndex, int) {
    if (menu_) {
        // The menu is null until Start creates it, so view changes before then are ignored.
        menu_->ShowViewItems(newIndex);
    }
}

void ProgramWindow::OnCommand(uint32_t command) {
    RunCommand(command);
}

void ProgramWindow::RefreshNode(RssTreeNode& node) {
    services_.GetController().RefreshNode(node);
    // The channel list is redrawn once the controller has taken the request.
    RedrawChannelList();
}

void ProgramWindow::RefreshChannels(std::span<RssChannelObject* const> channels) {
    services_.GetController().RefreshChannels(channels);
    RedrawChannelList();
}

void ProgramWindow::Unsubscribe(RssChannelObject& channel) {
    services_.GetController().Unsubscribe(channel);
    // The unsubscribed channel may be the shown one, so it is dropped before the home counts are
    // redrawn.
    DropVanishedChannel();
    RedrawHomeList();
}

void ProgramWindow::MarkAllRead(RssChannelObject& channel) {
    ChangeCountedChannel(services_.GetStore(), channel, [&channel] { channel.MarkAllRead(); });
    RedrawHomeList();
    UpdateTitle();
}

void ProgramWindow::PostCommand(uint32_t command) {
    // Queued, so the command runs after the current event returns rather than inside the channel
    // list's own call.
    QMetaObject::invokeMethod(
        this, [this, command] { RunCommand(command); }, Qt::QueuedConnection);
}

void ProgramWindow::ShowHeadlines() {
    if (RssChannelObject* channel = channels_.GetSelectedChannel()) {
        OpenChannel(*channel);
    }
}

void ProgramWindow::LeaveChannelView() {
    frame_.GoBack(true);
}

bool ProgramWindow::IsSearchOpen() const {
    return frame_.IsSearchOpen();
}

void ProgramWindow::OnOpenChannel(RssTreeNode& node) {
    // A node whose object is not a channel is ignored.
    if (auto* channel = dynamic_cast<RssChannelObject*>(&node.GetObject())) {
        OpenChannel(*channel);
    }
}

void ProgramWindow::OnRefreshChannel(RssTreeNode& channel) {
    RefreshNode(channel);
}

} // namespace quillan
