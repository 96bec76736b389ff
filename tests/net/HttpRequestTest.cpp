/*
 * Exercises HttpRequest end to end against LoopbackServer: form posts and multipart headers, path
 * escaping, status handling, redirects, gzip, conditional fetches, TLS trust, refused schemes,
 * default options and concurrency. RecordingRequest keeps the answer and counts its OnResponse,
 * OnData and OnFinished calls, so each test can check which callbacks ran. Every test starts with
 * Fetch, waits with WaitUntilDone, and then inspects both the request and what the server
 * received.
 */
#include "net/HttpRequest.h"

#include "net/FormPostRequest.h"
#include "net/HttpTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

TEST(HttpRequestTest, AFormPostSendsItsEncodedFieldsAndKeepsTheAnswer) {
    LoopbackServer server;
    server.ServeBytes("/bookmark", "thank you", "text/plain");
    FormPostRequest request;
    // The values hold a space, an ampersand, a colon and slashes, so every form-encoding rule
    // shows in the expected body.
    ASSERT_TRUE(request.Fetch(Wide(server.Url("/bookmark")),
                              {{u"title", u"Harbour & bay"}, {u"url", u"http://news.example/a b"}}));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_TRUE(request.HasResponse());
    EXPECT_EQ(request.GetStatusCode(), 200);
    EXPECT_EQ(request.GetResponse(), "thank you");
    const auto received = server.WaitForRequest("/bookmark");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->method, "POST");
    // Spaces become +, and &, : and / are percent-escaped, so the field separators stay
    // unambiguous.
    EXPECT_EQ(received->body, "title=Harbour+%26+bay&url=http%3A%2F%2Fnews.example%2Fa+b");
    EXPECT_EQ(received->Header("Content-Type"), "application/x-www-form-urlencoded");
    // The length must match the encoded body byte for byte.
    EXPECT_EQ(received->Header("Content-Length"), std::to_string(received->body.size()));
    EXPECT_EQ(received->Header("User-Agent"), "INet_OrvApp");
    EXPECT_EQ(received->Header("Accept"), "*/*");
    EXPECT_EQ(received->Header("Pragma"), "no-cache");
    // No Cookie header is sent at all.
    EXPECT_EQ(received->Header("Cookie"), "");
}

TEST(HttpRequestTest, AMultipartRequestNamesTheBoundaryInItsContentType) {
    LoopbackServer server;
    server.ServeBytes("/upload", "stored");
    RecordingRequest request;
    // Turning multipart on and the verb to POST changes only the headers checked here. The
    // server's refusal is not asserted.
    request.multipart = true;
    request.verb = u"POST";
    ASSERT_TRUE(request.Fetch(server.Url("/upload"), {{u"a", u"1"}}));
    ASSERT_TRUE(WaitUntilDone(request));

    // The server finds no parts in the body and refuses it, after the headers were read.
    const auto received = server.WaitForRequest("/upload");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->Header("Content-Type"),
              "multipart/form-data; boundary=ou812--------------8c405ee4e38917c");
    // The length counts the fields' body as sent for the single field.
    EXPECT_EQ(received->Header("Content-Length"), "3");
}

TEST(HttpRequestTest, TheQueryStringStaysInTheRequestedPath) {
    LoopbackServer server;
    server.ServeBytes("/search", "results");
    RecordingRequest request;
    // The query's + and & must reach the server untouched, not re-escaped.
    ASSERT_TRUE(request.Fetch(server.Url("/search?q=harbour+news&page=2")));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    // The server looks up requests by path alone, so the query does not stop the match.
    const auto received = server.WaitForRequest("/search");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->method, "GET");
    EXPECT_EQ(received->target, "/search?q=harbour+news&page=2");
    EXPECT_EQ(received->body, "");
}

TEST(HttpRequestTest, SpacesAndAccentsInAPathAreSentEscaped) {
    LoopbackServer server;
    // The route is registered under the raw path while the wire target is escaped, so the server
    // matches after decoding.
    server.ServeBytes("/my podcast/caf\u00E9.mp3", "audio");
    RecordingRequest request;
    ASSERT_TRUE(request.Fetch(server.Url("/my podcast/caf\u00E9.mp3")));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.GetResponse(), "audio");
    const auto received = server.WaitForRequest("/my podcast/caf\u00E9.mp3");
    ASSERT_TRUE(received);
    // The space becomes %20 and each non-ASCII byte becomes %XX, as in EscapeRequestUrl.
    EXPECT_EQ(received->target, "/my%20podcast/caf%C3%A9.mp3");
}

