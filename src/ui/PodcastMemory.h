#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quillan {

// What the player remembers between runs, in a small UTF-8 file in the home: where each podcast
// (by its address) was left, to resume there, and the speed chosen for each podcast feed. Every
// change is written at once, atomically; a missing or unreadable file remembers nothing.
class PodcastMemory {
public:
    // The most positions kept; the longest unplayed are forgotten first.
    static constexpr size_t kMaxPositions = 500;
    static constexpr double kMinRate = 0.75;
    static constexpr double kMaxRate = 2.0;

    // An empty path keeps everything in memory only.
    explicit PodcastMemory(std::string path);

    // Seconds into the podcast, 0 when none is remembered.
    double GetPosition(const std::u16string& url) const;
    // Remembers the position (0 or less forgets it) and makes the podcast the most recent.
    void SetPosition(const std::u16string& url, double seconds);
    void Forget(const std::u16string& url);
    // The feed's speed, 1.0 when none is remembered; speeds are held to 0.75 .. 2.
    double GetRate(const std::u16string& feed) const;
    void SetRate(const std::u16string& feed, double rate);

    const std::string& GetPath() const { return path_; }

private:
    void Load();
    bool Save() const;

    std::string path_;
    // Oldest first.
    std::vector<std::pair<std::u16string, double>> positions_;
    std::vector<std::pair<std::u16string, double>> rates_;
};

} // namespace quillan
