/*
 * Maps menu command numbers to the program's dialogs, runs the chosen one modally and reports what
 * it changed in a DialogOutcome. OpenDialog first checks that the command is a dialog command and
 * that the context holds the settings and store that dialog needs. Add Folder, Add Channel and
 * Storage then run through their own helpers, which read back added nodes or content changes;
 * every other dialog command is built by MakeSettingsPage and reports only whether it was
 * accepted.
 */
#include "ui/DialogOpener.h"

#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "config/Paths.h"
#include "model/ReservedFolders.h"
#include "model/RssChannelObject.h"
#include "shell/MenuCommands.h"
#include "ui/AboutDialog.h"
#include "ui/AddChannelDialog.h"
#include "ui/AddFolderDialog.h"
#include "ui/EmailPage.h"
#include "ui/FiltersPage.h"
#include "ui/GeneralPage.h"
#include "ui/LanguagePage.h"
#include "ui/PodcastPage.h"
#include "ui/StoragePage.h"
#include "ui/WeatherChannelDialog.h"
#include "ui/WeatherPage.h"

#include <memory>

namespace quillan {
namespace {

bool Run(DialogFrame& dialog) {
    // Only a Done that OnDone agreed to gives Accepted; Cancel or closing the window gives false.
    return dialog.exec() == QDialog::Accepted;
}

DialogOutcome RunAddFolder(const DialogContext& context) {
    DialogOutcome outcome{.opened = true};
    AddFolderDialog dialog(*context.store, context.folder, context.parent);
    outcome.accepted = Run(dialog);
    // The added folder is read even after Cancel; a tree change is reported only when one exists.
    outcome.added = dialog.GetAddedFolder();
    outcome.treeChanged = outcome.added != nullptr;
    return outcome;
}

DialogOutcome RunAddChannel(const DialogContext& context) {
    DialogOutcome outcome{.opened = true};
    RssChannelObject* added = nullptr;
    // Inside the weather folder the weather form replaces the ordinary Add Channel dialog; both
    // hand back the channel object, whose tree node is what the window reveals.
    if (IsInWeatherFolder(context.folder)) {
        WeatherChannelDialog dialog(*context.store, DeploymentSettings::Current(), context.folder,
                                    context.parent);
        outcome.accepted = Run(dialog);
        added = dialog.GetAddedChannel();
    } else {
        AddChannelDialog dialog(*context.store, context.folder, context.parent);
        outcome.accepted = Run(dialog);
        added = dialog.GetAddedChannel();
    }
    outcome.added = added != nullptr ? added->GetTreeNode() : nullptr;
    outcome.treeChanged = outcome.added != nullptr;
    return outcome;
}

DialogOutcome RunStorage(const DialogContext& context) {
    DialogOutcome outcome{.opened = true};
    // The three hooks are passed in order: setting the content path, releasing content before
    // deletion, and rebuilding after deletion.
    StoragePage page(*context.settings, *context.store, GetContentLocations(),
                     {context.setContentPath, context.releaseContent, context.contentDeleted},
                     context.parent);
    outcome.accepted = Run(page);
    outcome.contentMoved = page.IsContentMoved();
    outcome.contentDeleted = page.IsContentDeleted();
    return outcome;
}

// The settings pages that change nothing but settings.
std::unique_ptr<DialogFrame> MakeSettingsPage(uint32_t command, const DialogContext& context) {
    Settings& settings = *context.settings;
    switch (command) {
    case kCommandAbout:
        return std::make_unique<AboutDialog>(context.parent);
    case kCommandLanguageSettings:
        return std::make_unique<LanguagePage>(settings, GetLanguages(), context.parent);
    case kCommandEmailSettings:
        return std::make_unique<EmailPage>(settings, GetMailAccountNames(context.home), context.parent);
    case kCommandGeneralSettings:
        return std::make_unique<GeneralPage>(settings, context.setImages, context.parent);
    case kCommandPodcastSettings:
        return std::make_unique<PodcastPage>(settings, context.setAudioLimit, context.parent);
    case kCommandFilterSettings:
        return std::make_unique<FiltersPage>(settings, context.parent);
    case kCommandWeatherSettings:
        return std::make_unique<WeatherPage>(settings, context.parent);
    default:
        return nullptr;
    }
}

} // namespace

bool IsDialogCommand(uint32_t command) {
    switch (command) {
    case kCommandAbout:
    case kCommandStorageSettings:
    case kCommandLanguageSettings:
    case kCommandAddChannel:
    case kCommandAddFolder:
    case kCommandEmailSettings:
    case kCommandGeneralSettings:
    case kCommandPodcastSettings:
    case kCommandFilterSettings:
    case kCommandWeatherSettings:
        return true;
    default:
        return false;
    }
}

DialogOutcome OpenDialog(uint32_t command, const DialogContext& context) {
    // About and the two Add dialogs need no settings; only the two Add dialogs and Storage need
    // the store. Storage thus needs both, and a missing pointer returns an outcome with opened
    // false.
    const bool needsSettings =
        command != kCommandAbout && command != kCommandAddFolder && command != kCommandAddChannel;
    const bool needsStore =
        command == kCommandAddFolder || command == kCommandAddChannel || command == kCommandStorageSettings;
    if (!IsDialogCommand(command) || (needsSettings && context.settings == nullptr) ||
        (needsStore && context.store == nullptr)) {
        return {};
    }
    switch (command) {
    case kCommandAddFolder:
        return RunAddFolder(context);
    case kCommandAddChannel:
        return RunAddChannel(context);
    case kCommandStorageSettings:
        return RunStorage(context);
    default:
        break;
    }
    // Every dialog command not handled above has a case in MakeSettingsPage, so page is not null
    // here; the page is destroyed when OpenDialog returns.
    const std::unique_ptr<DialogFrame> page = MakeSettingsPage(command, context);
    return {.opened = true, .accepted = Run(*page)};
}

} // namespace quillan
