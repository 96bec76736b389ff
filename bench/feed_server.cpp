// A feed server on 127.0.0.1 for whole-process refresh benchmarks (bench/refresh_benchmark.sh).
//
//   feed_server [--port N] [--feeds N] [--items K] [--big-feed] [--threads N]
//
// It serves N small RSS 2.0 feeds of K items each at /feed/<i>.xml (i from 0), and with --big-feed
// one feed of 20,000 items at /big.xml. The feeds are generated at start from a fixed seed, so
// every run serves the same bytes. Every feed answer carries an ETag and a Last-Modified; a request
// whose If-None-Match names the tag (or, without one, whose If-Modified-Since is not older than the
// Last-Modified time) gets 304 with no body. /stats tells how many feed answers were full, how many
// 304 and how many requests found nothing. Bodies are sent uncompressed whatever the client
// accepts, so every client downloads the same bytes.
//
// Port 0 (the default) takes a free port. The port is printed on stdout, one line, once the server
// accepts connections; it serves until SIGINT or SIGTERM.
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <httplib.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240611;
constexpr size_t kBigFeedItems = 20000;
// Tue, 11 Jun 2024 10:00:00 GMT: the Last-Modified time of every feed; the stories are older.
constexpr time_t kModifiedTime = 1718100000;
constexpr time_t kStorySpan = 30 * 24 * 3600;
// httplib listens with a backlog of five; a client that opens many connections at once would
// overflow it and wait a second before it tries again.
constexpr int kListenBacklog = 256;

constexpr std::string_view kWords[] = {
    "the",      "of",        "and",        "to",         "in",       "is",      "that",      "for",
    "on",       "with",      "as",         "by",         "at",       "from",    "new",       "city",
    "council",  "report",    "market",     "data",       "open",     "source",  "release",   "update",
    "security", "patch",     "kernel",     "library",    "parser",   "feed",    "reader",    "podcast",
    "episode",  "interview", "weather",    "storm",      "river",    "bridge",  "election",  "budget",
    "school",   "music",     "festival",   "film",       "review",   "science", "climate",   "energy",
    "battery",  "solar",     "network",    "protocol",   "server",   "client",  "cache",     "thread",
    "memory",   "compiler",  "browser",    "privacy",    "policy",   "court",   "ruling",    "health",
    "hospital", "study",     "research",   "university", "football", "match",   "season",    "coach",
    "league",   "museum",    "exhibition", "café",       "Zürich",   "naïve",   "São Paulo", "Kraków"};
constexpr std::string_view kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// SplitMix64: a small generator whose sequence is the same on every platform for a seed.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t value = (state_ += 0x9E3779B97F4A7C15u);
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
        return value ^ (value >> 31);
    }
    // A number from low to high, both included.
    uint64_t Between(uint64_t low, uint64_t high) { return low + Next() % (high - low + 1); }
    std::string_view Word() { return kWords[Next() % std::size(kWords)]; }

private:
    uint64_t state_;
};

// A time as HTTP and RSS 2.0 write it: "Tue, 11 Jun 2024 10:00:00 GMT".
std::string FormatDate(time_t time) {
    tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday].data(),
                  parts.tm_mday, kMonths[parts.tm_mon].data(), parts.tm_year + 1900, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

