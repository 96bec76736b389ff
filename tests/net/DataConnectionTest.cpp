/*
 * Tests DataConnection, which takes a feed URL's host, looks it up on a thread, and moves between
 * idle, connecting, connected and failed. It reports failures through a reporter installed by
 * static calls, once per arming. The fixture installs a RecordingReporter and arms the report
 * before each test, then afterwards detaches the reporter, re-arms, and joins lookups left behind
 * by destroyed connections. Tests use either the system's resolver on names answered locally, or a
 * ScriptedResolver that answers only when told, so that each state can be forced and then polled
 * with WaitWhileConnecting.
 */
#include "net/DataConnection.h"

#include "ScriptedResolver.h"
#include "net/ConnectionErrorReporter.h"
#include "platform/Utf.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace quillan {
namespace {

using namespace std::chrono_literals;

// Keeps every report it is given.
class RecordingReporter : public ConnectionErrorReporter {
public:
    // Appends under lock_, the same lock GetErrors copies under, so a report that arrives while
    // the test reads cannot change the vector mid-copy.
    void ReportConnectionError(const ConnectionError& error) override {
        std::lock_guard guard(lock_);
        errors_.push_back(error);
    }
    std::vector<ConnectionError> GetErrors() const {
        std::lock_guard guard(lock_);
        return errors_;
    }

private:
    // Mutable so that the const GetErrors can lock it.
    mutable std::mutex lock_;
    std::vector<ConnectionError> errors_;
};

// The status once the connection thread has stopped connecting, polled as the request worker does;
// the limit only keeps a fault from hanging the test.
DataConnection::Status WaitWhileConnecting(const DataConnection& connection) {
    // 60000 polls of 1 ms give about a minute. A status still kConnecting after that is returned
    // as is and fails the caller's expectation instead of hanging.
    for (int poll = 0; poll < 60000 && connection.GetStatus() == DataConnection::kConnecting; ++poll) {
        std::this_thread::sleep_for(1ms);
    }
    return connection.GetStatus();
}

const HostResolution kFound{.found = true, .addresses = {"192.0.2.7"}, .reason = {}};
// The reason text here is what TransitionTest expects the report to carry for a host that is not
// found.
const HostResolution kNotFound{.found = false, .addresses = {}, .reason = "name or service not known"};

class DataConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Arming in SetUp lets every test start able to make one report, whatever an earlier test
        // left behind.
        DataConnection::SetErrorReporter(&reporter_);
        DataConnection::ArmErrorReport();
    }
    void TearDown() override {
        // The reporter is detached before reporter_ is destroyed, and the report is re-armed.
        // Abandoned lookups are joined so their threads do not run on into the next test.
        DataConnection::SetErrorReporter(nullptr);
        DataConnection::ArmErrorReport();
        JoinAbandonedHostLookups();
    }

    RecordingReporter reporter_;
};

// With the system's resolver; every host is answered on this machine.
struct ResolvedUrlCase {
    const char* url;
    // settled is the status once connecting ends, and released is the status after Release. A
    // connected status returns to idle, but a failure persists.
    DataConnection::Status settled;
    DataConnection::Status released;
};

// Names each case by its URL in the test's name and in failure messages.
void PrintTo(const ResolvedUrlCase& urlCase, std::ostream* out) {
    *out << '"' << urlCase.url << '"';
}

class ResolvedUrlTest : public DataConnectionTest, public ::testing::WithParamInterface<ResolvedUrlCase> {};

