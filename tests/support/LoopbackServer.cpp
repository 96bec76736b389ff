#include "support/LoopbackServer.h"

#include "platform/Event.h"
#include "platform/LetterCase.h"

#include <array>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <zlib.h>

namespace quillan::test {

namespace {

using Route = std::function<void(const httplib::Request&, httplib::Response&)>;

// httplib listens with a backlog of five; a benchmark's many requests at once would overflow it
// and wait a second for the client to try again.
constexpr int kListenBacklog = 128;
// The longest a stalled answer waits; the server releases it long before when it goes.
constexpr std::chrono::hours kLongestStall{1};

// Sends the body as it is: httplib compresses bodies of text types by itself, but never those
// that come from a provider of known length.
void SetBody(httplib::Response& response, std::string body, const std::string& contentType) {
    // An empty body takes the plain set_content path, so no provider is made for it.
    if (body.empty()) {
        response.set_content("", contentType);
        return;
    }
    // The provider is called by httplib after SetBody returns, so it holds the body through a
    // shared pointer that lives as long as the provider; httplib asks only for ranges within the
    // declared size.
    auto shared = std::make_shared<std::string>(std::move(body));
    response.set_content_provider(shared->size(), contentType,
                                  [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                      return sink.write(shared->data() + offset, length);
                                  });
}

// Compresses the whole input in one pass at the best level and returns the gzip stream; it throws
// when zlib cannot start or does not finish the stream.
std::string Gzip(const std::string& bytes) {
    z_stream stream{};
    // 16 added to the window bits asks zlib for a gzip wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives an output size that a single deflate call with Z_FINISH can fill, which
    // is why one call is enough to reach Z_STREAM_END.
    std::string compressed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out counts the bytes deflate actually wrote, which trims the unused tail of the bound.
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate failed");
    }
    return compressed;
}

} // namespace

// Linear scan in the order the headers were recorded; an empty result cannot tell a missing header
// from one whose value is empty.
std::string ReceivedRequest::Header(std::string_view name) const {
    for (const auto& [headerName, value] : headers) {
        if (EqualsIgnoringAsciiCase(headerName, name)) {
            return value;
        }
    }
    return {};
}

// Everything the server's threads and the test thread share: lock guards routes and requests, and
// requestArrived wakes WaitForRequest whenever Record appends a request.
struct LoopbackServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    // Filled in by the socket-options callback while the server binds, so it is set before the
    // constructor calls listen on it.
    int listeningSocket = -1;
    bool tls = false;
    // Set when the server goes: every stalled answer ends.
    Event releasing{Event::Mode::ManualReset};

    mutable std::mutex lock;
    std::condition_variable requestArrived;
    // Keys are the decoded paths without query; the transparent comparator allows lookups without
    // building another string, and a later Add for the same path replaces the earlier route.
    std::map<std::string, Route, std::less<>> routes;
    std::vector<ReceivedRequest> requests;
    // The record of the request that the calling server thread handles.
    static thread_local size_t recordOfThisThread;

    // Before httplib reads the body (and perhaps refuses it), so that every request that arrived
    // is on record with its headers.
    void Record(const httplib::Request& request) {
        std::lock_guard guard(lock);
        // The body is left empty here because httplib has not read it yet; Dispatch fills it in.
        ReceivedRequest received{request.method, request.path, request.target, {}, {}};
        for (const auto& [name, value] : request.headers) {
            received.headers.emplace_back(name, value);
        }
        requests.push_back(std::move(received));
        // The thread that records a request is the one that goes on to dispatch it.
        recordOfThisThread = requests.size() - 1;
        // Notifies under the lock, so a waiter that checks the list after waking sees the new
        // entry.
        requestArrived.notify_all();
    }

    // Copies the route out under the lock and runs it after releasing the lock, so a slow or
    // stalling route never blocks Record, Add or the test's reads. A path with no route answers
    // 404.
    void Dispatch(const httplib::Request& request, httplib::Response& response) {
        Route route;
        {
            std::lock_guard guard(lock);
            // at throws if the index is out of range, which would only happen if this thread had
            // not recorded a request first.
            requests.at(recordOfThisThread).body = request.body;
            const auto found = routes.find(request.path);
            if (found != routes.end()) {
                route = found->second;
            }
        }
        if (route) {
            route(request, response);
        } else {
            response.status = 404;
            SetBody(response, "not found", "text/plain");
        }
    }

    // Routes are copied per request in Dispatch, so replacing one here does not disturb an answer
    // already running.
    void Add(const std::string& path, Route route) {
        std::lock_guard guard(lock);
        routes[path] = std::move(route);
    }
};

