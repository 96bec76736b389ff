/*
 * Keeps podcast positions by address and speeds by feed in two vectors. They are loaded once from
 * a tab-separated text file, and the whole file is rewritten after each change. Positions are kept
 * oldest first: SetPosition moves an address to the end and drops entries from the front past
 * kMaxPositions, so the entries untouched longest go first. A speed of 1.0 is not stored, and
 * every speed is clamped to kMinRate .. kMaxRate on the way in.
 */
#include "ui/PodcastMemory.h"

#include "platform/Files.h"
#include "platform/Utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace quillan {

namespace {

// One line a record: its kind, its number and its key, separated by tabs; a key never holds a tab
// or a line end (addresses with them are not remembered).
constexpr std::string_view kPositionKind = "position";
constexpr std::string_view kRateKind = "rate";

using Records = std::vector<std::pair<std::u16string, double>>;

// A linear search by key; a key appears at most once in a vector, because the setters erase the
// old entry and Load skips repeats.
Records::iterator Find(Records& records, const std::u16string& key) {
    return std::find_if(records.begin(), records.end(),
                        [&key](const auto& record) { return record.first == key; });
}

Records::const_iterator Find(const Records& records, const std::u16string& key) {
    return std::find_if(records.begin(), records.end(),
                        [&key](const auto& record) { return record.first == key; });
}

bool IsStorableKey(const std::u16string& key) {
    return !key.empty() && key.find_first_of(u"\t\r\n") == std::u16string::npos;
}

double ClampRate(double rate) {
    return std::clamp(rate, PodcastMemory::kMinRate, PodcastMemory::kMaxRate);
}

void AppendRecord(std::string& text, std::string_view kind, double value, const std::u16string& key) {
    char number[32];
    // to_chars without a format writes the shortest text that from_chars reads back to the same
    // double, so 1.25 is written as "1.25".
    const auto written = std::to_chars(number, number + sizeof number, value);
    text.append(kind)
        .append("\t")
        .append(number, written.ptr)
        .append("\t")
        .append(ToUtf8(key))
        .append("\r\n");
}

} // namespace

PodcastMemory::PodcastMemory(std::string path) : path_(std::move(path)) {
    Load();
}

double PodcastMemory::GetPosition(const std::u16string& url) const {
    const auto found = Find(positions_, url);
    return found == positions_.end() ? 0 : found->second;
}

void PodcastMemory::SetPosition(const std::u16string& url, double seconds) {
    if (!IsStorableKey(url)) {
        return;
    }
    // The negated test also catches NaN, which fails every comparison; a zero, negative, NaN or
    // infinite position forgets the address.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Forget(url);
        return;
    }
    const auto found = Find(positions_, url);
    if (found != positions_.end()) {
        // Erasing and then appending makes this address the most recent.
        positions_.erase(found);
    }
    positions_.emplace_back(url, seconds);
    // The entries past the limit go from the front: adding the 501st address drops the single
    // oldest.
    if (positions_.size() > kMaxPositions) {
        positions_.erase(positions_.begin(),
                         positions_.begin() + std::ptrdiff_t(positions_.size() - kMaxPositions));
    }
    Save();
}

void PodcastMemory::Forget(const std::u16string& url) {
    const auto found = Find(positions_, url);
    if (found != positions_.end()) {
        positions_.erase(found);
        Save();
    }
}

double PodcastMemory::GetRate(const std::u16string& feed) const {
    const auto found = Find(rates_, feed);
    return found == rates_.end() ? 1.0 : found->second;
}

void PodcastMemory::SetRate(const std::u16string& feed, double rate) {
    if (!IsStorableKey(feed) || !std::isfinite(rate)) {
        return;
    }
    rate = ClampRate(rate);
    const auto found = Find(rates_, feed);
    if (found != rates_.end()) {
        // An unchanged speed skips the file write.
        if (found->second == rate) {
            return;
        }
        rates_.erase(found);
    }
    // 1.0 is what GetRate returns by default, so it is removed rather than stored.
    if (rate != 1.0) {
        rates_.emplace_back(feed, rate);
    }
    Save();
}

void PodcastMemory::Load() {
    if (path_.empty()) {
        return;
    }
    const std::optional<std::string> text = ReadWholeFile(path_);
    if (!text) {
        return;
    }
    std::string_view rest = *text;
    while (!rest.empty()) {
        // Lines end with "\n" or "\r\n"; the last line may have no end.
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const size_t firstTab = line.find('\t');
        const size_t secondTab =
            firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        // Lines without two tabs are skipped; the key is everything after the second tab, so a key
        // holding a further tab fails IsStorableKey below.
        if (secondTab == std::string_view::npos) {
            continue;
        }
        const std::string_view kind = line.substr(0, firstTab);
        const std::string_view number = line.substr(firstTab + 1, secondTab - firstTab - 1);
        const std::u16string key = ToUtf16(line.substr(secondTab + 1));
        double value = 0;
        const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
        // The whole number field must parse to a finite value; anything else drops the line.
        if (read.ec != std::errc() || read.ptr != number.data() + number.size() || !std::isfinite(value) ||
            !IsStorableKey(key)) {
            continue;
        }
        // The first line for a key wins; unknown kinds and positions of 0 or less are ignored.
        if (kind == kPositionKind && value > 0 && Find(positions_, key) == positions_.end()) {
            positions_.emplace_back(key, value);
        } else if (kind == kRateKind && Find(rates_, key) == rates_.end()) {
            rates_.emplace_back(key, ClampRate(value));
        }
    }
    // A file over the limit keeps its last entries, which are the most recent.
    if (positions_.size() > kMaxPositions) {
        positions_.erase(positions_.begin(),
                         positions_.begin() + std::ptrdiff_t(positions_.size() - kMaxPositions));
    }
}

// Speeds are written first, then positions oldest first, so Load rebuilds the same order; returns
// false only when WriteFileAtomically reports a failure.
bool PodcastMemory::Save() const {
    if (path_.empty()) {
        return true;
    }
    std::string text;
    for (const auto& [feed, rate] : rates_) {
        AppendRecord(text, kRateKind, rate, feed);
    }
    for (const auto& [url, seconds] : positions_) {
        AppendRecord(text, kPositionKind, seconds, url);
    }
    return WriteFileAtomically(path_, text);
}

} // namespace quillan