// 300 has no Location, so it is a final answer, not a redirect. For non-2xx answers OnResponse
// reports false and OnFinished never runs, so both finished counters stay at 0.
TEST(HttpRequestTest, OnlyA2xxFinalAnswerSucceeds) {
    const struct {
        int status;
        bool succeeds;
    } cases[] = {
        {200, true},  {201, true},  {203, true},  {204, true},  {300, false}, {400, false},
        {401, false}, {403, false}, {404, false}, {410, false}, {500, false}, {503, false},
    };
    // One server serves all cases, each on its own /statusNNN path.
    LoopbackServer server;
    for (const auto& [status, succeeds] : cases) {
        SCOPED_TRACE(status);
        const std::string path = "/status" + std::to_string(status);
        const std::string body =
            status == 204 ? "" : "<html><body>page of " + std::to_string(status) + "</body></html>";
        server.Serve(path, LoopbackAnswer{status, body, "text/html", {}});
        RecordingRequest request;
        ASSERT_TRUE(request.Fetch(server.Url(path)));
        ASSERT_TRUE(WaitUntilDone(request));

        EXPECT_EQ(request.Succeeded(), succeeds);
        EXPECT_EQ(request.HasResponse(), succeeds);
        EXPECT_EQ(request.GetStatusCode(), status);
        EXPECT_EQ(request.acceptedAnswers, succeeds ? 1 : 0);
        EXPECT_EQ(request.refusedAnswers, succeeds ? 0 : 1);
        EXPECT_EQ(request.finishedWell, succeeds ? 1 : 0);
        EXPECT_EQ(request.finishedBadly, 0);
        // The error page's body is dropped, so nothing but a 2xx answer leaves a response.
        EXPECT_EQ(request.GetResponse(), succeeds ? body : "");
        EXPECT_FALSE(request.NotModified());
    }
}

TEST(HttpRequestTest, RedirectsAreFollowedToTheFinalAnswer) {
    LoopbackServer server;
    // The chain mixes an absolute Location with relative ones and the codes 301, 307 and 302.
    server.Redirect("/old", server.Url("/moved"), 301);
    server.Redirect("/moved", "/temporary", 307);
    server.Redirect("/temporary", "/feed.xml", 302);
    server.ServeBytes("/feed.xml", "<rss/>");
    RecordingRequest request;
    ASSERT_TRUE(request.Fetch(server.Url("/old")));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.GetResponse(), "<rss/>");
    EXPECT_EQ(request.GetStatusCode(), 200);
    // Only the final answer reaches OnResponse. The intermediate redirects are not reported.
    EXPECT_EQ(request.acceptedAnswers, 1);
    // Three redirects plus the final fetch make four requests.
    EXPECT_EQ(server.GetRequests().size(), 4u);
}

