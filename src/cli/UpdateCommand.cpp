/*
 * Runs the update command. It reads the version-file address from the deployment settings and runs
 * one pass of UpdateThread in RunCheck, then reports by the pass outcome. In RunCheck a
 * MessageLoop on this thread answers the thread's offer message: it stores the offered version and
 * decides whether to accept. The thread's completion callback stores the result under a mutex and
 * wakes the loop, which pumps until that result is present.
 */
#include "cli/UpdateCommand.h"

#include "config/DeploymentSettings.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "config/SystemInfo.h"
#include "platform/MessageLoop.h"
#include "platform/Utf.h"
#include "services/UpdateCheck.h"
#include "services/UpdateCheckMessages.h"
#include "services/UpdateThread.h"

#include <mutex>
#include <optional>
#include <ostream>

namespace quillan::cli {

namespace {

// The text quoted for a POSIX shell, so that the printed command can be pasted as it is.
std::string QuoteForShell(const std::string& text) {
    // Each ' becomes '\'' inside single quotes, so it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char character : text) {
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

void PrintOffer(CliContext& context, const std::u16string& offered, const std::u16string& running) {
    context.out << "offered: " << ToUtf8(offered) << '\n' << "running: " << ToUtf8(running) << '\n';
    // "newer" compares only the major and minor numbers that ReadMajorMinor reads.
    context.out << "newer: " << (ReadMajorMinor(offered) > ReadMajorMinor(running) ? "yes" : "no") << '\n';
}

void PrintPackage(CliContext& context, const std::string& path) {
    context.out << "package: " << path << '\n' << "install: xdg-open " << QuoteForShell(path) << '\n';
}

// Runs one check on the update thread while this thread serves its messages as the window does:
// the offered version is stored as CurrentVersion, and the offer is accepted when downloading was
// asked for and the version differs from the running one.
UpdatePassResult RunCheck(CliContext& context, const std::u16string& versionFileUrl, bool download) {
    Settings settings(context.home);
    const std::u16string running = GetProgramVersion();
    MessageLoop window([&](const Message& message) -> intptr_t {
        if (message.number == UpdateMessage::kUpdateOffer) {
            auto* offer = reinterpret_cast<UpdateOffer*>(message.wParam);
            settings.SetCurrentVersion(offer->version);
            // Any differing version is accepted, an older one too, but only when downloading.
            offer->accept = download && offer->version != running;
        }
        return 0;
    });

    std::mutex lock;
    std::optional<UpdatePassResult> result;
    // The callback runs on the update thread, so the result is set under the lock and the loop is
    // woken to see it.
    UpdateThread thread({}, [&](const UpdatePassResult& passResult) {
        {
            std::lock_guard guard(lock);
            result = passResult;
        }
        window.Wake();
    });
    auto ended = [&] {
        std::lock_guard guard(lock);
        return result.has_value();
    };
    // If the thread cannot be started or woken, no pumping happens and the result stays empty.
    if (thread.Start(window, GetProgramDirectory(), versionFileUrl) && thread.Wake()) {
        // Each pump gives up after an hour and the loop pumps again until the result is in.
        while (!window.PumpUntil(ended, std::chrono::hours(1))) {
        }
    }
    // The window is pumped while waiting for the thread to stop, so messages it sends meanwhile
    // are served.
    thread.Stop([&window] { window.Pump(); });
    window.Pump();
    std::lock_guard guard(lock);
    // A default-constructed result stands for a pass that never reported.
    return result.value_or(UpdatePassResult{});
}

} // namespace

int RunUpdateCommand(CliContext& context, std::span<const std::string> arguments) {
    bool download = true;
    for (const std::string& argument : arguments) {
        // Only --check is allowed, and repeating it changes nothing.
        if (argument != "--check") {
            context.err << "quillan-cli: usage: update [--check]\n";
            return kExitUsage;
        }
        download = false;
    }
    const std::u16string versionFileUrl = GetVersionFileUrl(DeploymentSettings::Current());
    if (versionFileUrl.empty()) {
        context.err << "quillan-cli: the update check is not set up for this installation (maker.host in "
                       "deployment.conf)\n";
        return kExitFailure;
    }

    const UpdatePassResult result = RunCheck(context, versionFileUrl, download);
    const std::u16string running = GetProgramVersion();
    const std::string packagePath = GetUpdatePackagePath(GetProgramDirectory());
    switch (result.outcome) {
    case UpdatePassOutcome::kPackageWaiting:
        context.out << "An update package downloaded earlier is waiting to be installed; Quillan opens it at "
                       "its next start.\n";
        PrintPackage(context, packagePath);
        return kExitOk;
    case UpdatePassOutcome::kDeclined:
        PrintOffer(context, result.version, running);
        // With --check a declined offer says nothing about being up to date, since it was declined
        // only because nothing was to be downloaded.
        if (download) {
            context.out << "Quillan is up to date.\n";
        }
        return kExitOk;
    case UpdatePassOutcome::kDownloaded:
        PrintOffer(context, result.version, running);
        PrintPackage(context, packagePath);
        return kExitOk;
    case UpdatePassOutcome::kDownloadFailed:
        PrintOffer(context, result.version, running);
        context.err << "quillan-cli: the update package could not be downloaded from "
                    << ToUtf8(result.location) << '\n';
        return kExitFailure;
    // Both outcomes fall through to the no-offer message and exit with kExitFailure.
    case UpdatePassOutcome::kNoOffer:
    case UpdatePassOutcome::kStopped:
        break;
    }
    context.err << "quillan-cli: no update offer could be read from " << ToUtf8(versionFileUrl) << '\n';
    return kExitFailure;
}

} // namespace quillan::cli
