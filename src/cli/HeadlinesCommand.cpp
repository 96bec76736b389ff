/*
 * Implements headlines: it reads the options, opens the store for reading, finds the channel, and
 * loads its stored stories through ChannelStories. HeadlineRowBuilder then runs over those stories
 * with the channel's read marks, the query and the current time. The resulting rows interleave
 * age-group headers with stories. PrintText renders them as indented lines, and PrintJson renders
 * them as one document together with the channel's id, title and link. The builder's cancel flag
 * is never raised, so its optional result is expected to hold a value.
 */
#include "cli/HeadlinesCommand.h"

#include "cli/ChannelArgument.h"
#include "cli/ChannelStories.h"
#include "config/DeploymentSettings.h"
#include "config/HeadlineText.h"
#include "config/Locale.h"
#include "config/Settings.h"
#include "model/HeadlineRows.h"
#include "model/RssChannelStore.h"
#include "platform/Utf.h"
#include "shell/ChannelStoreStartup.h"
#include "text/DateTime.h"
#include "weather/WeatherService.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

// Locale texts of an empty list.
constexpr unsigned kNoItemsText = 33;
// The locale text for an empty list when --search was given; kNoItemsText is used otherwise.
constexpr unsigned kNoMatchesText = 34;

// Story rows show their time or date right-aligned in a column this wide.
constexpr size_t kTimeColumn = 10;

// Repeated in every usage error written by ReadOptions.
constexpr const char* kUsage =
    "usage: headlines CHANNEL [--search PATTERN] [--order date|rank] [--descending] [--json]";

// Parsed arguments. orderMode 0 sorts by date and 1 by rank, and the value is handed straight to
// HeadlineQuery.
struct HeadlinesOptions {
    std::string channel;
    std::optional<std::string> search;
    uint32_t orderMode = 0;
    bool descending = false;
    bool json = false;
};

bool ReadOptions(CliContext& context, std::span<const std::string> arguments, HeadlinesOptions& options) {
    std::optional<std::string> channel;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // An option that needs a value but comes last falls through to the usage error below,
        // rather than being taken as the channel.
        const bool hasValue = index + 1 < arguments.size();
        if (argument == "--json") {
            options.json = true;
        } else if (argument == "--descending") {
            options.descending = true;
        } else if (argument == "--search" && hasValue) {
            options.search = arguments[++index];
        } else if (argument == "--order" && hasValue &&
                   (arguments[index + 1] == "date" || arguments[index + 1] == "rank")) {
            options.orderMode = arguments[++index] == "rank" ? 1 : 0;
        } else if (argument.starts_with("--") || channel) {
            context.err << "quillan-cli: " << kUsage << '\n';
            return false;
        } else {
            channel = argument;
        }
    }
    if (!channel) {
        context.err << "quillan-cli: " << kUsage << '\n';
        return false;
    }
    options.channel = std::move(*channel);
    return true;
}

// A story counts as read only when its index is non-negative and lies inside the channel's
// read-mark bit array. A negative index, or 12 with 10 bits, counts as unread without a bit being
// tested.
bool IsRead(const RssNewsObject& story, const BitArray& readMarks) {
    const int32_t index = story.GetItemIndex();
    return index >= 0 && uint32_t(index) < readMarks.GetBitCount() && readMarks.TestBit(uint32_t(index));
}