thread_local size_t LoopbackServer::State::recordOfThisThread = 0;

LoopbackServer::LoopbackServer() : LoopbackServer(Options{}) {}

// TLS is chosen only when both the certificate and key paths are given; with just one of them the
// server speaks plain HTTP.
LoopbackServer::LoopbackServer(const Options& options) : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.tls = !options.certificateFile.empty() && !options.keyFile.empty();
    if (state.tls) {
        state.server =
            std::make_unique<httplib::SSLServer>(options.certificateFile.c_str(), options.keyFile.c_str());
    } else {
        state.server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *state.server;
    if (!server.is_valid()) {
        throw std::runtime_error("the loopback server could not be set up");
    }
    const size_t threads = options.threads;
    // httplib calls this factory to make its worker pool, so the threads option sets how many
    // requests are answered at once.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // An idle kept-alive connection gives up its pool thread after one second instead of holding
    // it.
    server.set_keep_alive_timeout(1);
    // Runs for the socket that bind_to_any_port creates, keeping httplib's default options and
    // remembering the descriptor so its backlog can be raised below.
    server.set_socket_options([&state](socket_t socket) {
        httplib::default_socket_options(socket);
        state.listeningSocket = socket;
    });
    const auto dispatch = [&state](const httplib::Request& request, httplib::Response& response) {
        state.Dispatch(request, response);
    };
    // Returning Unhandled lets httplib go on to its normal routing after the request has been
    // recorded.
    server.set_pre_routing_handler([&state](const httplib::Request& request, httplib::Response&) {
        state.Record(request);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The pattern matches every path for these four methods, so routing by path is left to
    // Dispatch.
    server.Get(".*", dispatch);
    server.Post(".*", dispatch);
    server.Put(".*", dispatch);
    server.Delete(".*", dispatch);
    // Passing port zero to the system picks a free port, which bind_to_any_port returns; zero or
    // less means binding failed.
    state.port = server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0) {
        throw std::runtime_error("the loopback server could not bind a port");
    }
    // Calling listen again on the bound socket replaces the short backlog httplib gave it with
    // kListenBacklog.
    listen(state.listeningSocket, kListenBacklog);
    // listen_after_bind blocks accepting connections until stop is called, so it runs on its own
    // thread.
    state.thread = std::thread([&server] { server.listen_after_bind(); });
    // Stopping a server that is not listening yet would not stop it.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The event is set first so that every stalling route returns and frees its pool thread; only then
// can stop and the join finish.
LoopbackServer::~LoopbackServer() {
    state_->releasing.Set();
    state_->server->stop();
    state_->thread.join();
}

int LoopbackServer::GetPort() const {
    return state_->port;
}

std::string LoopbackServer::Url(std::string_view path) const {
    return std::string(state_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port) +
           std::string(path);
}

// The answer is captured by value, so later changes by the caller do not affect it and each
// request gets the same status, headers and body.
void LoopbackServer::Serve(const std::string& path, LoopbackAnswer answer) {
    state_->Add(path, [answer](const httplib::Request&, httplib::Response& response) {
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) {
            response.set_header(name, value);
        }
        SetBody(response, answer.body, answer.contentType);
    });
}

void LoopbackServer::ServeBytes(const std::string& path, std::string body, std::string contentType) {
    Serve(path, LoopbackAnswer{200, std::move(body), std::move(contentType), {}});
}

void LoopbackServer::ServeFile(const std::string& path, const std::string& filePath,
                               std::string contentType) {
    state_->Add(path, [filePath, contentType](const httplib::Request&, httplib::Response& response) {
        // Opens the file and reads its size on each request, so the file on disk may change
        // between requests.
        auto file = std::make_shared<std::ifstream>(filePath, std::ios::binary);
        const auto size = static_cast<size_t>(std::filesystem::file_size(filePath));
        response.set_content_provider(
            size, contentType, [file](size_t offset, size_t length, httplib::DataSink& sink) {
                // Each call seeks to the requested offset and reads at most 64 KiB, so a call
                // asking for 100 KiB sends only the first 65536 bytes and httplib asks again from
                // there; reading nothing returns false and ends the response.
                std::array<char, 64 * 1024> buffer;
                file->seekg(static_cast<std::streamoff>(offset));
                file->read(buffer.data(), static_cast<std::streamsize>(std::min(length, buffer.size())));
                const auto count = static_cast<size_t>(file->gcount());
                return count > 0 && sink.write(buffer.data(), count);
            });
    });
}

void LoopbackServer::ServeGzip(const std::string& path, const std::string& body, std::string contentType) {
    // The body is compressed once when the route is set up, not per request.
    Serve(path, LoopbackAnswer{200, Gzip(body), std::move(contentType), {{"Content-Encoding", "gzip"}}});
}

void LoopbackServer::Redirect(const std::string& path, std::string location, int status) {
    state_->Add(path, [location, status](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(location, status);
    });
}

void LoopbackServer::ServeSlowly(const std::string& path, std::string body, size_t bytesPerSecond) {
    constexpr int kPiecesPerSecond = 20;
    // Each piece goes out after a 50 ms wait; for example 10000 bytes per second gives 500-byte
    // pieces, twenty of them a second, while a rate of 10 would divide to zero and is raised to 1
    // byte, about 20 bytes a second.
    const size_t pieceSize = std::max<size_t>(1, bytesPerSecond / kPiecesPerSecond);
    Event& releasing = state_->releasing;
    auto shared = std::make_shared<std::string>(std::move(body));
    state_->Add(path, [shared, pieceSize, &releasing](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            shared->size(), "application/octet-stream",
            [shared, pieceSize, &releasing](size_t offset, size_t length, httplib::DataSink& sink) {
                // Wait returns true once the server is going, and returning false then ends the
                // response at once instead of finishing the body.
                if (releasing.Wait(std::chrono::milliseconds(1000 / kPiecesPerSecond))) {
                    return false;
                }
                return sink.write(shared->data() + offset, std::min(length, pieceSize));
            });
    });
}

