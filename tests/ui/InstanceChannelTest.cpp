/*
 * Tests the channel that lets a second start reach an already running instance. The running
 * instance listens on a socket name derived from its home directory and calls its callback once
 * for each knock. Knock returns true only when a listener answers. Because Knock blocks, the tests
 * knock from a second thread while the test thread serves Qt events so that the listener can
 * accept.
 */
#include "ui/InstanceChannel.h"

#include "support/TemporaryDirectory.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace quillan::test {
namespace {

// Serves the channel's events until the knock from another thread has its answer.
bool KnockFromAnotherThread(const std::string& home) {
    // done is atomic because the knocker thread writes it while this thread polls it. answered is
    // read only after join, which orders it after the write.
    std::atomic<bool> done{false};
    bool answered = false;
    std::thread knocker([&] {
        answered = InstanceChannel::Knock(home);
        done = true;
    });
    // The deadline bounds the polling loop if the knock never returns; join still waits for the
    // thread after it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        // Each pass serves pending events for at most 10 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    knocker.join();
    return answered;
}

TEST(InstanceChannelTest, ASecondStartReachesTheRunningInstance) {
    TemporaryDirectory home;
    InstanceChannel running(home.Path());
    int knocks = 0;
    ASSERT_TRUE(running.Listen([&knocks] { ++knocks; }));
    EXPECT_TRUE(KnockFromAnotherThread(home.Path()));
    // A home path with a trailing "./" still reaches the same listener, so the name must come from
    // the path's normalised form.
    EXPECT_TRUE(KnockFromAnotherThread(home.Path() + "./"));
    EXPECT_EQ(knocks, 2);
}

TEST(InstanceChannelTest, NobodyAnswersOnAnotherHomeOrAfterTheInstanceWent) {
    TemporaryDirectory home;
    TemporaryDirectory other;
    {
        InstanceChannel running(home.Path());
        ASSERT_TRUE(running.Listen([] {}));
        // These knocks run on the test thread without serving events, because no answer is
        // expected; 200 is passed as Knock's second argument.
        EXPECT_FALSE(InstanceChannel::Knock(other.Path(), 200));
    }
    // Once the listening instance is destroyed, its home no longer answers.
    EXPECT_FALSE(InstanceChannel::Knock(home.Path(), 200));
    EXPECT_NE(InstanceChannel::GetSocketName(home.Path()), InstanceChannel::GetSocketName(other.Path()));
}

TEST(InstanceChannelTest, ASocketLeftByACrashedInstanceIsTakenOver) {
    TemporaryDirectory home;
    // The first channel is kept alive while the second listens, so the socket name is still held
    // when the second instance claims it.
    auto crashed = std::make_unique<InstanceChannel>(home.Path());
    ASSERT_TRUE(crashed->Listen([] {}));
    // A second listener on the same name stands for the restarted program; the name is taken over.
    InstanceChannel restarted(home.Path());
    int knocks = 0;
    ASSERT_TRUE(restarted.Listen([&knocks] { ++knocks; }));
    EXPECT_TRUE(KnockFromAnotherThread(home.Path()));
    // Only the second listener's callback counts knocks, so one counted knock shows that the knock
    // reached it.
    EXPECT_EQ(knocks, 1);
}

} // namespace
} // namespace quillan::test
