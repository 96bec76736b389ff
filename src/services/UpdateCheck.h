#pragma once

#include <functional>
#include <string>

namespace quillan {

class DeploymentSettings;
class Settings;

// The update package's file name; it lies directly in the program directory.
inline constexpr const char* kUpdatePackageName = "QuillanUpdate.CAB";
// Where the maker's web site keeps the version file.
inline constexpr const char* kVersionFilePath = "/products/smartphone/quillan/version.xml";

// What CheckVersionAtStartup answers.
inline constexpr int kStartNormally = 1;
inline constexpr int kUpdateInstalling = -1; // the package was opened; the program ends at once

// Opens the update package with the desktop's program for it; false when nothing could be started.
using PackageOpener = std::function<bool(const std::string& path)>;

// Everything the start-up bookkeeping looks at besides the settings. ForThisProgram fills it for the
// running program; tests give their own paths, day and opener.
struct VersionCheckSetup {
    std::u16string productVersion;
    std::string programDirectory; // ends with '/'
    std::string channelStorePath;
    std::string contentPath; // ends with '/'
    int dayOfMonth = 1;      // 1 to 31, in local time
    PackageOpener openPackage;

    // The running program's version, home, channel store and content path, today's date, and the
    // opener that hands files to xdg-open.
    static VersionCheckSetup ForThisProgram(const Settings& settings);
};

// The version bookkeeping of each start, before the channel tree is loaded:
// - records the running version as LastRunVersion; on the first run after an installation (none
//   was recorded) it empties the content directory and moves the channel store file aside as
//   "MyChannels.xml.old" (replacing an older one), so the default channel list is imported;
// - when a newer version was announced (CurrentVersion) and its package lies in the program
//   directory, opens the package to install it and answers kUpdateInstalling;
// - otherwise removes a package that is no longer needed, arms the update check when it is due
//   (no announced version, the running one newer than the announced one, the announced one not
//   downloaded yet, or every fifth day of the month), and answers kStartNormally.
int CheckVersionAtStartup(Settings& settings, const VersionCheckSetup& setup);

// The process-wide flag that the update check is due: set by CheckVersionAtStartup, taken by the
// window when it wakes the update thread after a refresh.
bool IsUpdateCheckArmed();
void SetUpdateCheckArmed(bool armed);
// Clears the flag and answers what it was.
bool TakeUpdateCheckArmed();

// The path of the update package in the program directory.
std::string GetUpdatePackagePath(const std::string& programDirectory);
// "http://<maker host>/products/smartphone/quillan/version.xml"; empty when no maker host is set up,
// which turns the update check off.
std::u16string GetVersionFileUrl(const DeploymentSettings& deployment);

// The major and minor numbers of a version text of the form major.minor.0.1; a part that is not a
// number reads as 0.
struct MajorMinor {
    unsigned majorNumber = 0;
    unsigned minorNumber = 0;
    auto operator<=>(const MajorMinor&) const = default;
};
MajorMinor ReadMajorMinor(std::u16string_view version);

} // namespace quillan
