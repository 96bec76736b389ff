/*
 * Builds the paths of the program's files and of each channel's content, and hands out channel
 * numbers. Channel directories are zero-padded five-digit numbers below the content path, and the
 * per-channel helpers refuse a channel whose id is 0. AllocateChannelDirectory keeps the last
 * number in Settings and holds both a mutex and a lock file, so allocations run one at a time.
 * GetContentLocations reads a mounts file to offer removable volumes besides the home.
 */
#include "config/Paths.h"

#include "config/Settings.h"
#include "model/RssChannelObject.h"
#include "platform/DataDirectory.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/Utf.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

namespace quillan {

namespace {

std::mutex g_allocationLock;

std::string ChannelDirectoryName(unsigned number) {
    char name[16];
    std::snprintf(name, sizeof name, "%05u", number);
    return name;
}

bool ChannelPath(const std::string& contentPath, const RssChannelObject& channel, const char* suffix,
                 std::string& path) {
    // Id 0 marks a channel without a directory; DeleteChannelDirectory sets it.
    if (channel.GetId() == 0) {
        return false;
    }
    path = contentPath + ChannelDirectoryName(channel.GetId()) + suffix;
    return true;
}

// /proc/mounts writes blanks in mount points as octal escapes ("\040").
std::string UnescapeMountPoint(const std::string& text) {
    std::string result;
    for (size_t index = 0; index < text.size(); ++index) {
        // Only a backslash followed by three octal digits is decoded, so "My\040Disk" becomes "My
        // Disk"; any other backslash is copied as it is.
        if (text[index] == '\\' && index + 3 < text.size()) {
            const std::string digits = text.substr(index + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                result += static_cast<char>(std::stoi(digits, nullptr, 8));
                index += 3;
                continue;
            }
        }
        result += text[index];
    }
    return result;
}

} // namespace

std::string GetProgramDirectory() {
    return GetHomeDirectory();
}

std::string GetChannelStorePath() {
    return GetProgramDirectory() + "MyChannels.xml";
}

std::string GetDataFilePath(const std::string& name) {
    const std::string inHome = GetProgramDirectory() + name;
    // The home's copy wins whenever it exists, so a file placed in the home overrides the shipped
    // one.
    return PathExists(inHome) ? inHome : GetDataDirectory() + name;
}

std::string GetDefaultListPath() {
    return GetDataFilePath("DefaultChannels.opml");
}

std::string GetLocalePath() {
    return GetDataFilePath("Locale.xml");
}

std::string GetContentPath(const Settings& settings) {
    std::string path = ToUtf8(settings.GetContentPathValue());
    if (path.empty()) {
        return GetProgramDirectory() + "Content/";
    }
    // Callers append channel directory names directly, so the path needs the trailing slash.
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

void SetContentPath(Settings& settings, const std::string& path) {
    settings.SetContentPathValue(ToUtf16(path));
}

std::string GetChannelDirectory(const std::string& contentPath, unsigned number) {
    return contentPath + ChannelDirectoryName(number) + "/";
}

bool GetChannelDirectory(const std::string& contentPath, const RssChannelObject& channel, std::string& path) {
    return ChannelPath(contentPath, channel, "/", path);
}

bool GetChannelFeedPath(const std::string& contentPath, const RssChannelObject& channel, std::string& path) {
    return ChannelPath(contentPath, channel, "/feed.xml", path);
}

bool GetChannelIconPath(const std::string& contentPath, const RssChannelObject& channel, std::string& path) {
    return ChannelPath(contentPath, channel, "/fav.ico", path);
}

bool GetChannelMediaPath(const std::string& contentPath, const RssChannelObject& channel, std::string& path) {
    return ChannelPath(contentPath, channel, "/Media/", path);
}

bool AllocateChannelDirectory(Settings& settings, const std::string& contentPath, unsigned& number) {
    std::lock_guard threads(g_allocationLock);
    if (!CreatePath(contentPath)) {
        return false;
    }
    // Another Quillan process (the GUI beside a CLI command) allocates from the same index.
    FileLock processes(contentPath + ".allocation.lock", FileLock::Wait::Block);
    unsigned last = settings.GetChannelIndex();
    // A stored index at or past the maximum, including the 16385 written after a fruitless scan,
    // restarts the search at 1.
    if (last >= kMaxChannelNumber) {
        last = 0;
    }
    unsigned candidate = last + 1;
    bool found = false;
    // The scan only goes upward to 16384, so numbers at or below the last one are not revisited in
    // this call. A number whose path already exists, or whose directory cannot be made, is
    // skipped.
    for (; candidate <= kMaxChannelNumber; ++candidate) {
        const std::string directory = contentPath + ChannelDirectoryName(candidate) + "/";
        if (!PathExists(directory.substr(0, directory.size() - 1)) && CreatePath(directory)) {
            found = true;
            break;
        }
    }
    // The index is written even on failure, so the next call starts over from 1.
    settings.SetChannelIndex(found ? candidate : kMaxChannelNumber + 1);
    if (found) {
        number = candidate;
    }
    return found;
}

bool DeleteChannelDirectory(const std::string& contentPath, RssChannelObject& channel) {
    std::string directory;
    if (!GetChannelDirectory(contentPath, channel, directory)) {
        return false;
    }
    // The id is cleared before the tree is removed, so the channel loses its number even when the
    // deletion fails.
    channel.SetId(0);
    return DeleteTree(directory);
}

std::vector<ContentLocation> GetContentLocations(const std::string& mountsFile) {
    // The home entry always comes first, with an empty label; a missing mounts file leaves it as
    // the only entry.
    std::vector<ContentLocation> locations{{"", GetProgramDirectory() + "Content/"}};
    std::ifstream mounts(mountsFile);
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device;
        std::string mountPoint;
        fields >> device >> mountPoint;
        mountPoint = UnescapeMountPoint(mountPoint);
        if (!mountPoint.starts_with("/media/") && !mountPoint.starts_with("/run/media/")) {
            continue;
        }
        // For "/run/media/user/USB" the label is "USB"; a mount point ending in '/' gives an empty
        // label and is skipped.
        const std::string label = mountPoint.substr(mountPoint.find_last_of('/') + 1);
        if (!label.empty()) {
            locations.push_back({label, mountPoint + "/Quillan/Content/"});
        }
    }
    return locations;
}

} // namespace quillan
