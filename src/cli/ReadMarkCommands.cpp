/*
 * Implements show, mark-read and mark-unread on one shared path. ReadStoryArguments checks the
 * arguments against each command's form, a ChannelTreeEdit opens the channel tree, and OpenStory
 * finds the channel and, given an index, its story through ChannelStories. MarkStory or
 * MarkAllRead then change the read marks inside ChangeCountedChannel so the folder totals follow.
 * The tree is saved only when a mark changed or ResetReadMarks returns true, and output is printed
 * only after that save succeeds. show prints the story as text or as one JSON line, with each
 * enclosure matched to its downloaded copy, if any.
 */
#include "cli/ReadMarkCommands.h"

#include "cli/ChannelArgument.h"
#include "cli/ChannelStories.h"
#include "cli/ChannelTreeEdit.h"
#include "config/HeadlineText.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "feeds/CacheName.h"
#include "model/HeadlineTree.h"
#include "model/RssNewsObject.h"
#include "platform/Files.h"
#include "platform/Utf.h"
#include "shell/ChannelCounts.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

// The arguments of show and the mark commands: CHANNEL, then INDEX or --all, and --json.
struct StoryArguments {
    std::string channel;
    std::optional<uint32_t> index;
    bool all = false;
    bool json = false;
};

// Which of the optional arguments a command takes.
struct StoryArgumentForm {
    std::string_view usage;
    bool takesAll = false;
    bool takesJson = false;
};

// Each of --all and --json is taken once and only where the form allows it; a repeat, a flag the
// form lacks or any other "--" argument makes the call fail, and everything else is positional.
// For example, mark-unread CHANNEL --all fails because takesAll is false, so --all counts as an
// unknown flag. Every failure prints the form's usage line and returns false, possibly leaving
// read partly filled.
bool ReadStoryArguments(CliContext& context, std::span<const std::string> arguments,
                        const StoryArgumentForm& form, StoryArguments& read) {
    std::vector<std::string_view> positional;
    bool valid = true;
    for (const std::string& argument : arguments) {
        if (argument == "--all" && form.takesAll && !read.all) {
            read.all = true;
        } else if (argument == "--json" && form.takesJson && !read.json) {
            read.json = true;
        } else if (argument.starts_with("--")) {
            valid = false;
        } else {
            positional.push_back(argument);
        }
    }
    // CHANNEL and INDEX, or CHANNEL alone with --all.
    if (valid && positional.size() == (read.all ? 1u : 2u)) {
        read.channel = positional[0];
        if (read.all) {
            return true;
        }
        // An INDEX that does not parse leaves read.index empty and falls through to the usage
        // message.
        read.index = ReadNumberArgument(positional[1]);
        if (read.index) {
            return true;
        }
    }
    context.err << "quillan-cli: usage: " << form.usage << '\n';
    return false;
}

// The channel and its stories of a command that changes read marks.
struct OpenedChannel {
    RssChannelObject* channel = nullptr;
    const RssNewsObject* story = nullptr;
};

// Finds the channel and, with an index, reads its stories and finds the story. False, with the
// reason said and `status` set, when it cannot.
bool OpenStory(CliContext& context, ChannelTreeEdit& edit, ChannelStories& stories,
               const StoryArguments& read, OpenedChannel& opened, int& status) {
    // The error stream is handed over so the lookup can say why it failed; only the exit status is
    // set here.
    opened.channel = FindChannelByArgument(edit.GetStore(), read.channel, context.err);
    if (!opened.channel) {
        status = kExitUsage;
        return false;
    }
    if (!read.index) {
        return true;
    }
    // status is passed on so ChannelStories can set it when it returns no story.
    opened.story = stories.OpenStory(*opened.channel, *read.index, status);
    return opened.story != nullptr;
}

