/*
 * Implements list: it opens the store for reading and walks the tree once, either printing
 * indented text or streaming a JSON document by hand. In text mode each node below the root gets
 * one line, indented two spaces per level, and a summary from the root's totals follows. In JSON
 * mode the first callback given to WalkTree writes each node and opens each folder's children
 * array, and the second writes the closing "]}". Commas come from checking whether a node is its
 * parent's first child, and strings go through JsonText for escaping.
 */
#include "cli/ListCommand.h"

#include "config/Locale.h"
#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "platform/Utf.h"
#include "shell/ChannelStoreStartup.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace quillan::cli {

namespace {

// Adds "s" unless count is exactly 1, giving "0 items", "1 item" and "2 items".
std::string Plural(uint64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Encodes one string as a quoted JSON literal with escapes. Invalid UTF-8 becomes replacement
// characters instead of making dump throw.
std::string JsonText(std::u16string_view text) {
    return nlohmann::json(ToUtf8(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintChannelLine(std::ostream& out, const RssChannelObject& channel) {
    // A channel without a title is shown by its feed URL.
    const std::u16string& title = channel.GetName().empty() ? channel.GetLink() : channel.GetName();
    const bool switchedOn = channel.HasFlag(ObjectFlags::kSwitchedOn);
    // An id of 0 prints as "#-". The item count is the size of the read-mark bit array, as in
    // "Tech  #4  on  3 unread of 10 items".
    out << ToUtf8(title) << "  #"
        << (channel.GetId() == 0 ? std::string("-") : std::to_string(channel.GetId())) << "  "
        << (switchedOn ? "on" : "off") << "  " << channel.GetUnread() << " unread of "
        << Plural(channel.GetItemStates().GetBitCount(), "item") << '\n';
}

void PrintFolderLine(std::ostream& out, const RssObject& folder) {
    out << ToUtf8(GetFolderDisplayName(folder.GetName())) << "  ["
        << Plural(folder.GetChannelTotal(), "channel") << ", " << folder.GetUnreadTotal() << " unread]\n";
}

// The tree as indented lines, the root's children at the left margin.
void PrintText(std::ostream& out, const RssTreeNode& root) {
    WalkTree(root, [&](const RssTreeNode& node, size_t depth) {
        // The root gets no line of its own.
        if (depth == 0) {
            return true;
        }
        // Depth 1 starts at the margin, and depth 3 gets 4 spaces.
        out << std::string((depth - 1) * 2, ' ');
        if (const RssChannelObject* channel = node.AsChannel()) {
            PrintChannelLine(out, *channel);
        } else {
            PrintFolderLine(out, node.GetObject());
        }
        return true;
    });
    const RssObject& all = root.GetObject();
    out << Plural(all.GetChannelTotal(), "channel") << " switched on, " << all.GetUnreadTotal()
        << " unread\n";
}

void PrintChannelJson(std::ostream& out, const RssChannelObject& channel) {
    // The keys and their order are fixed. Numbers are written raw, and only strings go through
    // JsonText.
    out << "{\"type\":\"channel\",\"id\":" << channel.GetId() << ",\"title\":" << JsonText(channel.GetName())
        << ",\"desc\":" << JsonText(channel.GetDesc()) << ",\"link\":" << JsonText(channel.GetLink())
        << ",\"flags\":" << channel.GetFlags() << ",\"timestamp\":" << channel.GetTimestamp().GetSeconds()
        << ",\"numItems\":" << channel.GetItemStates().GetBitCount() << ",\"unread\":" << channel.GetUnread()
        << ",\"favCount\":" << channel.GetFavCount() << ",\"aideRssFid\":" << channel.GetAideRssFid() << '}';
}

// Opens the folder object and its children array; the matching "]}" comes from the second callback
// in PrintJson.
void PrintFolderJsonStart(std::ostream& out, const RssObject& folder) {
    out << "{\"type\":\"folder\",\"name\":" << JsonText(folder.GetName())
        << ",\"displayName\":" << JsonText(GetFolderDisplayName(folder.GetName()))
        << ",\"flags\":" << folder.GetFlags() << ",\"channelTotal\":" << folder.GetChannelTotal()
        << ",\"unreadTotal\":" << folder.GetUnreadTotal() << ",\"children\":[";
}

// The tree as one JSON document, the root being the outermost folder; written as it is walked, so
// that neither the depth nor the size of the tree builds anything up in memory.
void PrintJson(std::ostream& out, const RssTreeNode& root) {
    WalkTree(
        root,
        [&](const RssTreeNode& node, size_t depth) {
            // A comma goes before every node that is not its parent's first child; the root at
            // depth 0 never gets one.
            if (depth > 0 && node.GetParent()->GetChild(0) != &node) {
                out << ',';
            }
            if (const RssChannelObject* channel = node.AsChannel()) {
                PrintChannelJson(out, *channel);
            } else {
                PrintFolderJsonStart(out, node.GetObject());
            }
            return true;
        },
        [&](const RssTreeNode&, size_t) {
            out << "]}";
            return true;
        });
    out << '\n';
}

} // namespace

int RunListCommand(CliContext& context, std::span<const std::string> arguments) {
    bool json = false;
    for (const auto& argument : arguments) {
        // The only argument accepted is a single --json; anything else, or --json twice, is a
        // usage error.
        if (argument != "--json" || json) {
            context.err << "quillan-cli: usage: list [--json]\n";
            return kExitUsage;
        }
        json = true;
    }
    LoadProgramLocale(Settings(context.home));
    RssChannelStore store;
    if (!OpenChannelStoreForReading(store, context.err)) {
        return kExitFailure;
    }
    // Both forms walk the same root.
    if (json) {
        PrintJson(context.out, *store.GetRoot());
    } else {
        PrintText(context.out, *store.GetRoot());
    }
    return kExitOk;
}

} // namespace quillan::cli