// An HTTP date in the preferred form; nothing when it is not one.
std::optional<time_t> ParseDate(const std::string& text) {
    tm parts{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    if (end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    return timegm(&parts);
}

std::string EscapeXml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const char character : text) {
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

std::string Words(Random& random, uint64_t low, uint64_t high) {
    std::string text;
    for (uint64_t count = random.Between(low, high); count > 0; --count) {
        if (!text.empty()) {
            text += ' ';
        }
        text += random.Word();
    }
    return text;
}

std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// Two to four paragraphs of HTML, the first with a link: 400 to 1,000 bytes once escaped.
std::string Description(Random& random, const std::string& link) {
    std::string html =
        "<p>" + Capitalized(Words(random, 10, 25)) + ". <a href=\"" + link + "\">Read more</a></p>";
    for (uint64_t paragraph = random.Between(1, 3); paragraph > 0; --paragraph) {
        html += "<p>" + Capitalized(Words(random, 10, 25)) + ".</p>";
    }
    return html;
}

// An RSS 2.0 document: the channel's title, link and description, then the items, each with a
// title, link, guid, pubDate and description. Links name hosts of example.org but no client
// follows them; nothing in a feed points at an image or an enclosure.
std::string MakeFeed(uint64_t seed, const std::string& site, const std::string& title, size_t items) {
    Random random(seed);
    std::string feed;
    feed.reserve(items * 1100 + 1000);
    feed += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n";
    feed += "<title>" + EscapeXml(title) + "</title>\n";
    feed += "<link>https://" + site + "/</link>\n";
    feed += "<description>" + EscapeXml(Capitalized(Words(random, 8, 16))) + "</description>\n";
    feed += "<language>en-us</language>\n";
    feed += "<lastBuildDate>" + FormatDate(kModifiedTime) + "</lastBuildDate>\n";
    for (size_t item = 0; item < items; ++item) {
        const std::string link = "https://" + site + "/" + std::to_string(random.Between(2019, 2024)) + "/" +
                                 std::to_string(random.Between(10000, 99999)) + "/story-" +
                                 std::to_string(item) + ".html";
        const time_t published = kModifiedTime - static_cast<time_t>(random.Between(0, kStorySpan));
        feed += "<item>\n<title>" + EscapeXml(Capitalized(Words(random, 4, 11))) + " #" +
                std::to_string(item) + "</title>\n";
        feed += "<link>" + link + "</link>\n";
        feed += "<guid isPermaLink=\"true\">" + link + "</guid>\n";
        feed += "<pubDate>" + FormatDate(published) + "</pubDate>\n";
        feed += "<description>" + EscapeXml(Description(random, link)) + "</description>\n</item>\n";
    }
    feed += "</channel>\n</rss>\n";
    return feed;
}

// FNV-1a over the bytes, as sixteen hexadecimal digits in quotes.
std::string EntityTag(const std::string& bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3u;
    }
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

// One feed as it is served, with its validators.
struct ServedFeed {
    std::shared_ptr<const std::string> body;
    std::string entityTag;
    std::string lastModified;
};

ServedFeed Serve(std::string body) {
    std::string tag = EntityTag(body);
    return {std::make_shared<const std::string>(std::move(body)), std::move(tag), FormatDate(kModifiedTime)};
}

// True when If-None-Match lists the tag (or "*"); weak tags compare by their opaque part.
bool ListsEntityTag(std::string_view header, std::string_view tag) {
    while (!header.empty()) {
        const size_t comma = header.find(',');
        std::string_view candidate = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
        while (!candidate.empty() && candidate.front() == ' ') {
            candidate.remove_prefix(1);
        }
        while (!candidate.empty() && candidate.back() == ' ') {
            candidate.remove_suffix(1);
        }
        if (candidate.starts_with("W/")) {
            candidate.remove_prefix(2);
        }
        if (candidate == "*" || candidate == tag) {
            return true;
        }
    }
    return false;
}

// If-None-Match decides when it is there; otherwise If-Modified-Since, when it is a date.
bool IsUnchanged(const httplib::Request& request, const ServedFeed& feed) {
    if (request.has_header("If-None-Match")) {
        return ListsEntityTag(request.get_header_value("If-None-Match"), feed.entityTag);
    }
    if (request.has_header("If-Modified-Since")) {
        const auto since = ParseDate(request.get_header_value("If-Modified-Since"));
        return since && *since >= kModifiedTime;
    }
    return false;
}

// How the requests were answered since the server started.
struct Counts {
    std::atomic<uint64_t> full{0};
    std::atomic<uint64_t> notModified{0};
    std::atomic<uint64_t> notFound{0};
};

// What the command line chose.
struct Options {
    int port = 0;
    size_t feeds = 500;
    size_t items = 20;
    bool bigFeed = false;
    size_t threads = 32;
};

template <typename Number> bool ReadNumber(const char* text, Number& value) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc{} && end == view.data() + view.size();
}

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view option = argv[index];
        if (option == "--big-feed") {
            options.bigFeed = true;
            continue;
        }
        if (index + 1 >= argc) {
            return false;
        }
        const char* value = argv[++index];
        const bool read = option == "--port"      ? ReadNumber(value, options.port)
                          : option == "--feeds"   ? ReadNumber(value, options.feeds)
                          : option == "--items"   ? ReadNumber(value, options.items)
                          : option == "--threads" ? ReadNumber(value, options.threads) && options.threads > 0
                                                  : false;
        if (!read) {
            return false;
        }
    }
    return options.port >= 0 && options.port <= 65535;
}