TEST_P(ResolvedUrlTest, LoopbackHostsConnectAndInvalidHostsFail) {
    const ResolvedUrlCase& expected = GetParam();
    DataConnection connection;
    // Reset must succeed before Establish is tried.
    ASSERT_TRUE(connection.Reset());
    ASSERT_TRUE(connection.Establish(ToUtf16(expected.url), 0));
    EXPECT_EQ(WaitWhileConnecting(connection), expected.settled);
    connection.Release();
    EXPECT_EQ(connection.GetStatus(), expected.released);
    const std::vector<ConnectionError> errors = reporter_.GetErrors();
    if (expected.settled == DataConnection::kFailed) {
        ASSERT_EQ(errors.size(), 1u);
        // The report names only the host, without the scheme or path of the URL.
        EXPECT_EQ(errors[0].host, "feeds.example.invalid");
        EXPECT_FALSE(errors[0].reason.empty());
    } else {
        EXPECT_TRUE(errors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ResolvedUrlTest,
    ::testing::Values(
        ResolvedUrlCase{"http://localhost:8080/feed.xml", DataConnection::kConnected, DataConnection::kIdle},
        ResolvedUrlCase{"http://127.0.0.1/feed.xml", DataConnection::kConnected, DataConnection::kIdle},
        ResolvedUrlCase{"https://[::1]:8443/feed.xml", DataConnection::kConnected, DataConnection::kIdle},
        ResolvedUrlCase{"http://feeds.example.invalid/rss.xml", DataConnection::kFailed,
                        DataConnection::kFailed}));

TEST_F(DataConnectionTest, AUrlWithoutAHostIsNotMappedAndStartsNothing) {
    ScriptedResolver resolver;
    DataConnection connection(resolver.GetResolver(), 1h);
    // Covers an empty host, no scheme, an unsupported scheme and an empty string. Each is refused
    // without leaving idle and without reaching the resolver.
    for (const char16_t* url : {u"http:///feed.xml", u"feed.xml", u"ftp://example.com/feed.xml", u""}) {
        EXPECT_FALSE(connection.Establish(url, 0));
        EXPECT_EQ(connection.GetStatus(), DataConnection::kIdle);
    }
    EXPECT_TRUE(resolver.GetHosts().empty());
    // Nothing is shown for a URL that cannot be mapped, and the report stays armed.
    EXPECT_TRUE(reporter_.GetErrors().empty());
    EXPECT_TRUE(DataConnection::IsErrorReportArmed());
}

// With a resolver that answers when the test says, or never.
struct TransitionCase {
    const char* name;
    std::optional<HostResolution> answer; // none: the lookup is still running at the release
    DataConnection::Status settled;
    DataConnection::Status released;
    // Number of reports expected, zero or one.
    size_t reports;
};

void PrintTo(const TransitionCase& transition, std::ostream* out) {
    *out << transition.name;
}

class TransitionTest : public DataConnectionTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, StatusFollowsTheLookup) {
    const TransitionCase& expected = GetParam();
    ScriptedResolver resolver;
    DataConnection connection(resolver.GetResolver(), 1h);
    // The host handed to the resolver keeps its case and loses the scheme, port, path and query,
    // giving "Feeds.Example.com".
    ASSERT_TRUE(connection.Establish(u"http://Feeds.Example.com:8080/rss?x=1", 0));
    // The thread says it is connecting before it starts the lookup, which cannot answer yet.
    EXPECT_EQ(connection.GetStatus(), DataConnection::kConnecting);
    if (expected.answer) {
        resolver.Answer(*expected.answer);
    }
    // For Unanswered the wait is skipped, because it could only end at its poll limit.
    if (expected.settled != DataConnection::kConnecting) {
        EXPECT_EQ(WaitWhileConnecting(connection), expected.settled);
    }
    connection.Release();
    EXPECT_EQ(connection.GetStatus(), expected.released);
    if (expected.answer) {
        EXPECT_EQ(resolver.GetHosts(), std::vector<std::string>{"Feeds.Example.com"});
    }
    const std::vector<ConnectionError> errors = reporter_.GetErrors();
    ASSERT_EQ(errors.size(), expected.reports);
    if (!errors.empty()) {
        EXPECT_EQ(errors[0].host, "Feeds.Example.com");
        EXPECT_EQ(errors[0].reason, kNotFound.reason);
    }
    // The report is disarmed exactly when one was made, so the NotFound case stays disarmed until
    // the next ArmErrorReport.
    EXPECT_EQ(DataConnection::IsErrorReportArmed(), expected.reports == 0);
    // Clear brings even a failed connection back to idle, which Release does not.
    connection.Clear();
    EXPECT_EQ(connection.GetStatus(), DataConnection::kIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Lookups, TransitionTest,
    ::testing::Values(
        TransitionCase{"Found", kFound, DataConnection::kConnected, DataConnection::kIdle, 0},
        TransitionCase{"NotFound", kNotFound, DataConnection::kFailed, DataConnection::kFailed, 1},
        TransitionCase{"Unanswered", std::nullopt, DataConnection::kConnecting, DataConnection::kIdle, 0}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST_F(DataConnectionTest, ALookupWithoutAnAnswerInTimeFailsAndIsReported) {
    ScriptedResolver resolver;
    // A zero time limit makes the lookup give up before the scripted resolver ever answers, so the
    // failure carries the timeout reason rather than the resolver's.
    DataConnection connection(resolver.GetResolver(), 0ms);
    ASSERT_TRUE(connection.Establish(u"http://slow.example.com/", 0));
    EXPECT_EQ(WaitWhileConnecting(connection), DataConnection::kFailed);
    connection.Release();
    EXPECT_EQ(connection.GetStatus(), DataConnection::kFailed);
    const std::vector<ConnectionError> errors = reporter_.GetErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].host, "slow.example.com");
    EXPECT_EQ(errors[0].reason, "the name service did not answer in time");
    resolver.Answer(kFound);
}

// Rounds of failing connections, as rounds of refreshes: the report is shown once per arming.
struct ReportRound {
    bool armFirst;
    int failures;
    size_t newReports;
};

TEST_F(DataConnectionTest, TheReportIsMadeOncePerArmingAndNotWhileDisarmed) {
    // Trace: round one arms and fails three times, giving one report. Round two does not arm, and
    // its two failures give none. Round three arms and gives one. Round four arms again and its
    // two failures give one, for three reports in total, and the report is disarmed after every
    // round.
    const ReportRound rounds[] = {{true, 3, 1}, {false, 2, 0}, {true, 1, 1}, {true, 2, 1}};
    ScriptedResolver resolver;
    resolver.Answer(kNotFound);
    size_t reports = 0;
    for (const ReportRound& round : rounds) {
        if (round.armFirst) {
            DataConnection::ArmErrorReport();
        }
        for (int failure = 0; failure < round.failures; ++failure) {
            // A fresh connection for each failure, so the one-report limit comes from the shared
            // arming, not from any single connection.
            DataConnection connection(resolver.GetResolver(), 1h);
            ASSERT_TRUE(connection.Establish(u"http://feeds.example.com/rss", 0));
            EXPECT_EQ(WaitWhileConnecting(connection), DataConnection::kFailed);
        }
        reports += round.newReports;
        EXPECT_EQ(reporter_.GetErrors().size(), reports);
        EXPECT_FALSE(DataConnection::IsErrorReportArmed());
    }
}

TEST_F(DataConnectionTest, EstablishingAgainReleasesTheEarlierConnection) {
    ScriptedResolver hanging;
    DataConnection connection(hanging.GetResolver(), 1h);
    ASSERT_TRUE(connection.Establish(u"http://hangs.example.com/", 0));
    // The second Establish replaces the first lookup on the same connection. A single answer then
    // brings the connection to connected.
    ASSERT_TRUE(connection.Establish(u"http://hangs.example.com/other", 0));
    EXPECT_EQ(connection.GetStatus(), DataConnection::kConnecting);
    hanging.Answer(kFound);
    EXPECT_EQ(WaitWhileConnecting(connection), DataConnection::kConnected);
    // An unmappable URL returns false and also resets the connected connection to idle.
    EXPECT_FALSE(connection.Establish(u"http:///", 0));
    EXPECT_EQ(connection.GetStatus(), DataConnection::kIdle);
    EXPECT_FALSE(hanging.WaitedInVain());
}

TEST_F(DataConnectionTest, DestroyingAConnectionMidLookupReturnsAtOnceAndTheLookupIsJoinedLater) {
    ScriptedResolver hanging;
    {
        DataConnection connection(hanging.GetResolver(), 1h);
        ASSERT_TRUE(connection.Establish(u"http://hangs.example.com/feed.xml", 0));
        EXPECT_EQ(connection.GetStatus(), DataConnection::kConnecting);
        // The destructor must not wait for the lookup, which answers only below.
    }
    hanging.Answer(kFound);
    // JoinAbandonedHostLookups returns one here, the lookup that the destroyed connection left
    // running.
    EXPECT_EQ(JoinAbandonedHostLookups(), 1u);
    EXPECT_FALSE(hanging.WaitedInVain());
    // A stop is not a failure: nothing is shown and the report stays armed.
    EXPECT_TRUE(reporter_.GetErrors().empty());
    EXPECT_TRUE(DataConnection::IsErrorReportArmed());
}

TEST_F(DataConnectionTest, AReplacedReporterIsToldNothingMore) {
    ScriptedResolver resolver;
    resolver.Answer(kNotFound);
    RecordingReporter second;
    // Once replaced, only the second reporter receives the failure.
    DataConnection::SetErrorReporter(&second);
    DataConnection connection(resolver.GetResolver(), 1h);
    ASSERT_TRUE(connection.Establish(u"http://feeds.example.com/", 0));
    EXPECT_EQ(WaitWhileConnecting(connection), DataConnection::kFailed);
    EXPECT_TRUE(reporter_.GetErrors().empty());
    EXPECT_EQ(second.GetErrors().size(), 1u);
    // Restored because second is destroyed when the test body ends, before TearDown detaches the
    // reporter.
    DataConnection::SetErrorReporter(&reporter_);
}

} // namespace
} // namespace quillan
