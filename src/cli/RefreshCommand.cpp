/*
 * Runs a refresh from the command line. It takes the home's writer lock, opens the channel store
 * for change, resolves the named channels, starts the request system against a message loop, and
 * lets a FeedController queue the fetches while a RefreshReport shows progress. The loop is pumped
 * until every queued job has ended, the controller stops refreshing, or an interrupt is raised.
 * The request system is then stopped, the tree is saved even after an interrupt, and failures and
 * totals are printed.
 */
#include "cli/RefreshCommand.h"

#include "cli/ChannelArgument.h"
#include "cli/InterruptFlag.h"
#include "cli/RefreshReport.h"
#include "cli/WriterLock.h"
#include "config/Locale.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "model/RssChannelStore.h"
#include "platform/InstanceLock.h"
#include "platform/MessageLoop.h"
#include "platform/Utf.h"
#include "refresh/DeploymentServices.h"
#include "refresh/RequestSystem.h"
#include "shell/ChannelStoreStartup.h"
#include "shell/FeedController.h"
#include "shell/FeedWorkers.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace quillan::cli {

namespace {

// How often the refresh looks for an interrupt while it waits for the workers.
constexpr std::chrono::milliseconds kInterruptCheckInterval{100};

// The channels the arguments name, in order; nothing when one names none (said on err).
std::optional<std::vector<RssChannelObject*>> FindChannels(CliContext& context, RssChannelStore& store,
                                                           std::span<const std::string> arguments) {
    std::vector<RssChannelObject*> channels;
    for (const std::string& argument : arguments) {
        if (argument.starts_with("--")) {
            context.err << "quillan-cli: usage: refresh [CHANNEL...]\n";
            return std::nullopt;
        }
        RssChannelObject* channel = FindChannelByArgument(store, argument, context.err);
        if (channel == nullptr) {
            return std::nullopt;
        }
        if (!channel->HasFlag(ObjectFlags::kSwitchedOn)) {
            context.err << "quillan-cli: " << DescribeChannel(*channel)
                        << " is switched off; 'toggle' switches it on\n";
            return std::nullopt;
        }
        if (std::find(channels.begin(), channels.end(), channel) == channels.end()) {
            channels.push_back(channel);
        }
    }
    return channels;
}

// The progress bar goes to a terminal only; a log or a pipe gets one line per channel.
bool WritesToTerminal(const CliContext& context) {
    // The bar is drawn only when err is the process's std::cerr and stderr is a terminal; any
    // other stream always gets one line per channel.
    return &context.err == &std::cerr && isatty(STDERR_FILENO) == 1;
}

} // namespace

int RunRefreshCommand(CliContext& context, std::span<const std::string> arguments) {
    InstanceLock lock;
    int status = kExitOk;
    if (!TakeWriterLock(context, lock, status)) {
        return status;
    }
    Settings settings(context.home);
    LoadProgramLocale(settings);
    RssChannelStore store;
    if (!OpenChannelStoreForChange(store, context.err)) {
        return kExitFailure;
    }
    const std::optional<std::vector<RssChannelObject*>> named = FindChannels(context, store, arguments);
    if (!named) {
        return kExitUsage;
    }

    RefreshReport report(context.err, WritesToTerminal(context));
    // The loop's handler dereferences controller, which is assigned only once the FeedController
    // below is built and before the first pump.
    FeedController* controller = nullptr;
    MessageLoop window([&controller](const Message& message) { return controller->HandleMessage(message); });
    DeploymentServices services;
    RequestSystem requests(settings, services);
    // Audio download is passed as a limit: 0 when it is off, otherwise the download time index
    // plus one, so index 0 becomes 1.
    const uint32_t audioLimit = settings.GetDownloadAudio() != 0 ? settings.GetDownloadTimeIndex() + 1 : 0;
    if (!requests.Start(GetContentPath(settings), audioLimit, settings.GetDownloadImages() != 0, window)) {
        context.err << "quillan-cli: " << ToUtf8(GetLocaleText(5, kGeneralDisplay, kLocaleMessages)) << '\n';
        return kExitFailure;
    }
    RequestSystemWorkers workers(requests, nullptr);
    FeedController feedController(store, settings, workers, window, report);
    feedController.SetWeatherLinkTest(
        [&services](std::u16string_view link) { return services.IsWeatherUrl(link); });
    controller = &feedController;

    const InterruptFlag interrupt;
    // queued is the count RefreshAll or RefreshChannels returns, and it is the target for the
    // report's ended count.
    const size_t queued =
        named->empty() ? feedController.RefreshAll() : feedController.RefreshChannels(*named);
    // Every job ends with one status message; the controller also sees the workers fall idle. An
    // interrupt stops the workers early: what arrived until then is kept and saved.
    while (!window.PumpUntil(
        [&] {
            // With nothing queued the condition holds at once; kInterruptCheckInterval bounds each
            // wait so the interrupt flag keeps being checked.
            return report.GetEndedCount() >= queued || !feedController.IsRefreshing() || interrupt.IsRaised();
        },
        kInterruptCheckInterval)) {
    }
    // The window is pumped while the workers stop so that late messages are handled, and only then
    // is the progress line ended.
    requests.Stop([&window] { window.Pump(); });
    report.Finish();

    // Saving comes before the interrupt check so stories fetched before an interrupt are kept.
    if (!store.SaveToFile(GetChannelStorePath())) {
        context.err << "quillan-cli: cannot save the channel tree to " << GetChannelStorePath()
                    << "; the previous file is unchanged\n";
        return kExitFailure;
    }
    if (interrupt.IsRaised()) {
        context.err << "quillan-cli: refresh interrupted; what arrived was saved\n";
        return kExitInterrupted;
    }
    for (RssChannelObject* channel : report.GetFailed()) {
        context.err << "quillan-cli: failed to refresh " << DescribeChannel(*channel) << " from "
                    << ToUtf8(channel->GetLink()) << '\n';
    }
    context.out << "Refreshed " << queued << (queued == 1 ? " channel: " : " channels: ")
                << report.GetFetchedCount() << " fetched, " << report.GetFailed().size() << " failed; "
                << store.GetRoot()->GetObject().GetUnreadTotal() << " unread stories.\n";
    // Any failed channel makes the exit status kExitFailure, even though everything fetched was
    // saved.
    return report.GetFailed().empty() ? kExitOk : kExitFailure;
}

} // namespace quillan::cli
