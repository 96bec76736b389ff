/*
 * Implements search. ReadSearchArguments splits the words into a query plus optional subscribe
 * numbers and a folder, and the feed search service, when the deployment enables it, returns
 * candidate channels. PrintCandidates lists them numbered from 1, and Subscribe adds the chosen
 * ones to a folder of the tree and saves it. The numbers are checked against the candidate count
 * before the tree is opened, so an out-of-range number changes nothing.
 */
#include "cli/SearchCommand.h"

#include "cli/ChannelArgument.h"
#include "cli/ChannelTreeEdit.h"
#include "cli/FolderArgument.h"
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "config/Settings.h"
#include "model/ReservedFolders.h"
#include "platform/Utf.h"
#include "services/FeedSearch.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

constexpr std::string_view kUsage = "usage: search QUERY... [--subscribe N...] [--into FOLDER]";

// The search dialog's texts: its display, the failed-search message and the no-result label.
constexpr unsigned kSearchDisplay = 195;
constexpr unsigned kSearchFailedText = 9;
constexpr unsigned kNoFeedsFoundText = 3;

struct SearchArguments {
    std::string query;
    std::vector<size_t> subscribe;
    std::optional<std::string> folderPath;
};

// Only a whole decimal string with a positive value is accepted: "0", "3x", "" and "-1" all give
// nothing.
std::optional<size_t> ReadNumber(std::string_view text) {
    size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number == 0) {
        return std::nullopt;
    }
    return number;
}

// Query words must come first, and an empty query is rejected. After --subscribe every argument
// must be a number until --into, and after either option a further word or flag is an error; each
// option is accepted once. For example, "rust news --subscribe 2 5 --into Tech" gives the query
// "rust news", the numbers 2 and 5 and the folder Tech, while --into as the last argument fails.
bool ReadSearchArguments(CliContext& context, std::span<const std::string> arguments, SearchArguments& read) {
    bool subscribing = false;
    bool valid = true;
    for (size_t index = 0; index < arguments.size() && valid; ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--into" && index + 1 < arguments.size() && !read.folderPath) {
            read.folderPath = arguments[++index];
            subscribing = false;
        } else if (argument == "--subscribe" && !subscribing && read.subscribe.empty()) {
            subscribing = true;
        } else if (subscribing) {
            const std::optional<size_t> number = ReadNumber(argument);
            valid = number.has_value();
            if (valid) {
                read.subscribe.push_back(*number);
            }
        } else if (argument.starts_with("--") || !read.subscribe.empty() || read.folderPath) {
            valid = false;
        } else {
            read.query += (read.query.empty() ? "" : " ") + argument;
        }
    }
    // --subscribe needs its numbers, and --into makes sense only with them.
    valid = valid && !read.query.empty() && (subscribing ? !read.subscribe.empty() : true) &&
            (!read.folderPath || !read.subscribe.empty());
    if (!valid) {
        context.err << "quillan-cli: " << kUsage << '\n';
    }
    return valid;
}

// The text with every run of white space (line breaks included) as one space, trimmed.
std::string OneLine(std::u16string_view text) {
    std::u16string line;
    bool space = false;
    for (const char16_t unit : text) {
        if (unit == u' ' || (unit >= u'\t' && unit <= u'\r')) {
            space = !line.empty();
            continue;
        }
        if (space) {
            line += u' ';
            space = false;
        }
        line += unit;
    }
    return ToUtf8(line);
}

// An empty result prints the search display's no-feeds text. Otherwise each candidate gets a line
// with its number and title, its link indented four spaces, and its description only when that is
// not empty.
void PrintCandidates(std::ostream& out, const std::vector<std::unique_ptr<RssChannelObject>>& candidates) {
    if (candidates.empty()) {
        out << ToUtf8(GetLocaleText(kNoFeedsFoundText, kSearchDisplay)) << '\n';
        return;
    }
    for (size_t index = 0; index < candidates.size(); ++index) {
        const RssChannelObject& candidate = *candidates[index];
        out << "[" << index + 1 << "] " << OneLine(candidate.GetName()) << "\n    "
            << ToUtf8(candidate.GetLink()) << '\n';
        if (const std::string description = OneLine(candidate.GetDesc()); !description.empty()) {
            out << "    " << description << '\n';
        }
    }
}

