/*
 * Opens the program's dialogs and applies what they report back. Import and feed search run with
 * callbacks that rebuild the lists once anything was added; the feed search also reveals the first
 * new channel and starts refreshing all the new ones. The other dialog commands go through
 * OpenDialog with a DialogContext of settings, store, target folder and callbacks. Its
 * DialogOutcome then decides whether the lists are rebuilt, the image cache restarted on the new
 * content path, or the views moved off deleted content.
 */
#include "app/ProgramWindow.h"
#include "model/RssChannelObject.h"
#include "model/RssTreeNode.h"
#include "shell/MenuCommands.h"
#include "ui/FeedSearchDialog.h"
#include "ui/ImportDialog.h"
#include "ui/ProgramMessageBox.h"

#include <vector>

namespace quillan {

bool ProgramWindow::RunDialogCommand(uint32_t command) {
    switch (command) {
    case kCommandImport:
        // The callback gets the number of channels added; with zero the lists are left as they
        // are.
        OpenImportDialog(this, services_.GetStore(), guide_.GetTargetFolder(), [this](size_t added) {
            if (added > 0) {
                RebuildLists();
            }
        });
        return true;
    case kCommandSearchFeeds:
        OpenFeedSearchDialog(this, feedSearch_, services_.GetStore(), guide_.GetTargetFolder(),
                             [this](const std::vector<RssChannelObject*>& channels) {
                                 if (channels.empty()) {
                                     return;
                                 }
                                 RebuildLists();
                                 // Only the first new channel is revealed, and only when it has a
                                 // tree node; the rebuild before it gives that node its row.
                                 if (RssTreeNode* node = channels.front()->GetTreeNode()) {
                                     guide_.RevealNode(*node);
                                 }
                                 RefreshChannels(channels);
                             });
        return true;
    default:
        break;
    }
    if (!IsDialogCommand(command)) {
        return false;
    }
    // Only the storage settings dialog is refused during a refresh; every other dialog opens while
    // the workers fetch.
    if (command == kCommandStorageSettings && services_.IsBusy()) {
        // The workers write into the content while they fetch; it moves or goes only when they rest.
        CreateProgramMessageBox(QMessageBox::Information,
                                QStringLiteral("The content cannot be moved or deleted while channels are "
                                               "being refreshed. Try again when the refresh has ended."),
                                this)
            ->exec();
        return true;
    }
    const DialogOutcome outcome = OpenDialog(command, MakeDialogContext());
    // The lists are rebuilt before the added node is revealed, so its row exists to be shown.
    if (outcome.treeChanged) {
        RebuildLists();
        if (outcome.added != nullptr) {
            guide_.RevealNode(*outcome.added);
        }
    }
    // The image cache is stopped and started again on the content path the dialog set.
    if (outcome.contentMoved) {
        images_.Stop();
        images_.Start(services_.GetContentPath());
    }
    if (outcome.contentDeleted) {
        LeaveDeletedContent();
    }
    return true;
}

DialogContext ProgramWindow::MakeDialogContext() {
    DialogContext context;
    context.parent = this;
    context.settings = &services_.GetSettings();
    context.store = &services_.GetStore();
    context.folder = guide_.GetTargetFolder();
    context.home = home_;
    context.setImages = [this](bool images) { services_.GetRequestSystem().SetImages(images); };
    context.setAudioLimit = [this](uint32_t limit) { services_.GetRequestSystem().SetAudioLimit(limit); };
    context.setContentPath = [this](const std::string& path) { services_.SetContentPath(path); };
    // Lets every holder of the content let go of it: the player closes, the shown channel is
    // forgotten, the story and headline views empty and the loader aborts.
    context.releaseContent = [this] {
        podcast_.Close();
        shownChannel_ = nullptr;
        story_.SetStory(nullptr, {});
        headlines_.SetChannel(nullptr, nullptr);
        services_.GetLoader().Abort();
    };
    context.contentDeleted = [this] { RedrawHomeList(); };
    return context;
}

void ProgramWindow::LeaveDeletedContent() {
    // Falls back to the Home view when the Guide view is not available.
    const bool guide = frame_.IsViewAvailable(MainFrame::kGuideView);
    frame_.ShowView(guide ? MainFrame::kGuideView : MainFrame::kHomeView, false);
    RebuildLists();
}

} // namespace quillan
