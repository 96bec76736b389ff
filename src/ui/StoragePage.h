#pragma once

#include "config/Paths.h"
#include "ui/ContentMoveDialog.h"
#include "ui/DialogFrame.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace quillan {

class RssChannelStore;
class Settings;

// The Storage settings page (template 183): where the channels' content is kept, and a button that
// deletes all of it. Done with another place copies the content there, deletes the old copy and
// stores the new content path; a failure removes what was copied, says "Out of space!" and keeps
// the old place. Nothing is moved while the place chosen is the current one.
class StoragePage : public DialogFrame {
public:
    // What the running program does around the content (each may be empty).
    struct Hooks {
        // The content now lives at the path, stored already.
        std::function<void(const std::string& contentPath)> setContentPath;
        // Before the content is deleted: close the player, empty the request queue.
        std::function<void()> releaseContent;
        // After the content was deleted and the tree forgot it.
        std::function<void()> contentDeleted;
    };

    // `locations`: the places offered, the home's first (GetContentLocations). The current content
    // path, when it is none of them, is offered too, under its own path.
    StoragePage(Settings& settings, RssChannelStore& store, std::vector<ContentLocation> locations,
                Hooks hooks, QWidget* parent);

    QComboBox& GetLocationList() const { return *locationList_; }
    QPushButton& GetDeleteButton() const { return *deleteButton_; }
    // The copy the move uses (tests inject failures).
    ContentMoveDialog& GetMover() { return mover_; }

    // Button 1020: asks, and on Yes deletes every channel's content; the button then stays disabled.
    void DeleteAllContent();
    bool IsContentDeleted() const { return contentDeleted_; }
    bool IsContentMoved() const { return contentMoved_; }

protected:
    // DialogFrame:
    bool OnDone() override;

private:
    void SelectCurrent();

    Settings& settings_;
    RssChannelStore& store_;
    std::vector<ContentLocation> locations_;
    Hooks hooks_;
    std::string currentPath_;
    ContentMoveDialog mover_;
    QComboBox* locationList_ = nullptr;   // child widget
    QPushButton* deleteButton_ = nullptr; // child widget
    bool contentDeleted_ = false;
    bool contentMoved_ = false;
};

} // namespace quillan
