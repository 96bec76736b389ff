#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillan::test {

// An answer the loopback server gives to every request for one path.
struct LoopbackAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::vector<std::pair<std::string, std::string>> headers;
};

// A request as the loopback server received it.
struct ReceivedRequest {
    std::string method;
    // The path with its escapes decoded, as paths are set up, without the query.
    std::string path;
    // The path and query as the request line had them.
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    // Only for methods that carry one (httplib reads no body of a GET), and not for a body that
    // httplib refuses (a multipart one that does not parse).
    std::string body;

    // The value of the first header of that name (compared without case); empty when there is none.
    std::string Header(std::string_view name) const;
};

// How an answer that breaks off ends: silence until the server goes, or a closed connection.
enum class BreakOff { Stall, Close };

// An HTTP (or HTTPS) server on 127.0.0.1 for the network tests and benchmarks, in the test's own
// process: it binds a free port, answers on threads of its own, and stops and joins them when
// destroyed, releasing every answer that stalls. Paths answer as set up below (paths with their
// escapes decoded, without the query); any other path answers 404. Bodies are sent as they are, never
// compressed by the server.
class LoopbackServer {
public:
    struct Options {
        // With both, the server speaks HTTPS with this certificate and key (PEM files).
        std::string certificateFile;
        std::string keyFile;
        // Requests answered at the same time; a stalled answer holds one until the server goes.
        size_t threads = 8;
    };

    LoopbackServer();
    explicit LoopbackServer(const Options& options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int GetPort() const;
    // "http://127.0.0.1:<port>" (or https) followed by the path.
    std::string Url(std::string_view path) const;

    void Serve(const std::string& path, LoopbackAnswer answer);
    void ServeBytes(const std::string& path, std::string body,
                    std::string contentType = "application/octet-stream");
    // Streams the file from disk in pieces, so that a large one is never held whole.
    void ServeFile(const std::string& path, const std::string& filePath,
                   std::string contentType = "application/octet-stream");
    // The body gzip-compressed, with "Content-Encoding: gzip".
    void ServeGzip(const std::string& path, const std::string& body, std::string contentType);
    void Redirect(const std::string& path, std::string location, int status = 302);
    // Sends the body at about the rate, in pieces twenty times a second.
    void ServeSlowly(const std::string& path, std::string body, size_t bytesPerSecond);
    // Announces announcedLength bytes, sends only the first part, then stalls or closes. An empty
    // part sends the headers alone.
    void ServeBrokenOff(const std::string& path, std::string part, uint64_t announcedLength, BreakOff ending);
    // Reads the request and never answers, not even with headers, until the server goes.
    void NeverAnswer(const std::string& path);
    // The body with its ETag and Last-Modified; a request whose If-None-Match names the entity tag
    // (or, without one, whose If-Modified-Since repeats the time) gets 304 Not Modified.
    void ServeWithValidators(const std::string& path, std::string body, std::string entityTag,
                             std::string lastModified);

    std::vector<ReceivedRequest> GetRequests() const;
    // Waits until a request for the path has arrived; nothing at the time limit.
    std::optional<ReceivedRequest>
    WaitForRequest(std::string_view path, std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quillan::test