void LoopbackServer::ServeBrokenOff(const std::string& path, std::string part, uint64_t announcedLength,
                                    BreakOff ending) {
    Event& releasing = state_->releasing;
    auto shared = std::make_shared<std::string>(std::move(part));
    state_->Add(path, [shared, announcedLength, ending, &releasing](const httplib::Request&,
                                                                    httplib::Response& response) {
        response.set_content_provider(
            static_cast<size_t>(announcedLength), "application/octet-stream",
            [shared, ending, &releasing](size_t offset, size_t, httplib::DataSink& sink) {
                // Sends whatever of the part is left from offset in one write and ignores the
                // length asked for; with a 100-byte part and 1000 announced, the first call writes
                // 100 bytes and the client never gets the other 900.
                if (offset < shared->size() &&
                    !sink.write(shared->data() + offset, shared->size() - offset)) {
                    return false;
                }
                // A stall holds this pool thread until the server goes or the longest stall has
                // passed.
                if (ending == BreakOff::Stall) {
                    releasing.Wait(kLongestStall);
                }
                // A provider that fails makes httplib close the connection.
                return false;
            });
    });
}

void LoopbackServer::NeverAnswer(const std::string& path) {
    Event& releasing = state_->releasing;
    // The handler blocks before setting anything, so no status line or header is sent; the 503 is
    // only set once the server is going.
    state_->Add(path, [&releasing](const httplib::Request&, httplib::Response& response) {
        releasing.Wait(kLongestStall);
        response.status = 503;
    });
}

void LoopbackServer::ServeWithValidators(const std::string& path, std::string body, std::string entityTag,
                                         std::string lastModified) {
    state_->Add(
        path, [body, entityTag, lastModified](const httplib::Request& request, httplib::Response& response) {
            response.set_header("ETag", entityTag);
            response.set_header("Last-Modified", lastModified);
            // If-None-Match decides alone when present, so an If-Modified-Since beside it is
            // ignored; both are compared as exact strings.
            const bool unchanged = request.has_header("If-None-Match")
                                       ? request.get_header_value("If-None-Match") == entityTag
                                       : request.get_header_value("If-Modified-Since") == lastModified;
            if (unchanged) {
                response.status = 304;
                return;
            }
            SetBody(response, body, "application/rss+xml");
        });
}

// Returns a copy taken under the lock, so the caller can read it while new requests keep arriving.
std::vector<ReceivedRequest> LoopbackServer::GetRequests() const {
    std::lock_guard guard(state_->lock);
    return state_->requests;
}

std::optional<ReceivedRequest> LoopbackServer::WaitForRequest(std::string_view path,
                                                              std::chrono::milliseconds timeLimit) {
    std::unique_lock guard(state_->lock);
    std::optional<ReceivedRequest> found;
    // The predicate runs before the first wait, so a request that already arrived returns at once;
    // among several for the path, the earliest recorded is returned, and nullopt comes back if
    // none arrives within the time limit.
    state_->requestArrived.wait_for(guard, timeLimit, [&] {
        for (const ReceivedRequest& request : state_->requests) {
            if (request.path == path) {
                found = request;
                return true;
            }
        }
        return false;
    });
    return found;
}

} // namespace quillan::test