// The downloaded copy of an enclosure in the channel's media directory; empty when there is none.
std::string FindDownloadedFile(const std::string& contentPath, const RssChannelObject& channel,
                               const RssEnclosureObject& enclosure) {
    // The path is the channel's media directory followed by the cache name made from the enclosure
    // URL. It is returned only when it exists on disk, so a channel without a media path, a URL
    // that MakeCacheName rejects, and an enclosure never downloaded all give an empty string.
    std::string mediaPath;
    std::u16string cacheName;
    if (!GetChannelMediaPath(contentPath, channel, mediaPath) ||
        !MakeCacheName(enclosure.GetUrl(), cacheName)) {
        return {};
    }
    const std::string path = mediaPath + ToUtf8(cacheName);
    return PathExists(path) ? path : std::string();
}

// Header lines come first, then one Enclosure line per enclosure with its type and length, a blank
// line, and the description.
void PrintStoryText(std::ostream& out, const RssNewsObject& story, const std::string& contentPath,
                    const RssChannelObject& channel) {
    out << "Title: " << ToUtf8(story.GetName()) << '\n';
    out << "Date: " << ToUtf8(FormatStoryDate(story.GetDate())) << '\n';
    out << "Link: " << ToUtf8(story.GetLink()) << '\n';
    out << "Author: " << ToUtf8(story.GetAuthor()) << '\n';
    for (const RssEnclosureObject& enclosure : story.GetEnclosures()) {
        out << "Enclosure: " << ToUtf8(enclosure.GetUrl()) << " (" << ToUtf8(enclosure.GetType()) << ", "
            << enclosure.GetLength() << " bytes)";
        const std::string file = FindDownloadedFile(contentPath, channel, enclosure);
        if (!file.empty()) {
            out << ", downloaded as " << file;
        }
        out << '\n';
    }
    out << '\n';
    std::string text = ToUtf8(story.GetDescription());
    // Carriage returns are dropped, and a newline is added only when the text does not already end
    // in one, so an empty description prints a single empty line.
    std::erase(text, '\r');
    out << text << (text.empty() || text.back() != '\n' ? "\n" : "");
}

