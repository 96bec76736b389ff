/*
 * Runs the add, remove and toggle commands. Each opens the channel tree through ChannelTreeEdit,
 * changes its RssChannelStore and saves it before reporting. add checks the address and the target
 * folder and refuses a URL already in that folder. remove saves the tree before deleting the
 * channel's content directory. toggle flips only the switched-on flag through SetChannelFlags.
 */
#include "cli/SubscriptionCommands.h"

#include "cli/ChannelArgument.h"
#include "cli/ChannelTreeEdit.h"
#include "cli/FolderArgument.h"
#include "config/Locale.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "model/ReservedFolders.h"
#include "net/UrlHost.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "shell/ChannelCounts.h"

#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

struct AddArguments {
    std::string url;
    std::optional<std::string> title;
    std::optional<std::string> folderPath;
};

// Exactly one URL is taken. --title and --into may repeat, and the last value wins. A second URL
// or any other "--" word, including an option with no value after it, clears the URL and stops the
// loop, so the usage line is printed. "add u --title News" gives URL u and title News.
bool ReadAddArguments(CliContext& context, std::span<const std::string> arguments, AddArguments& read) {
    std::optional<std::string> url;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if ((argument == "--title" || argument == "--into") && index + 1 < arguments.size()) {
            (argument == "--title" ? read.title : read.folderPath) = arguments[++index];
        } else if (argument.starts_with("--") || url) {
            url.reset();
            break;
        } else {
            url = argument;
        }
    }
    if (!url) {
        context.err << "quillan-cli: usage: add URL [--title TEXT] [--into FOLDER]\n";
        return false;
    }
    read.url = std::move(*url);
    return true;
}

// For a command whose one argument is CHANNEL: opens the tree for the change and finds the channel.
// Null, with the reason said and `status` set, when the arguments are not that, the tree cannot be
// opened or no channel is named.
RssChannelObject* OpenNamedChannel(CliContext& context, std::span<const std::string> arguments,
                                   std::string_view command, ChannelTreeEdit& edit, int& status) {
    // Exactly one argument, not an option, is accepted.
    if (arguments.size() != 1 || arguments[0].starts_with("--")) {
        context.err << "quillan-cli: usage: " << command << " CHANNEL\n";
        status = kExitUsage;
        return nullptr;
    }
    // Open sets status itself when it fails.
    if (!edit.Open(status)) {
        return nullptr;
    }
    RssChannelObject* channel = FindChannelByArgument(edit.GetStore(), arguments[0], context.err);
    if (!channel) {
        status = kExitUsage;
    }
    return channel;
}

} // namespace

int RunAddCommand(CliContext& context, std::span<const std::string> arguments) {
    AddArguments read;
    if (!ReadAddArguments(context, arguments, read)) {
        return kExitUsage;
    }
    // Refused before the tree is opened, so a bad address leaves the home untouched.
    if (!FindUrlHost(read.url)) {
        context.err << "quillan-cli: '" << read.url
                    << "' is not an http or https address; nothing was added\n";
        return kExitUsage;
    }
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    if (!edit.Open(status)) {
        return status;
    }
    RssChannelStore& store = edit.GetStore();
    // Without --into, the reserved news folder is the target.
    RssTreeNode* folder = edit.FindTargetFolder(read.folderPath, ReservedFolders::kNews);
    if (!folder) {
        return kExitUsage;
    }
    const std::u16string url = ToUtf16(read.url);
    // Duplicates are checked only within the target folder; the same URL may be in another folder.
    if (const RssChannelObject* present = FindChannelInFolder(*folder, url)) {
        context.err << "quillan-cli: " << read.url << " is already subscribed in "
                    << DescribeFolderPath(*folder) << " as " << DescribeChannel(*present)
                    << "; nothing was added\n";
        return kExitFailure;
    }
    // Without --title the channel starts with an empty title.
    auto channel = std::make_unique<RssChannelObject>(ToUtf16(read.title.value_or("")), url);
    // Switched on, and without counted content until its first fetch.
    channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    // The store takes ownership and returns the channel as it sits in the tree.
    const RssChannelObject& added = store.AddChannel(*folder, std::move(channel));
    if (!edit.Save()) {
        return kExitFailure;
    }
    context.out << "Added " << DescribeChannel(added) << " to " << DescribeFolderPath(*folder) << ".\n";
    return kExitOk;
}

int RunRemoveCommand(CliContext& context, std::span<const std::string> arguments) {
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    RssChannelObject* channel = OpenNamedChannel(context, arguments, "remove", edit, status);
    if (!channel) {
        return status;
    }
    RssChannelStore& store = edit.GetStore();
    // The copy keeps the directory's number for after the save: the content goes only once the
    // tree no longer names it.
    RssChannelObject removed(*channel);
    store.DeleteNode(*channel->GetTreeNode());
    if (!edit.Save()) {
        return kExitFailure;
    }
    context.out << "Removed " << DescribeChannel(removed) << ".\n";
    const std::string contentPath = GetContentPath(Settings(context.home));
    std::string directory;
    // Deletion is attempted only when the directory can be named and exists, so a channel never
    // fetched removes cleanly.
    if (GetChannelDirectory(contentPath, removed, directory) && IsDirectory(directory) &&
        !DeleteChannelDirectory(contentPath, removed)) {
        context.err << "quillan-cli: the channel's content directory " << directory
                    << " could not be deleted completely\n";
        return kExitFailure;
    }
    return kExitOk;
}

int RunToggleCommand(CliContext& context, std::span<const std::string> arguments) {
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    RssChannelObject* channel = OpenNamedChannel(context, arguments, "toggle", edit, status);
    if (!channel) {
        return status;
    }
    RssChannelStore& store = edit.GetStore();
    // Computed before the flip, so it is the state after the change.
    const bool on = !channel->HasFlag(ObjectFlags::kSwitchedOn);
    // XOR flips just the switched-on bit and keeps the other flags.
    SetChannelFlags(store, *channel, channel->GetFlags() ^ ObjectFlags::kSwitchedOn);
    if (!edit.Save()) {
        return kExitFailure;
    }
    context.out << DescribeChannel(*channel) << " is now switched " << (on ? "on" : "off") << ".\n";
    return kExitOk;
}

} // namespace quillan::cli
