/*
 * Tests HostLookup, which resolves one host through the given resolver and runs a callback once
 * the answer is ready. A lookup destroyed before its answer comes does not block its scope; it is
 * left for JoinAbandonedHostLookups to join.
 */
#include "net/HostLookup.h"

#include "ScriptedResolver.h"

#include <gtest/gtest.h>

namespace quillan {
namespace {

using namespace std::chrono_literals;

const HostResolution kFound{.found = true, .addresses = {"192.0.2.7"}, .reason = {}};

TEST(HostLookupTest, TheAnswerArrivesWithACallOnTheLookupThread) {
    ScriptedResolver resolver;
    Event answered;
    const HostLookup lookup("feeds.example.com", resolver.GetResolver(), [&answered] { answered.Set(); });
    // GetAnswer stays empty until the resolver answers; the callback sets the event, and the
    // answer is read only after it.
    EXPECT_FALSE(lookup.GetAnswer().has_value());
    resolver.Answer(kFound);
    ASSERT_TRUE(answered.Wait(1min));
    const std::optional<HostResolution> answer = lookup.GetAnswer();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->found);
    EXPECT_EQ(answer->addresses, kFound.addresses);
    EXPECT_EQ(resolver.GetHosts(), std::vector<std::string>{"feeds.example.com"});
}

TEST(HostLookupTest, ALookupGivenUpOnIsJoinedByTheKeeperAndCallsNoOne) {
    // Leftovers from earlier tests are joined first, so the count of one below refers only to this
    // lookup.
    JoinAbandonedHostLookups();
    ScriptedResolver resolver;
    std::atomic<bool> called = false;
    {
        const HostLookup lookup("hangs.example.com", resolver.GetResolver(), [&called] { called = true; });
        // Going out of scope here must not wait for the resolver, which answers only below.
    }
    resolver.Answer(kFound);
    EXPECT_EQ(JoinAbandonedHostLookups(), 1u);
    EXPECT_FALSE(resolver.WaitedInVain());
    // The resolver did answer, but the callback of a lookup that was given up on is never run.
    EXPECT_FALSE(called.load());
}

} // namespace
} // namespace quillan
