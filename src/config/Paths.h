#pragma once

#include <string>
#include <vector>

namespace quillan {

class RssChannelObject;
class Settings;

// The program's own files: all in the home, except that the locale file and the default channel
// list fall back to the installed data directory when the home has no copy.
std::string GetProgramDirectory();
std::string GetChannelStorePath();
std::string GetDefaultListPath();
std::string GetLocalePath();
// The path of a shipped data file: the home's copy when present, else the installed one.
std::string GetDataFilePath(const std::string& name);

// The stored content path, or the home's Content/ when none is stored; always ends with '/'.
std::string GetContentPath(const Settings& settings);
void SetContentPath(Settings& settings, const std::string& path);

// The directory of the channel with that number below the content path, ending with '/'.
std::string GetChannelDirectory(const std::string& contentPath, unsigned number);
// Per-channel paths below the content path; false for a channel without a number.
bool GetChannelDirectory(const std::string& contentPath, const RssChannelObject& channel, std::string& path);
bool GetChannelFeedPath(const std::string& contentPath, const RssChannelObject& channel, std::string& path);
bool GetChannelIconPath(const std::string& contentPath, const RssChannelObject& channel, std::string& path);
bool GetChannelMediaPath(const std::string& contentPath, const RssChannelObject& channel, std::string& path);

// The highest channel number.
inline constexpr unsigned kMaxChannelNumber = 16384;

// Hands out a new channel number with its directory made: the first free number after the last one
// handed out, wrapping to 1 after 16384. One caller at a time, across threads and processes.
bool AllocateChannelDirectory(Settings& settings, const std::string& contentPath, unsigned& number);

// Removes the channel's directory with everything in it and forgets its number.
bool DeleteChannelDirectory(const std::string& contentPath, RssChannelObject& channel);

// A place the content can be kept: the home first, then each mounted removable volume.
struct ContentLocation {
    std::string label; // empty for the home, which the caller labels with its own text
    std::string path;
};

// `mountsFile` lists the mounted file systems in /proc/mounts form; removable volumes are those the
// desktop mounts below /media/ or /run/media/.
std::vector<ContentLocation> GetContentLocations(const std::string& mountsFile = "/proc/mounts");

} // namespace quillan
