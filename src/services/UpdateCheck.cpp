/*
 * Runs the version bookkeeping at program start and keeps the process-wide flag that an update
 * check is due. CheckVersionAtStartup disarms the flag, records the running version and cleans up
 * after a fresh installation. It then compares the running version with the announced one by major
 * and minor number, and either arms the check, opens a waiting package, or discards it. The flag
 * is atomic, so several threads set and take it without a lock.
 */
#include "services/UpdateCheck.h"

#include "config/DeploymentSettings.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "config/SystemInfo.h"
#include "platform/Files.h"
#include "platform/Utf.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <limits>

namespace quillan {

namespace {

std::atomic<bool> g_updateCheckArmed{false};

int TodayInLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

// Reads the digits at the position as a number (saturating), and moves past them.
unsigned ReadNumber(std::u16string_view text, size_t& position) {
    unsigned number = 0;
    while (position < text.size() && text[position] >= u'0' && text[position] <= u'9') {
        const unsigned digit = static_cast<unsigned>(text[position] - u'0');
        // Saturates: a digit run too long for unsigned yields the largest unsigned instead of
        // wrapping.
        number = number > (std::numeric_limits<unsigned>::max() - digit) / 10
                     ? std::numeric_limits<unsigned>::max()
                     : number * 10 + digit;
        ++position;
    }
    return number;
}

// The content directory of an earlier installation is emptied, but never when it holds the program
// directory itself (a content path set to the home or above it).
void ClearContentDirectory(const VersionCheckSetup& setup) {
    // An empty path or "/" is never cleared, and neither is "/opt/" when the program lives in
    // "/opt/quillan/".
    if (setup.contentPath.size() < 2 || setup.programDirectory.starts_with(setup.contentPath)) {
        return;
    }
    if (IsDirectory(setup.contentPath)) {
        DeleteTree(setup.contentPath);
    }
    CreatePath(setup.contentPath);
}

// The channel store of an earlier installation is kept beside the new one's place, replacing an
// older copy kept the same way.
void MoveChannelStoreAside(const VersionCheckSetup& setup) {
    if (PathExists(setup.channelStorePath)) {
        std::rename(setup.channelStorePath.c_str(), (setup.channelStorePath + ".old").c_str());
    }
}

int ArmAndStart() {
    SetUpdateCheckArmed(true);
    return kStartNormally;
}

} // namespace

VersionCheckSetup VersionCheckSetup::ForThisProgram(const Settings& settings) {
    VersionCheckSetup setup;
    setup.productVersion = GetProgramVersion();
    setup.programDirectory = GetProgramDirectory();
    setup.channelStorePath = GetChannelStorePath();
    setup.contentPath = GetContentPath(settings);
    setup.dayOfMonth = TodayInLocalTime();
    setup.openPackage = OpenFile;
    return setup;
}

int CheckVersionAtStartup(Settings& settings, const VersionCheckSetup& setup) {
    // Disarmed first, so a path below that does not arm leaves the flag false even if an earlier
    // call set it.
    SetUpdateCheckArmed(false);
    const std::u16string lastRunVersion = settings.GetLastRunVersion();
    settings.SetLastRunVersion(setup.productVersion);
    if (lastRunVersion.empty()) {
        ClearContentDirectory(setup);
        MoveChannelStoreAside(setup);
    }

    const std::optional<std::u16string> currentVersion =
        settings.ReadStoredString(Settings::Describe(SettingId::CurrentVersion));
    if (!currentVersion || currentVersion->empty()) {
        return ArmAndStart();
    }
    const bool announcedDiffers = *currentVersion != setup.productVersion;
    if (announcedDiffers && ReadMajorMinor(setup.productVersion) > ReadMajorMinor(*currentVersion)) {
        return ArmAndStart();
    }

    const std::string packagePath = GetUpdatePackagePath(setup.programDirectory);
    if (announcedDiffers) {
        if (!PathExists(packagePath)) {
            return ArmAndStart();
        }
        // Were the package not opened, ending here would end every start the same way.
        if (setup.openPackage && setup.openPackage(packagePath)) {
            return kUpdateInstalling;
        }
        // Opening failed: the program starts without arming the check.
        return kStartNormally;
    }

    // The versions match, so a leftover package is removed; the result is ignored, so a missing
    // file changes nothing.
    std::remove(packagePath.c_str());
    // Days 5, 10, 15, 20, 25 and 30 arm the check.
    if (setup.dayOfMonth % 5 == 0) {
        SetUpdateCheckArmed(true);
    }
    return kStartNormally;
}

bool IsUpdateCheckArmed() {
    return g_updateCheckArmed.load();
}

void SetUpdateCheckArmed(bool armed) {
    g_updateCheckArmed.store(armed);
}

bool TakeUpdateCheckArmed() {
    // exchange reads and clears in one step, so when two threads take the flag at once only one
    // sees true.
    return g_updateCheckArmed.exchange(false);
}

std::string GetUpdatePackagePath(const std::string& programDirectory) {
    // Plain concatenation, so programDirectory must end with '/'.
    return programDirectory + kUpdatePackageName;
}

std::u16string GetVersionFileUrl(const DeploymentSettings& deployment) {
    if (!deployment.IsEnabled(DeploymentFeature::kUpdateCheck)) {
        return {};
    }
    return ToUtf16("http://" + deployment.GetMakerHost() + kVersionFilePath);
}

MajorMinor ReadMajorMinor(std::u16string_view version) {
    MajorMinor numbers;
    size_t position = 0;
    numbers.majorNumber = ReadNumber(version, position);
    if (position < version.size() && version[position] == u'.') {
        ++position;
        numbers.minorNumber = ReadNumber(version, position);
    }
    return numbers;
}

} // namespace quillan
