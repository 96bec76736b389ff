/*
 * Holds the per-installation service settings, read from key = value text. LoadInstalled reads the
 * file of the data directory, then the one in the home, so a key in the home's file overrides the
 * installed one. Current loads them once per process behind a mutex and hands out copies;
 * SetCurrent replaces the cached value. A feature counts as enabled when its host or base address
 * is non-empty.
 */
#include "config/DeploymentSettings.h"

#include "config/StringTable.h"
#include "platform/DataDirectory.h"
#include "platform/Files.h"

#include <mutex>
#include <optional>

namespace quillan {

namespace {

// Whitespace-only text becomes empty.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Hosts are written without scheme or path; a value given as an address keeps only its host part.
std::string NormalizeHost(std::string host) {
    if (const auto scheme = host.find("://"); scheme != std::string::npos) {
        host.erase(0, scheme + 3);
    }
    if (const auto slash = host.find('/'); slash != std::string::npos) {
        host.erase(slash);
    }
    return host;
}

std::string NormalizeBaseAddress(std::string address) {
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    if (!address.empty() && address.find("://") == std::string::npos) {
        address.insert(0, "http://");
    }
    return address;
}

std::mutex g_currentLock;
std::optional<DeploymentSettings> g_current;

} // namespace

// Blank lines and lines starting with '#' are skipped, and a last line without '\n' is still read.
// A line without '=' or with an unknown key makes the result false, but the remaining lines are
// still applied.
bool DeploymentSettings::Read(std::string_view text) {
    bool allKnown = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos ||
            !Apply(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)))) {
            allKnown = false;
        }
    }
    return allKnown;
}

bool DeploymentSettings::ReadFile(const std::string& path) {
    // A missing file counts as success.
    if (!PathExists(path)) {
        return true;
    }
    const auto text = ReadWholeFile(path);
    // A file that exists but cannot be read gives false.
    return text && Read(*text);
}

// Returns false for an unknown key and changes nothing. Known keys go through the setters, which
// normalise hosts and addresses.
bool DeploymentSettings::Apply(std::string_view key, std::string_view value) {
    std::string text(value);
    if (key == "weather.host") {
        SetWeatherHost(std::move(text));
    } else if (key == "weather.partner_id") {
        SetWeatherPartnerId(std::move(text));
    } else if (key == "postrank.host") {
        SetPostRankHost(std::move(text));
    } else if (key == "postrank.application_key") {
        SetPostRankApplicationKey(std::move(text));
    } else if (key == "feed_search.base_address") {
        SetFeedSearchBaseAddress(std::move(text));
    } else if (key == "bookmark.host") {
        SetBookmarkHost(std::move(text));
    } else if (key == "maker.host") {
        SetMakerHost(std::move(text));
    } else {
        return false;
    }
    return true;
}

DeploymentSettings DeploymentSettings::LoadInstalled() {
    DeploymentSettings settings;
    // Results are ignored, so a faulty file still yields whatever lines it could apply.
    settings.ReadFile(GetDataDirectory() + kFileName);
    // With no home directory only the installed file is read.
    if (const std::string home = GetHomeDirectory(); !home.empty()) {
        settings.ReadFile(home + kFileName);
    }
    return settings;
}

DeploymentSettings DeploymentSettings::Current() {
    std::lock_guard lock(g_currentLock);
    // The first call loads; later calls copy the cached value until SetCurrent replaces it.
    if (!g_current) {
        g_current = LoadInstalled();
    }
    return *g_current;
}

void DeploymentSettings::SetCurrent(DeploymentSettings settings) {
    std::lock_guard lock(g_currentLock);
    g_current = std::move(settings);
}

bool DeploymentSettings::IsEnabled(DeploymentFeature feature) const {
    switch (feature) {
    case DeploymentFeature::kWeather:
        // Only the hosts and the base address decide this; the partner id and application key do
        // not.
        return !weatherHost_.empty();
    case DeploymentFeature::kPostRank:
        return !postRankHost_.empty();
    case DeploymentFeature::kFeedSearch:
        return !feedSearchBaseAddress_.empty();
    case DeploymentFeature::kBookmarks:
        return !bookmarkHost_.empty();
    case DeploymentFeature::kUpdateCheck:
        return !makerHost_.empty();
    }
    // Reached only for a value outside the listed features.
    return false;
}

unsigned DeploymentSettings::GetDisabledMessageNumber(DeploymentFeature feature) {
    switch (feature) {
    case DeploymentFeature::kWeather:
        return kTextWeatherNotSetUp;
    case DeploymentFeature::kPostRank:
        return kTextPostRankNotSetUp;
    case DeploymentFeature::kFeedSearch:
        return kTextFeedSearchNotSetUp;
    case DeploymentFeature::kBookmarks:
        return kTextBookmarksNotSetUp;
    case DeploymentFeature::kUpdateCheck:
        return kTextUpdateCheckNotSetUp;
    }
    return 0;
}

std::string DeploymentSettings::GetWeatherBaseUrl() const {
    return weatherHost_.empty() ? std::string() : "http://" + weatherHost_;
}

void DeploymentSettings::SetWeatherHost(std::string host) {
    weatherHost_ = NormalizeHost(std::move(host));
}

void DeploymentSettings::SetPostRankHost(std::string host) {
    postRankHost_ = NormalizeHost(std::move(host));
}

void DeploymentSettings::SetFeedSearchBaseAddress(std::string address) {
    feedSearchBaseAddress_ = NormalizeBaseAddress(std::move(address));
}

void DeploymentSettings::SetBookmarkHost(std::string host) {
    bookmarkHost_ = NormalizeHost(std::move(host));
}

void DeploymentSettings::SetMakerHost(std::string host) {
    makerHost_ = NormalizeHost(std::move(host));
}

} // namespace quillan
