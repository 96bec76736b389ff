#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace quillan {

class RssChannelStore;
class RssTreeNode;
class Settings;

// What the dialogs need from the window. The pointers do not own and must outlive the dialog;
// a hook left empty is skipped.
struct DialogContext {
    // The window the dialog covers.
    QWidget* parent = nullptr;
    Settings* settings = nullptr;
    RssChannelStore* store = nullptr;
    // Where a new folder or channel goes unless the user picks another (the Guide's target folder);
    // Add Channel inside the weather folder opens the weather form.
    RssTreeNode* folder = nullptr;
    // The home, ending with '/': the Email page lists the accounts of its accounts file.
    std::string home;

    // New values handed on at once: the request system's SetImages and SetAudioLimit (the
    // podcast download-time index plus 1 while audio downloads are on, else 0).
    std::function<void(bool images)> setImages;
    std::function<void(uint32_t audioLimit)> setAudioLimit;
    // The content now lives at the path (stored already): the request system, the story loader,
    // the picture loader and the program services take it.
    std::function<void(const std::string& contentPath)> setContentPath;
    // Before every channel's content is deleted: close the media player and empty the request
    // system's queue.
    std::function<void()> releaseContent;
    // After the content was deleted and the tree forgot it: rebuild the Home view's rows.
    std::function<void()> contentDeleted;
};

// What a dialog changed, for the window to follow.
struct DialogOutcome {
    // The command is one of the dialogs' and its dialog ran.
    bool opened = false;
    // Closed with Done.
    bool accepted = false;
    // A folder or channel was added: the Guide and the Channel list rebuild their rows.
    bool treeChanged = false;
    // The new folder or channel, to be revealed and selected (a channel may be refreshed at once).
    RssTreeNode* added = nullptr;
    // The content moved to another place (the setContentPath hook was called).
    bool contentMoved = false;
    // All content was deleted: the frame goes back to the Guide (else Home) without sliding, and
    // the Channel, Headline and Story views are emptied.
    bool contentDeleted = false;
};

// Whether the command opens one of the dialogs below: About (32778), Storage (32804), Language
// (32808), Add Channel (32813; the weather form inside the weather folder), Add Folder (32814),
// Email (32826), General (32843), Podcast (32849), Filters (32883) and Weather (32891).
bool IsDialogCommand(uint32_t command);

// Runs the command's dialog modally over the window and reports what it changed; `opened` is false
// for a command that has no dialog here. Window thread only.
DialogOutcome OpenDialog(uint32_t command, const DialogContext& context);

} // namespace quillan