std::map<std::string, ServedFeed, std::less<>> MakeFeeds(const Options& options) {
    std::map<std::string, ServedFeed, std::less<>> feeds;
    for (size_t index = 0; index < options.feeds; ++index) {
        char site[48];
        std::snprintf(site, sizeof site, "site%03zu.example.org", index);
        feeds.emplace("/feed/" + std::to_string(index) + ".xml",
                      Serve(MakeFeed(kSeed + index, site, "Feed " + std::to_string(index), options.items)));
    }
    if (options.bigFeed) {
        feeds.emplace("/big.xml",
                      Serve(MakeFeed(kSeed - 1, "big.example.org", "The big feed", kBigFeedItems)));
    }
    return feeds;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << "usage: feed_server [--port N] [--feeds N] [--items K] [--big-feed] [--threads N]\n";
        return 2;
    }
    // The signals that end the server wait for sigwait below; every thread started from here on
    // inherits the mask.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    const auto feeds = MakeFeeds(options);
    Counts counts;
    httplib::Server server;
    const size_t threads = options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_keep_alive_max_count(100);
    int listeningSocket = -1;
    server.set_socket_options([&listeningSocket](socket_t socket) {
        httplib::default_socket_options(socket);
        listeningSocket = socket;
    });
    server.Get("/stats", [&counts](const httplib::Request&, httplib::Response& response) {
        response.set_content("full " + std::to_string(counts.full) + "\nnot_modified " +
                                 std::to_string(counts.notModified) + "\nnot_found " +
                                 std::to_string(counts.notFound) + "\n",
                             "text/plain");
    });
    server.Get(".*", [&feeds, &counts](const httplib::Request& request, httplib::Response& response) {
        const auto found = feeds.find(request.path);
        if (found == feeds.end()) {
            ++counts.notFound;
            response.status = 404;
            return;
        }
        const ServedFeed& feed = found->second;
        response.set_header("ETag", feed.entityTag);
        response.set_header("Last-Modified", feed.lastModified);
        if (IsUnchanged(request, feed)) {
            ++counts.notModified;
            response.status = 304;
            return;
        }
        ++counts.full;
        // A body from a provider of known length is never compressed by httplib.
        const auto body = feed.body;
        response.set_content_provider(body->size(), "application/rss+xml; charset=UTF-8",
                                      [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                          return sink.write(body->data() + offset, length);
                                      });
    });

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0 || listen(listeningSocket, kListenBacklog) != 0) {
        std::cerr << "feed_server: cannot listen on 127.0.0.1:" << options.port << '\n';
        return 1;
    }
    std::thread listener([&server] { server.listen_after_bind(); });
    // Stopping a server that is not listening yet would not stop it.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::cout << port << std::endl;
    int signal = 0;
    sigwait(&endSignals, &signal);
    server.stop();
    listener.join();
    return 0;
}
