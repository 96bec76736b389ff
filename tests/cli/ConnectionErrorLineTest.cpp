/*
 * Tests ConnectionErrorLine, which writes each connection failure as one "quillan-cli: cannot
 * connect to HOST: REASON" line on the stream it is given. The first test passes it reports
 * directly. The second installs it as the DataConnection error reporter, arms the report, and lets
 * real connections to .invalid hosts fail, expecting only the first of the three failures to be
 * printed.
 */
#include "cli/ConnectionErrorLine.h"

#include "net/DataConnection.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace quillan::cli {
namespace {

using namespace std::chrono_literals;

TEST(ConnectionErrorLineTest, EachReportIsOneLineNamingTheHostAndTheReason) {
    std::ostringstream err;
    ConnectionErrorLine reporter(err);
    reporter.ReportConnectionError({"feeds.example.invalid", "name or service not known"});
    reporter.ReportConnectionError({"::1", "the name service did not answer in time"});
    EXPECT_EQ(err.str(), "quillan-cli: cannot connect to feeds.example.invalid: name or service not known\n"
                         "quillan-cli: cannot connect to ::1: the name service did not answer in time\n");
}

// The whole way from the connection thread: three channels of one refresh failing print one line.
TEST(ConnectionErrorLineTest, ThreeFailingConnectionsOfOneRefreshPrintOneLine) {
    std::ostringstream err;
    ConnectionErrorLine reporter(err);
    // The reporter must be installed and the report armed before any connection starts, or the
    // first failure would go unreported.
    DataConnection::SetErrorReporter(&reporter);
    DataConnection::ArmErrorReport();
    for (const char16_t* url : {u"http://a.example.invalid/rss", u"http://b.example.invalid/rss",
                                u"http://c.example.invalid/rss"}) {
        DataConnection connection;
        ASSERT_TRUE(connection.Establish(url, 0));
        // Polled as the request worker does; the limit only keeps a fault from hanging the test.
        for (int poll = 0; poll < 60000 && connection.GetStatus() == DataConnection::kConnecting; ++poll) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(connection.GetStatus(), DataConnection::kFailed);
    }
    // The stream and reporter are locals, so the reporter is removed and the report re-armed
    // before they go out of scope; later users of DataConnection then start without them.
    DataConnection::SetErrorReporter(nullptr);
    DataConnection::ArmErrorReport();
    const std::string output = err.str();
    EXPECT_TRUE(output.starts_with("quillan-cli: cannot connect to a.example.invalid: ")) << output;
    // Three failures give one newline: the failures after the first printed nothing.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

} // namespace
} // namespace quillan::cli
