/*
 * Implements parse, which reads a feed file and uses no home or store. A FeedParser fills a fresh
 * HeadlineTree, and every story of every group is printed in group order, either as a block of
 * text lines or as one JSON object per line. Stories parsed before a failure are still printed;
 * the error then goes to err with exit 1. In text mode a final line gives the parser's story count
 * and its newest date in seconds.
 */
#include "cli/ParseCommand.h"

#include "feeds/FeedParser.h"
#include "model/HeadlineTree.h"
#include "platform/Utf.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace quillan::cli {

namespace {

// mediaDirectory stays empty without --media and is passed to FeedParser as it is.
struct ParseOptions {
    std::string path;
    std::string mediaDirectory;
    bool json = false;
};

bool ReadOptions(CliContext& context, std::span<const std::string> arguments, ParseOptions& options) {
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--json") {
            options.json = true;
        } else if (argument == "--media") {
            if (index + 1 >= arguments.size()) {
                context.err << "quillan-cli: parse: --media needs a directory\n";
                return false;
            }
            options.mediaDirectory = arguments[++index];
        } else if (argument.starts_with("--") || !options.path.empty()) {
            context.err << "quillan-cli: parse: unexpected argument '" << argument
                        << "' (usage: parse FILE [--media DIR] [--json])\n";
            return false;
        } else {
            options.path = argument;
        }
    }
    if (options.path.empty()) {
        context.err << "quillan-cli: parse: which feed file? (usage: parse FILE [--media DIR] [--json])\n";
        return false;
    }
    return true;
}

void PrintText(std::ostream& out, RssNewsObject& story, uint32_t groupCode) {
    out << '[' << story.GetItemIndex() << "] " << ToUtf8(story.GetName()) << '\n';
    out << "  link: " << ToUtf8(story.GetLink()) << '\n';
    out << "  date: " << story.GetDate().GetSeconds() << '\n';
    out << "  author: " << ToUtf8(story.GetAuthor()) << '\n';
    out << "  group: " << groupCode << '\n';
    // Cast to unsigned so the rank prints as a number.
    out << "  postrank: " << unsigned(story.GetPostRank()) << '\n';
    char flags[16];
    // Flags print in hex, such as 0x1A. The 16 bytes hold "0x", eight hex digits of a 32-bit value
    // and the terminator.
    std::snprintf(flags, sizeof flags, "0x%X", unsigned(story.GetFlags()));
    out << "  flags: " << flags << '\n';
    for (const RssEnclosureObject& enclosure : story.GetEnclosures()) {
        out << "  enclosure: " << ToUtf8(enclosure.GetUrl()) << " (" << ToUtf8(enclosure.GetType()) << ", "
            << enclosure.GetLength() << " bytes)\n";
    }
    // The description's own line breaks become indented lines.
    out << "  description:";
    const std::string description = ToUtf8(story.GetDescription());
    size_t start = 0;
    // The loop runs while start is at most the size, so an empty description still prints one
    // empty indented line, and a trailing newline yields a final empty line. For example, "a\r\nb"
    // prints "a" and "b" on lines of their own.
    while (start <= description.size()) {
        size_t end = description.find('\n', start);
        if (end == std::string::npos) {
            end = description.size();
        }
        std::string_view line(description.data() + start, end - start);
        // Strips a CR, so that CRLF descriptions do not carry stray carriage returns.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        out << "\n    " << line;
        start = end + 1;
    }
    out << '\n';
}

// One compact JSON object per story; unlike the text form it keeps the description whole and the
// flags as a number.
void PrintJson(std::ostream& out, RssNewsObject& story, uint32_t groupCode) {
    nlohmann::ordered_json enclosures = nlohmann::ordered_json::array();
    for (const RssEnclosureObject& enclosure : story.GetEnclosures()) {
        enclosures.push_back({{"url", ToUtf8(enclosure.GetUrl())},
                              {"type", ToUtf8(enclosure.GetType())},
                              {"length", enclosure.GetLength()}});
    }
    const nlohmann::ordered_json object = {
        {"index", story.GetItemIndex()},
        {"title", ToUtf8(story.GetName())},
        {"link", ToUtf8(story.GetLink())},
        {"date", story.GetDate().GetSeconds()},
        {"author", ToUtf8(story.GetAuthor())},
        {"group", groupCode},
        {"description", ToUtf8(story.GetDescription())},
        {"enclosures", std::move(enclosures)},
        {"postrank", story.GetPostRank()},
        {"flags", story.GetFlags()},
    };
    out << object.dump() << '\n';
}

} // namespace

// Options are checked first; a usage error returns before any file is opened.
int RunParseCommand(CliContext& context, std::span<const std::string> arguments) {
    ParseOptions options;
    if (!ReadOptions(context, arguments, options)) {
        return kExitUsage;
    }
    HeadlineTree headlines;
    FeedParser parser(headlines, options.mediaDirectory);
    // The preset message is what gets reported when Create fails, because ParseFile is then never
    // called and never sets error.
    std::string error = "out of memory";
    const bool parsed = parser.Create() && parser.ParseFile(options.path, &error);
    // Printing comes before the failure check, so a file that breaks partway still shows the
    // stories already read.
    for (size_t group = 0; group < headlines.GetGroupCount(); ++group) {
        HeadlineTree::Group& stories = headlines.GetGroup(group);
        for (size_t item = 0; item < stories.GetItemCount(); ++item) {
            if (options.json) {
                PrintJson(context.out, stories.GetItem(item), stories.GetCode());
            } else {
                PrintText(context.out, stories.GetItem(item), stories.GetCode());
            }
        }
    }
    if (!parsed) {
        context.err << "quillan-cli: " << options.path << ": " << error << '\n';
        return kExitFailure;
    }
    // The summary line appears only in text mode, which keeps --json output to one object per
    // line.
    if (!options.json) {
        context.out << parser.GetCount() << " stories, newest date " << parser.GetTimestamp().GetSeconds()
                    << '\n';
    }
    return kExitOk;
}

} // namespace quillan::cli
