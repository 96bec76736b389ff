/*
 * Tests the message loop and its threading helpers: messages posted or sent from a WorkerThread
 * are handled on the thread that pumps the loop, in posting order, and Send waits for its
 * handler's result. It also checks that WorkerThread::Stop wakes and joins a waiting thread, and
 * that Event resets itself after one waiter by default and stays set in manual mode.
 */
#include "platform/MessageLoop.h"

#include "platform/WorkerThread.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillan {
namespace {

using namespace std::chrono_literals;

TEST(MessageLoopTest, PostedMessagesArriveInOrderOnTheOwningThread) {
    std::vector<uint32_t> received;
    const auto owner = std::this_thread::get_id();
    bool onOwner = true;
    MessageLoop loop([&](const Message& message) {
        // Once any message is handled off the owning thread this stays false.
        onOwner = onOwner && std::this_thread::get_id() == owner;
        received.push_back(message.number);
        return intptr_t{0};
    });
    WorkerThread worker;
    worker.Start([&](WorkerThread&) {
        for (uint32_t number = 2025; number <= 2030; ++number) {
            loop.Post(number);
        }
    });
    // Handles messages on this thread until six have arrived or 10 seconds pass.
    ASSERT_TRUE(loop.PumpUntil([&] { return received.size() == 6; }, 10s));
    EXPECT_TRUE(onOwner);
    EXPECT_EQ(received, (std::vector<uint32_t>{2025, 2026, 2027, 2028, 2029, 2030}));
}

TEST(MessageLoopTest, SendBlocksUntilHandledAndReturnsTheResult) {
    int handledBeforeReturn = 0;
    MessageLoop loop([&](const Message& message) {
        ++handledBeforeReturn;
        // With wParam 20 and lParam 2 this gives 20 * 2 + 2 = 42.
        return static_cast<intptr_t>(message.wParam * 2 + message.lParam);
    });
    intptr_t result = 0;
    int handledWhenSendReturned = -1;
    std::atomic<bool> finished = false;
    WorkerThread worker;
    worker.Start([&](WorkerThread&) {
        result = loop.Send(3025, 20, 2);
        // Read right after Send returns, the counter shows the handler ran once before the return.
        handledWhenSendReturned = handledBeforeReturn;
        finished = true;
        // Setting the flag posts no message, so Wake makes the pump check finished again.
        loop.Wake();
    });
    ASSERT_TRUE(loop.PumpUntil([&] { return finished.load(); }, 10s));
    worker.Stop();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handledWhenSendReturned, 1);
    // From the owning thread a send is handled at once.
    EXPECT_EQ(loop.Send(1, 1, 1), 3);
}

TEST(WorkerThreadTest, StopWakesAWaitingThreadAndJoinsIt) {
    WorkerThread worker;
    std::atomic<bool> woken = false;
    std::atomic<bool> sawStop = false;
    ASSERT_TRUE(worker.Start([&](WorkerThread& self) {
        // Without the stop request's wake-up this would wait for an hour.
        woken = self.WaitForWork(1h);
        sawStop = self.ShouldStop();
    }));
    // A second Start while running is refused.
    EXPECT_FALSE(worker.Start([](WorkerThread&) {}));
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(woken.load());
    EXPECT_TRUE(sawStop.load());
    // Stopping a worker that is already stopped is allowed.
    worker.Stop();
}

TEST(EventTest, WaitEndsWhenTheEventFires) {
    Event event;
    WorkerThread worker;
    worker.Start([&](WorkerThread&) { event.Set(); });
    EXPECT_TRUE(event.Wait(1h));
    EXPECT_FALSE(event.IsSet()); // auto-reset lets one waiter through
    // The single waiter consumed the signal, so a short wait now times out.
    EXPECT_FALSE(event.Wait(1ms));

    Event manual(Event::Mode::ManualReset);
    manual.Set();
    EXPECT_TRUE(manual.Wait(1ms));
    EXPECT_TRUE(manual.Wait(1ms));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(1ms));
}

} // namespace
} // namespace quillan
