/*
 * Runs share and bookmark, which both take CHANNEL INDEX through ReadShareArguments. Each opens
 * the channel tree with ChannelTreeEdit, then loads the story through ChannelStories in OpenStory,
 * which saves the tree if the read marks were started over. share builds a ContactChooser, either
 * a GivenAddress for --to or a ContactByName over the address book for --contact, and passes it to
 * ShareByEmail with the chosen mail account. bookmark first requires the bookmarks deployment
 * feature, then posts the story's link on the shared bookmark request and waits for it.
 */
#include "cli/ShareCommands.h"

#include "cli/ChannelArgument.h"
#include "cli/ChannelStories.h"
#include "cli/ChannelTreeEdit.h"
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "config/Settings.h"
#include "model/HeadlineTree.h"
#include "model/RssChannelObject.h"
#include "model/RssNewsObject.h"
#include "net/FormPostRequest.h"
#include "platform/Utf.h"
#include "share/AddressBook.h"
#include "share/Bookmark.h"
#include "share/MailStores.h"
#include "share/ShareStory.h"

#include <chrono>
#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

// The longest the bookmark command waits for the service: the HTTP client's own connection and
// stall limits end a hanging exchange well before this.
constexpr std::chrono::seconds kBookmarkTimeLimit{120};

// The arguments of share and bookmark.
struct ShareArguments {
    std::string channel;
    uint32_t index = 0;
    // Only share sets these, and it needs exactly one of to and contact.
    std::optional<std::string> to;
    std::optional<std::string> contact;
    // Empty means the "EmailIndex" setting picks the account.
    std::optional<uint32_t> account;
};

// Options are recognised only when email is true. Each may appear once, and a repeat, an option
// with no value after it, or any other "--" word fails. Exactly two positionals must remain, the
// second a number, so "news 3 --to a@b" gives channel "news" and index 3.
bool ReadShareArguments(std::span<const std::string> arguments, bool email, ShareArguments& read) {
    std::vector<std::string_view> positional;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (email && argument == "--to" && hasValue && !read.to) {
            read.to = arguments[++index];
        } else if (email && argument == "--contact" && hasValue && !read.contact) {
            read.contact = arguments[++index];
        } else if (email && argument == "--account" && hasValue && !read.account) {
            // A value that is not a number fails the whole parse.
            read.account = ReadNumberArgument(arguments[++index]);
            if (!read.account) {
                return false;
            }
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            positional.push_back(argument);
        }
    }
    // Any count of positionals other than two yields no index and so fails.
    const std::optional<uint32_t> index =
        positional.size() == 2 ? ReadNumberArgument(positional[1]) : std::nullopt;
    // Both --to and --contact, or neither, is refused for share.
    if (!index || (email && read.to.has_value() == read.contact.has_value())) {
        return false;
    }
    // positional holds views into arguments, so the channel is copied into its own string here.
    read.channel = positional[0];
    read.index = *index;
    return true;
}

// The chooser of --to: the address as given.
class GivenAddress : public ContactChooser {
public:
    explicit GivenAddress(std::u16string address) : address_(std::move(address)) {}

    // ContactChooser:
    ContactChoice ChooseContact(std::u16string& address) override {
        address = address_;
        // An empty address counts as cancelled rather than chosen.
        return address.empty() ? kContactCancelled : kContactChosen;
    }

private:
    std::u16string address_;
};

// The story a command names, read as show reads it. Null, with the reason said and `status` set,
// when there is none; the tree is saved when reading the feed started its read marks over.
const RssNewsObject* OpenStory(CliContext& context, ChannelTreeEdit& edit, ChannelStories& stories,
                               const ShareArguments& read, RssChannelObject*& channel, int& status) {
    // Failure is explained on the error stream by FindChannelByArgument, so only the status is set
    // here.
    channel = FindChannelByArgument(edit.GetStore(), read.channel, context.err);
    if (!channel) {
        status = kExitUsage;
        return nullptr;
    }
    // On failure ChannelStories sets status itself.
    const RssNewsObject* story = stories.OpenStory(*channel, read.index, status);
    if (!story) {
        return nullptr;
    }
    // Saves only when reading the feed reset the read marks; a failed save ends the command with
    // kExitFailure.
    if (stories.ResetReadMarks() && !edit.Save()) {
        status = kExitFailure;
        return nullptr;
    }
    return story;
}

// Looks up a numbered locale message and returns it as UTF-8 for the streams.
std::string MessageText(unsigned number) {
    std::u16string text;
    GetLocaleText(text, number, kGeneralDisplay, kLocaleMessages, kLocaleNormal);
    return ToUtf8(text);
}

} // namespace

