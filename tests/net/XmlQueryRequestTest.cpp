#include "net/XmlQueryRequest.h"

#include "net/HttpTestSupport.h"
#include "xml/XmlTextParser.h"

#include <gtest/gtest.h>
#include <string>

namespace quillan::test {
namespace {

// Reads a search answer: counts its <result> elements and keeps the last one's text.
class ResultParser : public XmlTextParser {
public:
    // XmlEventParser:
    void Reset() override {
        XmlTextParser::Reset();
        count_ = 0;
        lastResult_.clear();
    }

    // XmlTextParser:
    uint32_t GetCount() const override { return count_; }
    const Timestamp& GetTimestamp() const override { return timestamp_; }

    const std::u16string& GetLastResult() const { return lastResult_; }

protected:
    // XmlEventParser:
    void OnEndElement(const char16_t* name) override {
        if (std::u16string_view(name) == u"result") {
            ++count_;
            lastResult_ = GetText();
        }
        XmlTextParser::OnEndElement(name);
    }

private:
    uint32_t count_ = 0;
    std::u16string lastResult_;
    Timestamp timestamp_;
};

TEST(XmlQueryRequestTest, TheAnswerGoesIntoTheParser) {
    LoopbackServer server;
    server.ServeBytes("/search", "<results><result>Harbour news</result><result>Bay news</result></results>",
                      "text/xml");
    ResultParser parser;
    XmlQueryRequest request(parser);
    ASSERT_TRUE(request.Fetch(Wide(server.Url("/search?q=news"))));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    EXPECT_EQ(parser.GetCount(), 2u);
    EXPECT_EQ(parser.GetLastResult(), u"Bay news");
    EXPECT_EQ(request.GetResponse(), "");
}

TEST(XmlQueryRequestTest, FieldsGoInTheBodyOfTheGet) {
    LoopbackServer server;
    server.ServeBytes("/lookup", "<results/>", "text/xml");
    ResultParser parser;
    XmlQueryRequest request(parser);
    ASSERT_TRUE(request.Fetch(Wide(server.Url("/lookup")), {{u"url", u"http://news.example/feed"}}));
    ASSERT_TRUE(WaitUntilDone(request));

    EXPECT_TRUE(request.Succeeded());
    const auto received = server.WaitForRequest("/lookup");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->method, "GET");
    // httplib does not read the body of a GET; its length shows it was sent.
    EXPECT_EQ(received->Header("Content-Length"), "36");
    EXPECT_EQ(received->Header("Content-Type"), "");
}

TEST(XmlQueryRequestTest, OnlyAWholeDocumentOfA2xxAnswerSucceeds) {
    const struct {
        const char* name;
        LoopbackAnswer answer;
        uint32_t results;
    } cases[] = {
        {"unfinished document", {200, "<results><result>one</result>", "text/xml", {}}, 1},
        {"not XML", {200, "results: none", "text/plain", {}}, 0},
        {"XML of a failed answer", {404, "<results><result>stale</result></results>", "text/xml", {}}, 0},
    };
    LoopbackServer server;
    for (const auto& [name, answer, results] : cases) {
        SCOPED_TRACE(name);
        server.Serve("/search", answer);
        ResultParser parser;
        XmlQueryRequest request(parser);
        ASSERT_TRUE(request.Fetch(Wide(server.Url("/search"))));
        ASSERT_TRUE(WaitUntilDone(request));
        EXPECT_FALSE(request.Succeeded());
        EXPECT_EQ(parser.GetCount(), results);
    }
}

} // namespace
} // namespace quillan::test
