/*
 * Runs weather add, which subscribes to a weather channel for a location code. The arguments are
 * checked first, then the weather deployment feature. The tree is then opened and the target
 * folder found, by default the reserved weather folder. The channel's URL is built from the
 * deployment, the code and the --zip flag, and a URL already in that folder is refused. Otherwise
 * a switched-on channel titled by the code is added and the tree saved.
 */
#include "cli/WeatherCommand.h"

#include "cli/ChannelArgument.h"
#include "cli/ChannelTreeEdit.h"
#include "cli/FolderArgument.h"
#include "config/DeploymentSettings.h"
#include "config/Locale.h"
#include "model/ReservedFolders.h"
#include "platform/Utf.h"
#include "weather/WeatherService.h"

#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

constexpr const char* kUsage = "usage: weather add CODE [--zip] [--into FOLDER]";

struct WeatherAddArguments {
    std::u16string code;
    bool zip = false;
    std::optional<std::string> folderPath;
};

// The first word must be "add", followed by exactly one code. --zip may repeat, and --into takes
// the next word with the last one winning. A second code, any other "--" word, or --into with
// nothing after it fails, so "weather add 10001 --zip" reads code 10001 as a ZIP code.
bool ReadWeatherAddArguments(CliContext& context, std::span<const std::string> arguments,
                             WeatherAddArguments& read) {
    std::optional<std::string> code;
    bool valid = !arguments.empty() && arguments[0] == "add";
    for (size_t index = 1; valid && index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--zip") {
            read.zip = true;
        } else if (argument == "--into" && index + 1 < arguments.size()) {
            read.folderPath = arguments[++index];
        } else if (argument.starts_with("--") || code) {
            valid = false;
        } else {
            code = argument;
        }
    }
    if (!valid || !code) {
        context.err << "quillan-cli: " << kUsage << '\n';
        return false;
    }
    read.code = ToUtf16(*code);
    // A code of the wrong length is refused after the usage check, with its own message.
    if (!IsWeatherCode(read.code)) {
        context.err << "quillan-cli: a weather code has 1 to " << kMaxWeatherCodeLength
                    << " characters; nothing was added\n";
        return false;
    }
    return true;
}

} // namespace

int RunWeatherCommand(CliContext& context, std::span<const std::string> arguments) {
    WeatherAddArguments read;
    if (!ReadWeatherAddArguments(context, arguments, read)) {
        return kExitUsage;
    }
    const DeploymentSettings deployment = DeploymentSettings::Current();
    if (!deployment.IsEnabled(DeploymentFeature::kWeather)) {
        context.err
            << "quillan-cli: the weather service is not set up for this installation (weather.host in "
               "deployment.conf)\n";
        return kExitFailure;
    }
    ChannelTreeEdit edit(context);
    int status = kExitOk;
    if (!edit.Open(status)) {
        return status;
    }
    RssChannelStore& store = edit.GetStore();
    RssTreeNode* folder = edit.FindTargetFolder(read.folderPath, ReservedFolders::kWeather);
    if (!folder) {
        return kExitUsage;
    }
    // Duplicates are found by this URL, so they depend on both the code and --zip.
    const std::u16string url = MakeWeatherChannelUrl(deployment, read.code, read.zip);
    if (const RssChannelObject* present = FindChannelInFolder(*folder, url)) {
        context.err << "quillan-cli: " << ToUtf8(read.code) << " is already in "
                    << DescribeFolderPath(*folder) << " as " << DescribeChannel(*present)
                    << "; nothing was added\n";
        return kExitFailure;
    }
    // The code serves as the channel's title.
    auto channel = std::make_unique<RssChannelObject>(read.code, url);
    // Switched on, and without counted content until its first fetch.
    channel->SetFlags(ObjectFlags::kSwitchedOn | ObjectFlags::kNotCounted);
    const RssChannelObject& added = store.AddChannel(*folder, std::move(channel));
    if (!edit.Save()) {
        return kExitFailure;
    }
    context.out << "Added weather for " << DescribeChannel(added) << " to " << DescribeFolderPath(*folder)
                << ".\n";
    return kExitOk;
}

} // namespace quillan::cli
