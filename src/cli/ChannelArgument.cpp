/*
 * Resolves a command's CHANNEL argument against the channel store by trying four tests in turn:
 * number, feed URL, exact title and title ignoring letter case. Each test scans every channel, and
 * the first test that matches anything decides, so a number match is never overruled by a title.
 * The file also formats a channel for output and parses plain number arguments.
 */
#include "cli/ChannelArgument.h"

#include "model/RssChannelObject.h"
#include "model/RssChannelStore.h"
#include "platform/LetterCase.h"
#include "platform/Utf.h"

#include <charconv>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace quillan::cli {

namespace {

using ChannelTest = std::function<bool(const RssChannelObject&)>;

// Keeps the store's order, which is the order in which ambiguous matches are listed.
std::vector<RssChannelObject*> FindChannels(RssChannelStore& store, const ChannelTest& test) {
    std::vector<RssChannelObject*> found;
    for (RssChannelObject* channel : store.GetChannels()) {
        if (test(*channel)) {
            found.push_back(channel);
        }
    }
    return found;
}

// A channel number in plain decimal digits; nothing for any other text.
std::optional<uint32_t> ReadChannelNumber(std::string_view text) {
    uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Rejects empty text, non-digits, trailing text such as "12a", values past uint32_t, and 0,
    // since 0 is the id of a channel with no number.
    if (text.empty() || error != std::errc() || stop != end || number == 0) {
        return std::nullopt;
    }
    return number;
}

std::string NumberText(const RssChannelObject& channel) {
    return channel.GetId() == 0 ? std::string("#-") : "#" + std::to_string(channel.GetId());
}

} // namespace

RssChannelObject* FindChannelByArgument(RssChannelStore& store, std::string_view argument,
                                        std::ostream& err) {
    // Converted once, so the text tests compare against stored UTF-16 names and links.
    const std::u16string text = ToUtf16(argument);
    const std::optional<uint32_t> number = ReadChannelNumber(argument);
    const ChannelTest tests[] = {
        [&](const RssChannelObject& channel) { return number && channel.GetId() == *number; },
        [&](const RssChannelObject& channel) { return !text.empty() && channel.GetLink() == text; },
        [&](const RssChannelObject& channel) { return !text.empty() && channel.GetName() == text; },
        [&](const RssChannelObject& channel) {
            return !text.empty() && EqualsIgnoringLetterCase(channel.GetName(), text);
        },
    };
    for (const ChannelTest& test : tests) {
        const std::vector<RssChannelObject*> found = FindChannels(store, test);
        if (found.size() == 1) {
            return found.front();
        }
        // Two channels titled "News" give "names 2 channels (#3, #7)"; later, looser tests are not
        // tried.
        if (found.size() > 1) {
            err << "quillan-cli: '" << argument << "' names " << found.size() << " channels (";
            for (size_t index = 0; index < found.size(); ++index) {
                err << (index == 0 ? "" : ", ") << NumberText(*found[index]);
            }
            err << "); name one by its number or feed URL\n";
            return nullptr;
        }
    }
    err << "quillan-cli: there is no channel '" << argument
        << "' (name one by the number list shows after '#', its feed URL or its title)\n";
    return nullptr;
}

std::string DescribeChannel(const RssChannelObject& channel) {
    // Falls back to the feed URL when the title is empty.
    const std::u16string& title = channel.GetName().empty() ? channel.GetLink() : channel.GetName();
    return ToUtf8(title) + " (" + NumberText(channel) + ")";
}

std::optional<uint32_t> ReadNumberArgument(std::string_view text) {
    uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Unlike ReadChannelNumber, 0 is accepted here.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

} // namespace quillan::cli
