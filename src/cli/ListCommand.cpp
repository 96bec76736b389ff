#include "cli/ListCommand.h"

#include "config/Locale.h"
#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "platform/Utf.h"
#include "shell/ChannelStoreStartup.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace quillan::cli {

namespace {

// A node is shown as a channel when it is a channel without children, as the store file writes it.
RssChannelObject* AsChannel(const RssTreeNode& node) {
    return node.HasChildren() ? nullptr : node.As<RssChannelObject>();
}

std::string Plural(uint64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string JsonText(std::u16string_view text) {
    return nlohmann::json(ToUtf8(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintChannelLine(std::ostream& out, RssChannelObject& channel) {
    const std::u16string& title = channel.GetName().empty() ? channel.GetLink() : channel.GetName();
    const bool switchedOn = channel.HasFlag(ObjectFlags::kSwitchedOn);
    out << ToUtf8(title) << "  #"
        << (channel.GetId() == 0 ? std::string("-") : std::to_string(channel.GetId())) << "  "
        << (switchedOn ? "on" : "off") << "  " << channel.GetUnread() << " unread of "
        << Plural(channel.GetItemStates().GetBitCount(), "item") << '\n';
}

void PrintFolderLine(std::ostream& out, const RssObject& folder) {
    out << ToUtf8(GetFolderDisplayName(folder.GetName())) << "  ["
        << Plural(folder.GetChannelTotal(), "channel") << ", " << folder.GetUnreadTotal() << " unread]\n";
}

// The tree as indented lines, walked with a stack of open folders so that any depth prints.
void PrintText(std::ostream& out, const RssTreeNode& root) {
    struct OpenFolder {
        const RssTreeNode* node;
        size_t nextChild;
    };
    std::vector<OpenFolder> open{{&root, 0}};
    while (!open.empty()) {
        OpenFolder& current = open.back();
        if (current.nextChild == current.node->GetChildCount()) {
            open.pop_back();
            continue;
        }
        const RssTreeNode& child = *current.node->GetChild(current.nextChild++);
        out << std::string((open.size() - 1) * 2, ' ');
        if (RssChannelObject* channel = AsChannel(child)) {
            PrintChannelLine(out, *channel);
        } else {
            PrintFolderLine(out, child.GetObject());
            open.push_back({&child, 0});
        }
    }
    const RssObject& all = root.GetObject();
    out << Plural(all.GetChannelTotal(), "channel") << " switched on, " << all.GetUnreadTotal()
        << " unread\n";
}

void PrintChannelJson(std::ostream& out, RssChannelObject& channel) {
    out << "{\"type\":\"channel\",\"id\":" << channel.GetId() << ",\"title\":" << JsonText(channel.GetName())
        << ",\"desc\":" << JsonText(channel.GetDesc()) << ",\"link\":" << JsonText(channel.GetLink())
        << ",\"flags\":" << channel.GetFlags() << ",\"timestamp\":" << channel.GetTimestamp().GetSeconds()
        << ",\"numItems\":" << channel.GetItemStates().GetBitCount() << ",\"unread\":" << channel.GetUnread()
        << ",\"favCount\":" << channel.GetFavCount() << ",\"aideRssFid\":" << channel.GetAideRssFid() << '}';
}

void PrintFolderJsonStart(std::ostream& out, RssObject& folder) {
    out << "{\"type\":\"folder\",\"name\":" << JsonText(folder.GetName())
        << ",\"displayName\":" << JsonText(GetFolderDisplayName(folder.GetName()))
        << ",\"flags\":" << folder.GetFlags() << ",\"channelTotal\":" << folder.GetChannelTotal()
        << ",\"unreadTotal\":" << folder.GetUnreadTotal() << ",\"children\":[";
}

// The tree as one JSON document, the root being the outermost folder; written as it is walked, so
// that neither the depth nor the size of the tree builds anything up in memory.
void PrintJson(std::ostream& out, const RssTreeNode& root) {
    struct OpenFolder {
        const RssTreeNode* node;
        size_t nextChild;
    };
    PrintFolderJsonStart(out, root.GetObject());
    std::vector<OpenFolder> open{{&root, 0}};
    while (!open.empty()) {
        OpenFolder& current = open.back();
        if (current.nextChild == current.node->GetChildCount()) {
            open.pop_back();
            out << "]}";
            continue;
        }
        if (current.nextChild > 0) {
            out << ',';
        }
        const RssTreeNode& child = *current.node->GetChild(current.nextChild++);
        if (RssChannelObject* channel = AsChannel(child)) {
            PrintChannelJson(out, *channel);
        } else {
            PrintFolderJsonStart(out, child.GetObject());
            open.push_back({&child, 0});
        }
    }
    out << '\n';
}

} // namespace

int RunListCommand(CliContext& context, std::span<const std::string> arguments) {
    bool json = false;
    for (const auto& argument : arguments) {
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
    if (json) {
        PrintJson(context.out, *store.GetRoot());
    } else {
        PrintText(context.out, *store.GetRoot());
    }
    return kExitOk;
}

} // namespace quillan::cli
