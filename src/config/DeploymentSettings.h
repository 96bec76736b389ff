#pragma once

#include <string>
#include <string_view>

namespace quillan {

// The features that need a service chosen by whoever deploys Quillan.
enum class DeploymentFeature {
    kWeather,     // forecasts from the weather data service
    kPostRank,    // story filtering by the PostRank service
    kFeedSearch,  // finding new feeds by keyword
    kBookmarks,   // posting a story's link to the bookmarking service
    kUpdateCheck, // the maker's version file and update package; also the web address in texts
};

// The service hosts and keys of this installation, from the deployment file "deployment.conf": the
// copy shipped in the data directory, then the home's copy, whose keys replace the shipped ones.
// The file is read once, at the first use. A feature whose host is empty is off.
class DeploymentSettings {
public:
    static constexpr const char* kFileName = "deployment.conf";
    static constexpr const char* kDefaultWeatherPartnerId = "3f0c9a2e-5d71-4b8e-9c06-e2a4b7d1f853";

    // The built-in defaults: every host empty, so every service feature is off.
    DeploymentSettings() = default;

    // Applies the "key = value" lines of a deployment file over the current values. Blank lines and
    // lines starting with '#' are skipped. Returns false when some line is neither of these nor a
    // known key; the other lines are applied all the same.
    bool Read(std::string_view text);

    // Reads the file when it exists; false when it exists but cannot be read or has a bad line.
    bool ReadFile(const std::string& path);

    // The settings of this installation: defaults, then the data directory's file, then the home's.
    static DeploymentSettings LoadInstalled();

    // The process-wide settings, loaded with LoadInstalled at the first call.
    static DeploymentSettings Current();
    // Replaces the process-wide settings (start-up of a program with its own home; tests).
    static void SetCurrent(DeploymentSettings settings);

    bool IsEnabled(DeploymentFeature feature) const;
    // The number of the locale message that says the feature is not set up in this installation.
    static unsigned GetDisabledMessageNumber(DeploymentFeature feature);

    // "host" or "host:port" of the weather service; GetWeatherBaseUrl gives "http://" and the host.
    const std::string& GetWeatherHost() const { return weatherHost_; }
    std::string GetWeatherBaseUrl() const;
    const std::string& GetWeatherPartnerId() const { return weatherPartnerId_; }

    const std::string& GetPostRankHost() const { return postRankHost_; }
    const std::string& GetPostRankApplicationKey() const { return postRankApplicationKey_; }

    // Scheme and host of the feed search service, for example "http://search.example.com".
    const std::string& GetFeedSearchBaseAddress() const { return feedSearchBaseAddress_; }

    const std::string& GetBookmarkHost() const { return bookmarkHost_; }

    // The maker's web site: the update check's host, and the address shown in the program's texts.
    const std::string& GetMakerHost() const { return makerHost_; }

    void SetWeatherHost(std::string host);
    void SetWeatherPartnerId(std::string partnerId) { weatherPartnerId_ = std::move(partnerId); }
    void SetPostRankHost(std::string host);
    void SetPostRankApplicationKey(std::string key) { postRankApplicationKey_ = std::move(key); }
    void SetFeedSearchBaseAddress(std::string address);
    void SetBookmarkHost(std::string host);
    void SetMakerHost(std::string host);

private:
    bool Apply(std::string_view key, std::string_view value);

    std::string weatherHost_;
    std::string weatherPartnerId_ = kDefaultWeatherPartnerId;
    std::string postRankHost_;
    std::string postRankApplicationKey_;
    std::string feedSearchBaseAddress_;
    std::string bookmarkHost_;
    std::string makerHost_;
};

} // namespace quillan