void PrintText(std::ostream& out, const std::vector<HeadlineRow>& rows, const BitArray& readMarks,
               bool searching) {
    // Counts story rows only, so a list made solely of group headers still prints the empty-list
    // text.
    size_t stories = 0;
    for (const HeadlineRow& row : rows) {
        if (row.IsGroup()) {
            out << ToUtf8(GetAgeGroupLabel(row.group->GetCode())) << " (" << row.group->GetUnreadCount()
                << ")\n";
            continue;
        }
        ++stories;
        const std::u16string time = FormatHeadlineTime(row.story->GetDate(), row.group->GetCode());
        // The time is right-aligned in the 10-unit column: a 5-unit time such as 14:05 gets 5
        // leading spaces, and min clamps the subtraction so a time of 10 units or more gets none.
        // Unread stories carry '*'.
        out << "  [" << row.story->GetItemIndex() << "] " << (IsRead(*row.story, readMarks) ? ' ' : '*')
            << ' ' << std::string(kTimeColumn - std::min(kTimeColumn, time.size()), ' ') << ToUtf8(time)
            << "  " << ToUtf8(row.story->GetName()) << '\n';
    }
    if (stories == 0) {
        out << ToUtf8(GetLocaleText(searching ? kNoMatchesText : kNoItemsText)) << '\n';
    }
}

void PrintJson(std::ostream& out, const RssChannelObject& channel, const std::vector<HeadlineRow>& rows) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const HeadlineRow& row : rows) {
        // Group rows and story rows both carry a group, and for a story row its code selects how
        // the time is formatted.
        const uint32_t code = row.group->GetCode();
        if (row.IsGroup()) {
            list.push_back({{"type", "group"},
                            {"code", code},
                            {"label", ToUtf8(GetAgeGroupLabel(code))},
                            {"unread", row.group->GetUnreadCount()}});
            continue;
        }
        list.push_back({{"type", "story"},
                        {"index", row.story->GetItemIndex()},
                        {"read", IsRead(*row.story, channel.GetItemStates())},
                        {"date", row.story->GetDate().GetSeconds()},
                        {"time", ToUtf8(FormatHeadlineTime(row.story->GetDate(), code))},
                        {"title", ToUtf8(row.story->GetName())},
                        {"postrank", row.story->GetPostRank()}});
    }
    const nlohmann::ordered_json document = {
        {"channel",
         {{"id", channel.GetId()},
          {"title", ToUtf8(channel.GetName())},
          {"link", ToUtf8(channel.GetLink())}}},
        {"rows", std::move(list)},
    };
    // Compact output; invalid UTF-8 in a title is replaced rather than making dump throw.
    out << document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

} // namespace

int RunHeadlinesCommand(CliContext& context, std::span<const std::string> arguments) {
    HeadlinesOptions options;
    if (!ReadOptions(context, arguments, options)) {
        return kExitUsage;
    }
    LoadProgramLocale(Settings(context.home));
    RssChannelStore store;
    if (!OpenChannelStoreForReading(store, context.err)) {
        return kExitFailure;
    }
    // No message is written here; FindChannelByArgument receives err for that, and a bad CHANNEL
    // exits with the usage status.
    RssChannelObject* channel = FindChannelByArgument(store, options.channel, context.err);
    if (!channel) {
        return kExitUsage;
    }
    // Failing to load the stored stories is a command failure (exit 1), not a usage error.
    ChannelStories stories(context, store);
    if (!stories.Load(*channel)) {
        return kExitFailure;
    }
    HeadlineQuery query;
    // Without --search the search text is empty, which also tells PrintText that no search is
    // active.
    query.searchText = ToUtf16(options.search.value_or(""));
    query.descending = options.descending;
    query.orderMode = options.orderMode;
    // The query records whether the channel's link is a weather URL under the current deployment
    // settings.
    query.weatherChannel = IsWeatherUrl(DeploymentSettings::Current(), channel->GetLink());
    // The builder requires a cancel flag; here nothing ever sets it, because the command builds
    // the rows once and waits for them.
    const std::atomic<bool> cancel{false};
    HeadlineRowBuilder builder(cancel);
    const std::optional<std::vector<HeadlineRow>> rows =
        builder.Build(stories.GetHeadlines(), channel->GetItemStates(), query, GetNow());
    if (options.json) {
        PrintJson(context.out, *channel, rows.value());
    } else {
        PrintText(context.out, rows.value(), channel->GetItemStates(), !query.searchText.empty());
    }
    return kExitOk;
}

} // namespace quillan::cli
