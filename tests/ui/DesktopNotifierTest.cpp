/*
 * Checks the wording of the new-story notice and that a desktop notice fails quietly when no
 * session bus can be reached.
 */
#include "ui/DesktopNotifier.h"

#include <gtest/gtest.h>

namespace quillan::test {
namespace {

TEST(DesktopNotifierTest, TheNoticeCountsTheNewStories) {
    // Zero stories gives no text at all, one takes the singular, and any other count takes the
    // plural.
    EXPECT_TRUE(DesktopNotifier::DescribeNewStories(0).isEmpty());
    EXPECT_EQ(DesktopNotifier::DescribeNewStories(1), QStringLiteral("1 new story"));
    EXPECT_EQ(DesktopNotifier::DescribeNewStories(42), QStringLiteral("42 new stories"));
}

TEST(DesktopNotifierTest, WithoutASessionBusNothingIsShownAndNothingFails) {
    // The tests run without a session bus: the notice is refused quietly.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Points the bus address at a path that does not exist, so the connection attempt must fail
    // whatever bus the machine has.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillan-test-bus");
    DesktopNotifier notifier;
    EXPECT_FALSE(notifier.Notify(QStringLiteral("Quillan"), QStringLiteral("3 new stories")));
    // Restores the saved address so later tests see the environment as it was.
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

} // namespace
} // namespace quillan::test