// Adds the chosen candidates to the folder and saves the tree.
int Subscribe(CliContext& context, const SearchArguments& read,
              std::vector<std::unique_ptr<RssChannelObject>> candidates) {
    // Every number is checked before the tree is opened, so one bad number fails the command with
    // nothing added.
    for (const size_t number : read.subscribe) {
        if (number > candidates.size()) {
            context.err << "quillan-cli: there is no candidate " << number << "; the search found "
                        << candidates.size() << "\n";
            return kExitUsage;
        }
    }
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    if (!edit.Open(status)) {
        return status;
    }
    RssChannelStore& store = edit.GetStore();
    // Without --into the reserved news folder is the target; a null result is a usage error.
    RssTreeNode* folder = edit.FindTargetFolder(read.folderPath, ReservedFolders::kNews);
    if (!folder) {
        return kExitUsage;
    }
    const std::string folderName = DescribeFolderPath(*folder);
    std::vector<const RssChannelObject*> added;
    for (const size_t number : read.subscribe) {
        // The numbers are 1-based and were checked against the size above. An entry already moved
        // into the store or reset below is null, so it is skipped the next time.
        std::unique_ptr<RssChannelObject>& candidate = candidates[number - 1];
        if (!candidate) {
            continue; // named twice
        }
        // The check is against the target folder and the candidate's link; a duplicate is reported
        // and dropped, not added.
        if (FindChannelInFolder(*folder, candidate->GetLink())) {
            context.err << "quillan-cli: " << ToUtf8(candidate->GetLink()) << " is already subscribed in "
                        << folderName << "; it was not added again\n";
            candidate.reset();
            continue;
        }
        // Switched on, and without counted content until its first fetch.
        candidate->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
        // AddChannel takes ownership and returns the stored channel, whose address is kept for the
        // messages printed after saving.
        added.push_back(&store.AddChannel(*folder, std::move(candidate)));
    }
    // Nothing is saved when every choice was skipped, and the command still exits with kExitOk.
    if (!added.empty() && !edit.Save()) {
        return kExitFailure;
    }
    for (const RssChannelObject* channel : added) {
        context.out << "Added " << DescribeChannel(*channel) << " to " << folderName << ".\n";
    }
    return kExitOk;
}

} // namespace

int RunSearchCommand(CliContext& context, std::span<const std::string> arguments) {
    SearchArguments read;
    if (!ReadSearchArguments(context, arguments, read)) {
        return kExitUsage;
    }
    LoadProgramLocale(Settings(context.home));
    const DeploymentSettings deployment = DeploymentSettings::Current();
    if (!deployment.IsEnabled(DeploymentFeature::kFeedSearch)) {
        // A disabled feature prints the deployment's own message for it and fails without
        // contacting the service.
        context.err << "quillan-cli: "
                    << ToUtf8(GetLocaleText(
                           DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature::kFeedSearch),
                           kGeneralDisplay, kLocaleMessages))
                    << '\n';
        return kExitFailure;
    }
    FeedSearch search(deployment);
    // A search that cannot start and a wait that fails both print the same failed-search text.
    if (!search.Search(ToUtf16(read.query), FeedSearch::kResultCount) || !search.Wait()) {
        context.err << "quillan-cli: "
                    << ToUtf8(GetLocaleText(kSearchFailedText, kSearchDisplay, kLocaleMessages)) << '\n';
        return kExitFailure;
    }
    std::vector<std::unique_ptr<RssChannelObject>> candidates = search.MakeCandidates();
    // Candidates are always printed before any subscription, so the numbers in the messages match
    // the list just shown.
    PrintCandidates(context.out, candidates);
    if (read.subscribe.empty()) {
        return kExitOk;
    }
    return Subscribe(context, read, std::move(candidates));
}

} // namespace quillan::cli
