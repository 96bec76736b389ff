/*
 * Tests cancelling HTTP requests through RecordingRequest, whose counters record each answer
 * accepted or refused, each data call, and each good or bad finish. A LoopbackServer can stay
 * silent, trickle a body, or answer at once, and PatientOptions keeps time limits from ending any
 * exchange. Requests are cancelled in each phase of an exchange. Each test then checks which
 * callbacks followed, and AllRequestThreadsJoined checks that the threads were woken and ended.
 */
#include "net/HttpTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quillan::test {
namespace {

// Long enough that a thread that ends in a test did so because it was woken, not by a time limit.
HttpOptions PatientOptions() {
    HttpOptions options;
    // Ten minutes each for connecting and for a stalled body.
    options.connectTimeLimit = std::chrono::minutes(10);
    options.stallTimeLimit = std::chrono::minutes(10);
    return options;
}

// A body that keeps coming for far longer than any test waits for it.
const std::string kLongBody(4'000'000, 'b');

TEST(HttpCancelTest, ACancelBeforeTheHeadersReturnsAtOnceAndNothingFollows) {
    LoopbackServer server;
    server.NeverAnswer("/silent");
    RecordingRequest request;
    request.SetOptions(PatientOptions());
    ASSERT_TRUE(request.Fetch(server.Url("/silent")));
    // The server has the request but will never answer, so the exchange is waiting for headers.
    ASSERT_TRUE(server.WaitForRequest("/silent"));
    EXPECT_TRUE(request.IsRunning());

    request.Cancel();
    EXPECT_FALSE(request.IsRunning());
    // The abandoned thread is woken and ends although the server never answers.
    EXPECT_TRUE(AllRequestThreadsJoined());
    // No callback of any kind follows a cancel made before the headers arrive.
    EXPECT_EQ(request.acceptedAnswers + request.refusedAnswers + request.dataCalls + request.finishedWell +
                  request.finishedBadly,
              0);
    EXPECT_FALSE(request.Succeeded());
}

TEST(HttpCancelTest, ACancelDuringTheBodyStopsTheDataAtOnce) {
    LoopbackServer server;
    server.ServeSlowly("/podcast.mp3", kLongBody, 200'000);
    RecordingRequest request;
    request.SetOptions(PatientOptions());
    ASSERT_TRUE(request.Fetch(server.Url("/podcast.mp3")));
    // Waits for two data calls so that the cancel falls in the middle of the body.
    ASSERT_TRUE(WaitFor([&] { return request.dataCalls >= 2; }));

    request.Cancel();
    const int dataCallsAtCancel = request.dataCalls;
    EXPECT_FALSE(request.IsRunning());
    EXPECT_TRUE(AllRequestThreadsJoined());
    // The data count is frozen at cancel time: no call arrives after Cancel returns.
    EXPECT_EQ(request.dataCalls, dataCallsAtCancel);
    EXPECT_EQ(request.acceptedAnswers, 1);
    EXPECT_EQ(request.finishedWell + request.finishedBadly, 0);
    // The headers were accepted, so a response exists, but the cancelled body means no success.
    EXPECT_TRUE(request.HasResponse());
    EXPECT_FALSE(request.Succeeded());
}

TEST(HttpCancelTest, ACancelAfterCompletionChangesNothing) {
    LoopbackServer server;
    server.ServeBytes("/feed.xml", "<rss/>");
    RecordingRequest request;
    ASSERT_TRUE(request.Fetch(server.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(request));

    // A cancel after completion keeps the finished result and its single good finish.
    request.Cancel();
    EXPECT_TRUE(request.Succeeded());
    EXPECT_TRUE(request.HasResponse());
    EXPECT_EQ(request.GetResponse(), "<rss/>");
    EXPECT_EQ(request.finishedWell, 1);
}

TEST(HttpCancelTest, ARequestMayBeDestroyedRightAfterCancelInEveryPhase) {
    LoopbackServer server;
    server.NeverAnswer("/silent");
    server.ServeSlowly("/slow", kLongBody, 400'000);
    server.ServeBytes("/quick", std::string(100'000, 'q'));
    const struct {
        const char* phase;
        std::string path;
        // Waits until the exchange has reached the phase.
        std::function<bool(LoopbackServer&, RecordingRequest&)> reach;
    } phases[] = {
        {"just started", "/quick", [](LoopbackServer&, RecordingRequest&) { return true; }},
        {"before the headers", "/silent",
         [](LoopbackServer& server, RecordingRequest&) {
             return server.WaitForRequest("/silent").has_value();
         }},
        {"during the body", "/slow",
         [](LoopbackServer&, RecordingRequest& request) {
             return WaitFor([&] { return request.dataCalls > 0; });
         }},
        {"after completion", "/quick",
         [](LoopbackServer&, RecordingRequest& request) { return WaitUntilDone(request); }},
    };
    // Four phases, each tried with and without an explicit Cancel, make eight requests that are
    // created and destroyed.
    for (const auto& [phase, path, reach] : phases) {
        SCOPED_TRACE(phase);
        // With false, the destructor alone has to stop whatever is still running.
        for (const bool cancelFirst : {true, false}) {
            auto request = std::make_unique<RecordingRequest>();
            request->SetOptions(PatientOptions());
            ASSERT_TRUE(request->Fetch(server.Url(path)));
            ASSERT_TRUE(reach(server, *request));
            if (cancelFirst) {
                request->Cancel();
            }
            // The destructor cancels what still runs; the thread must not touch the object again.
            request.reset();
        }
    }
    EXPECT_TRUE(AllRequestThreadsJoined());
}

TEST(HttpCancelTest, AFetchWhileRunningAbandonsTheRunningExchange) {
    LoopbackServer server;
    server.NeverAnswer("/silent");
    server.ServeBytes("/feed.xml", "<rss/>");
    RecordingRequest request;
    request.SetOptions(PatientOptions());
    ASSERT_TRUE(request.Fetch(server.Url("/silent")));
    ASSERT_TRUE(server.WaitForRequest("/silent"));

    // A second Fetch on the running request abandons the silent exchange.
    ASSERT_TRUE(request.Fetch(server.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(request));
    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.GetResponse(), "<rss/>");
    // One accepted answer and no refusal: the abandoned exchange reports nothing.
    EXPECT_EQ(request.acceptedAnswers, 1);
    EXPECT_EQ(request.refusedAnswers, 0);
    EXPECT_TRUE(AllRequestThreadsJoined());
}

TEST(HttpCancelTest, CancelMayComeFromAnotherThread) {
    LoopbackServer server;
    server.ServeSlowly("/slow", kLongBody, 400'000);
    RecordingRequest request;
    request.SetOptions(PatientOptions());
    ASSERT_TRUE(request.Fetch(server.Url("/slow")));
    ASSERT_TRUE(WaitFor([&] { return request.dataCalls > 0; }));

    // The canceller is joined before the checks, so by then Cancel has returned on its own thread.
    std::thread canceller([&request] { request.Cancel(); });
    canceller.join();
    EXPECT_FALSE(request.IsRunning());
    EXPECT_TRUE(AllRequestThreadsJoined());
    // No finish callback follows a cancel made from another thread.
    EXPECT_EQ(request.finishedWell + request.finishedBadly, 0);
}

} // namespace
} // namespace quillan::test