// ordered_json keeps the keys in the order listed. An enclosure with no downloaded copy gets a
// null file rather than an empty string; date holds the raw seconds and dateText the formatted
// form.
void PrintStoryJson(std::ostream& out, const RssNewsObject& story, const std::string& contentPath,
                    const RssChannelObject& channel) {
    nlohmann::ordered_json enclosures = nlohmann::ordered_json::array();
    for (const RssEnclosureObject& enclosure : story.GetEnclosures()) {
        const std::string file = FindDownloadedFile(contentPath, channel, enclosure);
        enclosures.push_back(
            {{"url", ToUtf8(enclosure.GetUrl())},
             {"type", ToUtf8(enclosure.GetType())},
             {"length", enclosure.GetLength()},
             {"file", file.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(file)}});
    }
    const nlohmann::ordered_json document = {
        {"channel", channel.GetId()},
        {"index", story.GetItemIndex()},
        {"title", ToUtf8(story.GetName())},
        {"date", story.GetDate().GetSeconds()},
        {"dateText", ToUtf8(FormatStoryDate(story.GetDate()))},
        {"link", ToUtf8(story.GetLink())},
        {"author", ToUtf8(story.GetAuthor())},
        {"enclosures", std::move(enclosures)},
        {"text", ToUtf8(story.GetDescription())},
    };
    // dump(-1) writes the object on one line, ensure_ascii false keeps non-ASCII text as UTF-8,
    // and error_handler_t::replace substitutes invalid UTF-8 instead of throwing.
    out << document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

// Marks the story read or unread, the folder totals following; false when it was so already.
bool MarkStory(RssChannelStore& store, RssChannelObject& channel, uint32_t index, bool read) {
    // The result compares the unread count before and after. For example, with 5 unread, marking
    // an unread story read leaves 4 and returns true; marking it read again leaves 4 and returns
    // false.
    const uint32_t unread = channel.GetUnread();
    ChangeCountedChannel(store, channel, [&] {
        if (read) {
            channel.MarkItemRead(index);
        } else {
            channel.MarkItemUnread(index);
        }
    });
    return channel.GetUnread() != unread;
}

// The total is the bit count of the channel's item states, giving text such as "3 of 20 unread".
std::string UnreadSummary(const RssChannelObject& channel) {
    return std::to_string(channel.GetUnread()) + " of " +
           std::to_string(channel.GetItemStates().GetBitCount()) + " unread";
}

// The body of mark-read and mark-unread.
int RunMarkCommand(CliContext& context, std::span<const std::string> arguments, bool read) {
    // Only mark-read accepts --all, and neither mark command accepts --json.
    const StoryArgumentForm form{read ? "mark-read CHANNEL INDEX|--all" : "mark-unread CHANNEL INDEX", read,
                                 false};
    StoryArguments parsed;
    if (!ReadStoryArguments(context, arguments, form, parsed)) {
        return kExitUsage;
    }
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    if (!edit.Open(status)) {
        return status;
    }
    ChannelStories stories(context, edit.GetStore());
    OpenedChannel opened;
    if (!OpenStory(context, edit, stories, parsed, opened, status)) {
        return status;
    }
    RssChannelObject& channel = *opened.channel;
    std::string said;
    // ResetReadMarks runs before either branch, and its result alone can make the tree need saving
    // even when the requested mark was already in place.
    bool changed = stories.ResetReadMarks();
    if (parsed.all) {
        // The count is taken before MarkAllRead, so it is the number of stories newly marked; zero
        // adds no reason to save.
        const uint32_t marked = channel.GetUnread();
        ChangeCountedChannel(edit.GetStore(), channel, [&] { channel.MarkAllRead(); });
        changed = changed || marked > 0;
        said = "Marked " + std::to_string(marked) + (marked == 1 ? " story of " : " stories of ") +
               DescribeChannel(channel) + " read";
    } else {
        const bool marked = MarkStory(edit.GetStore(), channel, *parsed.index, read);
        changed = changed || marked;
        said = "Story " + std::to_string(*parsed.index) + " of " + DescribeChannel(channel) +
               (marked ? " is now " : " was already ") + (read ? "read" : "unread");
    }
    // The message goes out only after a successful save; a failed save prints nothing on out and
    // exits with kExitFailure.
    if (changed && !edit.Save()) {
        return kExitFailure;
    }
    context.out << said << "; " << UnreadSummary(channel) << ".\n";
    return kExitOk;
}

} // namespace

int RunShowCommand(CliContext& context, std::span<const std::string> arguments) {
    StoryArguments parsed;
    // show accepts --json but not --all, so an INDEX is always present past this point.
    if (!ReadStoryArguments(context, arguments, {"show CHANNEL INDEX [--json]", false, true}, parsed)) {
        return kExitUsage;
    }
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    if (!edit.Open(status)) {
        return status;
    }
    ChannelStories stories(context, edit.GetStore());
    OpenedChannel opened;
    if (!OpenStory(context, edit, stories, parsed, opened, status)) {
        return status;
    }
    // Showing a story marks it read, through the same folder-total path as mark-read.
    const bool marked = MarkStory(edit.GetStore(), *opened.channel, *parsed.index, true);
    // ResetReadMarks is consulted only when MarkStory changed nothing.
    if ((marked || stories.ResetReadMarks()) && !edit.Save()) {
        return kExitFailure;
    }
    // The content path from the home's settings is where FindDownloadedFile looks for enclosures.
    const std::string contentPath = GetContentPath(Settings(context.home));
    if (parsed.json) {
        PrintStoryJson(context.out, *opened.story, contentPath, *opened.channel);
    } else {
        PrintStoryText(context.out, *opened.story, contentPath, *opened.channel);
    }
    return kExitOk;
}

int RunMarkReadCommand(CliContext& context, std::span<const std::string> arguments) {
    return RunMarkCommand(context, arguments, true);
}

int RunMarkUnreadCommand(CliContext& context, std::span<const std::string> arguments) {
    return RunMarkCommand(context, arguments, false);
}

} // namespace quillan::cli
