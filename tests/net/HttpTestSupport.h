#pragma once

#include "net/HttpOptions.h"
#include "net/HttpRequest.h"
#include "net/HttpThreads.h"
#include "platform/Utf.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryDirectory.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace quillan::test {

// A stall limit that makes a silent server fail an exchange quickly.
constexpr std::chrono::milliseconds kShortStall{300};
// Far longer than any exchange of these tests takes; reaching it means something hangs.
constexpr std::chrono::seconds kHangLimit{60};

inline std::u16string Wide(const std::string& text) {
    return ToUtf16(text);
}

// Polls the request as its owners do, only more often; false if it still runs at kHangLimit.
inline bool WaitUntilDone(const HttpRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (request.IsRunning()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Polls until the condition holds; false at kHangLimit.
template <typename Condition> bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// True when every request thread has ended and been joined within kHangLimit.
inline bool AllRequestThreadsJoined() {
    return HttpThreads::Get().WaitUntilAllJoined(kHangLimit);
}

inline HttpOptions ShortStallOptions() {
    HttpOptions options;
    options.stallTimeLimit = kShortStall;
    return options;
}

inline HttpOptions TrustingTestCertificate() {
    HttpOptions options;
    options.certificateAuthorities = TestDataPath("net/loopback.crt");
    return options;
}

inline LoopbackServer::Options TlsServer() {
    LoopbackServer::Options options;
    options.certificateFile = TestDataPath("net/loopback.crt");
    options.keyFile = TestDataPath("net/loopback.key");
    return options;
}

// A URL of 127.0.0.1 on a port where nothing listens: bound once to find a free one, then closed.
inline std::string RefusedPortUrl() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    close(socket);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/feed.xml";
}

// A socket listening on a free port of 127.0.0.1 that never accepts, to see whether anything
// connected to it.
class ListeningSocket {
public:
    ListeningSocket() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(socket_, 8);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ListeningSocket() { close(socket_); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    int GetPort() const { return port_; }
    // Whether a connection was made (the kernel completes it without an accept).
    bool WasConnected() {
        const int connection = accept(socket_, nullptr, nullptr);
        if (connection < 0) {
            return false;
        }
        close(connection);
        return true;
    }

private:
    int socket_;
    int port_ = 0;
};

// A request that keeps the answer in memory, as the base does, and counts its callbacks.
class RecordingRequest : public HttpRequest {
public:
    ~RecordingRequest() override { Cancel(); }

    bool Fetch(const std::string& url, const FormFields& fields = {}) {
        PrepareExchange(Wide(url), fields);
        return Start();
    }

    // HttpRequest:
    std::u16string GetContentType() const override { return contentType; }
    bool IsMultipart() const override { return multipart; }
    std::u16string GetVerb() const override { return verb; }

    std::u16string contentType;
    bool multipart = false;
    std::u16string verb = u"GET";

    std::atomic<int> acceptedAnswers = 0;
    std::atomic<int> refusedAnswers = 0;
    std::atomic<int> dataCalls = 0;
    std::atomic<int> finishedWell = 0;
    std::atomic<int> finishedBadly = 0;

protected:
    // HttpRequest:
    bool OnData(const char* bytes, size_t count) override {
        ++dataCalls;
        return HttpRequest::OnData(bytes, count);
    }
    void OnResponse(bool ok) override { ++(ok ? acceptedAnswers : refusedAnswers); }
    bool OnFinished(bool ok) override {
        ++(ok ? finishedWell : finishedBadly);
        return ok;
    }
};

} // namespace quillan::test