TEST(HttpRequestTest, ACompressedAnswerReachesTheCallbacksDecoded) {
    std::string feed = "<rss><channel>";
    // 2000 items give a large, highly compressible body, so gzip decoding is tested well beyond a
    // tiny payload.
    for (int item = 0; item < 2000; ++item) {
        feed += "<item><title>Story " + std::to_string(item) + "</title></item>";
    }
    feed += "</channel></rss>";
    LoopbackServer server;
    server.ServeGzip("/feed.xml", feed, "application/rss+xml");
    RecordingRequest request;
    ASSERT_TRUE(request.Fetch(server.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.GetResponse(), feed);
    const auto received = server.WaitForRequest("/feed.xml");
    ASSERT_TRUE(received);
    // The request must offer gzip, or the server would have no reason to compress.
    EXPECT_NE(received->Header("Accept-Encoding").find("gzip"), std::string::npos);
}

TEST(HttpRequestTest, ConditionsAreSentAndA304IsReportedAsNotModified) {
    const std::string entityTag = "\"v1\"";
    const std::string lastModified = "Wed, 12 Jun 2024 12:00:00 GMT";
    LoopbackServer server;
    server.ServeWithValidators("/feed.xml", "<rss/>", entityTag, lastModified);

    RecordingRequest first;
    ASSERT_TRUE(first.Fetch(server.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(first));
    ASSERT_TRUE(first.Succeeded());
    EXPECT_FALSE(first.NotModified());
    EXPECT_EQ(first.GetValidators().entityTag, entityTag);
    EXPECT_EQ(first.GetValidators().lastModified, lastModified);
    // A first fetch without conditions sends no If-None-Match.
    EXPECT_EQ(server.GetRequests().at(0).Header("If-None-Match"), "");

    RecordingRequest second;
    // Validators from the first answer become the second request's If-None-Match and
    // If-Modified-Since.
    second.SetConditions(first.GetValidators());
    ASSERT_TRUE(second.Fetch(server.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(second));
    EXPECT_TRUE(second.NotModified());
    // A 304 is neither a success nor a response. It goes to OnResponse as refused, with no data,
    // and keeps the validators sent.
    EXPECT_FALSE(second.Succeeded());
    EXPECT_FALSE(second.HasResponse());
    EXPECT_EQ(second.GetStatusCode(), 304);
    EXPECT_EQ(second.refusedAnswers, 1);
    EXPECT_EQ(second.dataCalls, 0);
    EXPECT_EQ(second.GetValidators().entityTag, entityTag);
    const ReceivedRequest conditional = server.GetRequests().at(1);
    EXPECT_EQ(conditional.Header("If-None-Match"), entityTag);
    EXPECT_EQ(conditional.Header("If-Modified-Since"), lastModified);

    // A changed resource answers in full to the old conditions.
    server.ServeWithValidators("/feed.xml", "<rss version=\"2.0\"/>", "\"v2\"", lastModified);
    // The same request object is fetched again after finishing. The new answer replaces the
    // response and the validators.
    ASSERT_TRUE(second.Fetch(server.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(second));
    EXPECT_TRUE(second.Succeeded());
    EXPECT_FALSE(second.NotModified());
    EXPECT_EQ(second.GetResponse(), "<rss version=\"2.0\"/>");
    EXPECT_EQ(second.GetValidators().entityTag, "\"v2\"");
}

TEST(HttpRequestTest, ConditionsThatCannotBeSentAsTheyAreAreLeftOut) {
    LoopbackServer server;
    server.ServeBytes("/feed.xml", "<rss/>");
    RecordingRequest request;
    // The ETag holds CR LF and is dropped, while the valid Last-Modified is still sent: each
    // condition is checked on its own.
    request.SetConditions({"\"a\"\r\nX-Injected: yes", "Wed, 12 Jun 2024 12:00:00 GMT"});
    ASSERT_TRUE(request.Fetch(server.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    const auto received = server.WaitForRequest("/feed.xml");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->Header("If-None-Match"), "");
    EXPECT_EQ(received->Header("X-Injected"), "");
    EXPECT_EQ(received->Header("If-Modified-Since"), "Wed, 12 Jun 2024 12:00:00 GMT");
}

TEST(HttpRequestTest, HttpsTrustsOnlyTheCertificatesItIsGiven) {
    // The server uses a self-signed test certificate and key.
    LoopbackServer server(TlsServer());
    server.ServeBytes("/secure.xml", "<rss/>");

    RecordingRequest trusting;
    // Trusting only that certificate file lets the exchange succeed.
    trusting.SetOptions(TrustingTestCertificate());
    ASSERT_TRUE(trusting.Fetch(server.Url("/secure.xml")));
    ASSERT_TRUE(WaitUntilDone(trusting));
    EXPECT_TRUE(trusting.Succeeded());
    EXPECT_EQ(trusting.GetResponse(), "<rss/>");

    // The system's store does not know the loopback server's self-signed certificate.
    RecordingRequest systemStore;
    ASSERT_TRUE(systemStore.Fetch(server.Url("/secure.xml")));
    ASSERT_TRUE(WaitUntilDone(systemStore));
    EXPECT_FALSE(systemStore.Succeeded());
    // The failed certificate check is reported through OnResponse as a refusal, with no data.
    EXPECT_EQ(systemStore.refusedAnswers, 1);
    EXPECT_EQ(systemStore.dataCalls, 0);
}

TEST(HttpRequestTest, ARedirectFromHttpToHttpsIsFollowed) {
    LoopbackServer secure(TlsServer());
    secure.ServeBytes("/feed.xml", "<rss/>");
    LoopbackServer plain;
    plain.Redirect("/feed.xml", secure.Url("/feed.xml"), 301);
    RecordingRequest request;
    // The trust option must still apply to the exchange reached through the redirect.
    request.SetOptions(TrustingTestCertificate());
    ASSERT_TRUE(request.Fetch(plain.Url("/feed.xml")));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.GetResponse(), "<rss/>");
    EXPECT_TRUE(secure.WaitForRequest("/feed.xml"));
}

TEST(HttpRequestTest, NoOtherProtocolIsSpokenNotEvenAfterARedirect) {
    // The socket never accepts, so any connection to it stays pending and WasConnected can detect
    // it. WasConnected also accepts and closes that connection.
    ListeningSocket listener;
    const std::string address = "127.0.0.1:" + std::to_string(listener.GetPort());
    LoopbackServer server;
    for (const std::string scheme :
         {"ftp", "ftps", "gopher", "dict", "telnet", "imap", "smtp", "ldap", "tftp"}) {
        SCOPED_TRACE(scheme);
        const std::string elsewhere = scheme + "://" + address + "/feed.xml";
        server.Redirect("/" + scheme, elsewhere);
        // Each scheme is tried both directly and through an HTTP redirect. Neither may even open a
        // connection.
        for (const std::string& url : {elsewhere, server.Url("/" + scheme)}) {
            RecordingRequest request;
            ASSERT_TRUE(request.Fetch(url));
            ASSERT_TRUE(WaitUntilDone(request));
            EXPECT_FALSE(request.Succeeded());
            EXPECT_EQ(request.refusedAnswers, 1);
            EXPECT_FALSE(listener.WasConnected()) << url;
        }
    }
    // The listener does see a request that is allowed to reach it.
    RecordingRequest web;
    // The listener never answers, so the short stall limit ends this request quickly. Only the
    // connection is checked, not the outcome.
    web.SetOptions(ShortStallOptions());
    ASSERT_TRUE(web.Fetch("http://" + address + "/feed.xml"));
    ASSERT_TRUE(WaitUntilDone(web));
    // This proves the listener would have noticed the connections above.
    EXPECT_TRUE(listener.WasConnected());
}

TEST(HttpRequestTest, AnEmptyAnswerSucceedsWithoutData) {
    LoopbackServer server;
    server.ServeBytes("/empty", "");
    RecordingRequest request;
    ASSERT_TRUE(request.Fetch(server.Url("/empty")));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(request.acceptedAnswers, 1);
    // A zero-length body produces no OnData call, yet the exchange finishes well.
    EXPECT_EQ(request.dataCalls, 0);
    EXPECT_EQ(request.finishedWell, 1);
}

TEST(HttpRequestTest, NewRequestsStartWithTheDefaultOptions) {
    const HttpOptions saved = HttpRequest::GetDefaultOptions();
    HttpOptions shortened;
    shortened.connectTimeLimit = std::chrono::milliseconds(1500);
    shortened.stallTimeLimit = std::chrono::milliseconds(2500);
    HttpRequest::SetDefaultOptions(shortened);
    // Options are copied when the request is built. The defaults are restored before the checks so
    // a failed expectation cannot leave them changed for other tests.
    const RecordingRequest request;
    HttpRequest::SetDefaultOptions(saved);

    EXPECT_EQ(request.GetOptions().connectTimeLimit, std::chrono::milliseconds(1500));
    EXPECT_EQ(request.GetOptions().stallTimeLimit, std::chrono::milliseconds(2500));
    // A request built after restoring gets the saved defaults again.
    EXPECT_EQ(RecordingRequest().GetOptions().stallTimeLimit, saved.stallTimeLimit);
}

TEST(HttpRequestTest, ManyRequestsAtOnceAllFinishAndLeaveNoThreadBehind) {
    LoopbackServer server;
    constexpr int kRequests = 24;
    for (int index = 0; index < kRequests; ++index) {
        // Each body has a distinct size, 20000 + index, so each answer's size ties it to its own
        // request.
        server.ServeBytes("/item" + std::to_string(index), std::string(20000 + index, 'x'));
    }
    {
        // The inner scope destroys all requests, each cancelling in its destructor, before the
        // thread checks below.
        std::vector<std::unique_ptr<RecordingRequest>> requests;
        for (int index = 0; index < kRequests; ++index) {
            requests.push_back(std::make_unique<RecordingRequest>());
            ASSERT_TRUE(requests.back()->Fetch(server.Url("/item" + std::to_string(index))));
        }
        for (int index = 0; index < kRequests; ++index) {
            ASSERT_TRUE(WaitUntilDone(*requests[index]));
            EXPECT_TRUE(requests[index]->Succeeded());
            EXPECT_EQ(requests[index]->GetResponse().size(), 20000u + index);
        }
    }
    // Both checks need every request thread joined, with none left running or counted.
    EXPECT_TRUE(AllRequestThreadsJoined());
    EXPECT_EQ(HttpThreads::Get().CountThreads(), 0u);
}

} // namespace
} // namespace quillan::test
