/*
 * Checks QuitSignals, which catches SIGTERM and SIGINT, passes each one to its callback through
 * the Qt event loop, and on destruction puts back the handlers that were there before.
 */
#include "ui/QuitSignals.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quillan::test {
namespace {

// Serves events until the callback has run `expected` times or a minute passed.
void ServeUntil(const int& calls, int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (calls < expected && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

TEST(QuitSignalsTest, InterruptAndTerminateReachTheEventLoop) {
    int calls = 0;
    QuitSignals quitSignals([&calls] { ++calls; });
    ASSERT_TRUE(quitSignals.IsInstalled());
    // The callback does not run inside the signal handler, only once events are served.
    kill(getpid(), SIGTERM);
    ServeUntil(calls, 1);
    EXPECT_EQ(calls, 1);
    kill(getpid(), SIGINT);
    ServeUntil(calls, 2);
    EXPECT_EQ(calls, 2);
}

TEST(QuitSignalsTest, ThePreviousHandlersComeBack) {
    struct sigaction before {};
    // A null new action makes sigaction only read the current handler.
    sigaction(SIGTERM, nullptr, &before);
    {
        QuitSignals quitSignals([] {});
        struct sigaction during {};
        sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    // Leaving the scope destroyed quitSignals, which restored the earlier handler.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
} // namespace quillan::test