int RunShareCommand(CliContext& context, std::span<const std::string> arguments) {
    ShareArguments parsed;
    if (!ReadShareArguments(arguments, true, parsed)) {
        context.err << "quillan-cli: usage: share CHANNEL INDEX --to ADDRESS|--contact NAME [--account N]\n";
        return kExitUsage;
    }
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    if (!edit.Open(status)) {
        return status;
    }
    ChannelStories stories(context, edit.GetStore());
    RssChannelObject* channel = nullptr;
    const RssNewsObject* story = OpenStory(context, edit, stories, parsed, channel, status);
    if (!story) {
        return status;
    }
    const Settings settings(context.home);
    const MailStores stores = MailStores::Load(context.home);
    // --account wins over the "EmailIndex" setting.
    const uint32_t account = parsed.account.value_or(settings.GetEmailIndex());
    const std::string folder = AddressBook::GetFolder(settings, context.home);
    // The address book is loaded only for --contact; with --to an empty one is used.
    const AddressBook book = parsed.contact ? AddressBook::LoadFolder(folder) : AddressBook();
    ContactByName byName(book, ToUtf16(parsed.contact.value_or("")));
    GivenAddress given(ToUtf16(parsed.to.value_or("")));
    // Both choosers are built, and the reference picks the one that ShareByEmail will ask.
    ContactChooser& chooser = parsed.contact ? static_cast<ContactChooser&>(byName) : given;

    std::string detail;
    // detail is filled with the reason when storing the message fails.
    const ShareResult result = ShareByEmail(chooser, stores, account, *story, *channel, &detail);
    switch (result) {
    case ShareResult::kSent: {
        MailStore store;
        // The selected account tells how the message went: an empty smtpUrl means it was only
        // composed in the outbox's new/ directory.
        stores.Select(account, store);
        context.out << "Story " << parsed.index << " of " << DescribeChannel(*channel)
                    << (store.smtpUrl.empty() ? " composed in the outbox " + store.outboxPath + "new/"
                                              : " sent through " + store.name)
                    << ".\n";
        return kExitOk;
    }
    // A cancelled choice means no contact of that name was found in the address-book folder.
    case ShareResult::kCancelled:
        context.err << "quillan-cli: " << MessageText(kTextContactNotFound) << " (no contact named "
                    << parsed.contact.value_or("") << " in " << folder << ")\n";
        break;
    case ShareResult::kNoContactAddress:
        context.err << "quillan-cli: " << MessageText(kTextContactNotFound) << " ("
                    << parsed.contact.value_or("") << " has no e-mail address)\n";
        break;
    case ShareResult::kStoreFailed:
        context.err << "quillan-cli: " << MessageText(kTextMessageStoreFailed) << " (" << detail << ")\n";
        break;
    }
    // Every result other than kSent exits with kExitFailure.
    return kExitFailure;
}

int RunBookmarkCommand(CliContext& context, std::span<const std::string> arguments) {
    ShareArguments parsed;
    if (!ReadShareArguments(arguments, false, parsed)) {
        context.err << "quillan-cli: usage: bookmark CHANNEL INDEX\n";
        return kExitUsage;
    }
    // Read after argument parsing, so a usage error is reported even when bookmarking is switched
    // off.
    const DeploymentSettings deployment = DeploymentSettings::Current();
    if (!deployment.IsEnabled(DeploymentFeature::kBookmarks)) {
        context.err << "quillan-cli: "
                    << MessageText(
                           DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature::kBookmarks))
                    << '\n';
        return kExitFailure;
    }
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    if (!edit.Open(status)) {
        return status;
    }
    ChannelStories stories(context, edit.GetStore());
    RssChannelObject* channel = nullptr;
    const RssNewsObject* story = OpenStory(context, edit, stories, parsed, channel, status);
    if (!story) {
        return status;
    }
    FormPostRequest& request = GetBookmarkRequest();
    // Fails when the post does not start, when WaitWhileRunning returns true, or when the request
    // did not succeed. Cancel then stops anything still running.
    if (!PostBookmark(story->GetLink()) || request.WaitWhileRunning(kBookmarkTimeLimit) ||
        !request.Succeeded()) {
        request.Cancel();
        context.err << "quillan-cli: the bookmarking service at " << deployment.GetBookmarkHost()
                    << " did not take the post";
        // A status of 0 is left out of the message.
        if (request.GetStatusCode() != 0) {
            context.err << " (HTTP status " << request.GetStatusCode() << ")";
        }
        context.err << '\n';
        return kExitFailure;
    }
    context.out << "Story " << parsed.index << " of " << DescribeChannel(*channel)
                << " posted to the bookmarking service at " << deployment.GetBookmarkHost() << ".\n";
    return kExitOk;
}

} // namespace quillan::cli
