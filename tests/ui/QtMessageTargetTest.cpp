/*
 * Checks QtMessageTarget, which delivers messages to a handler that runs on the thread owning the
 * target, with Qt's event loop doing the delivery. Post queues a message and returns at once. Send
 * blocks its caller until the handler's result is ready, or calls the handler directly when made
 * on the owning thread. ServePending handles the queue immediately, and Close or destruction frees
 * blocked senders with a result of zero. Workers are started with WorkerThread bodies, and the
 * test thread owns each target and serves it.
 */
#include "ui/QtMessageTarget.h"

#include "platform/WorkerThread.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace quillan {
namespace {

// Runs the event loop until the predicate holds; false if it still does not after a generous limit.
bool ProcessEventsUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Each call serves events for at most 10 ms before the predicate is checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(QtMessageTargetTest, PostsFromAWorkerArriveInTheOrderTheyWereMade) {
    std::vector<uint32_t> numbers;
    QtMessageTarget target([&](const Message& message) {
        numbers.push_back(message.number);
        return intptr_t(0);
    });
    WorkerThread worker;
    worker.Start([&](WorkerThread&) {
        for (uint32_t number = 1; number <= 200; ++number) {
            // Each post carries wParam 2n and lParam -n, but only the numbers are checked for
            // order.
            target.Post(number, number * 2, -intptr_t(number));
        }
    });
    // Posts reach the handler only while this thread serves events, so all 200 must arrive before
    // the worker is joined.
    ASSERT_TRUE(ProcessEventsUntil([&] { return numbers.size() == 200; }));
    worker.Stop();
    for (uint32_t index = 0; index < 200; ++index) {
        EXPECT_EQ(numbers[index], index + 1);
    }
}

TEST(QtMessageTargetTest, ASendFromAWorkerReturnsTheHandlersResultComputedOnTheTargetsThread) {
    std::thread::id handledOn;
    QtMessageTarget target([&](const Message& message) {
        handledOn = std::this_thread::get_id();
        // For the send below this gives 40 + 2 = 42.
        return intptr_t(message.wParam) + message.lParam;
    });
    std::atomic<intptr_t> result{0};
    std::atomic<bool> ended{false};
    WorkerThread worker;
    worker.Start([&](WorkerThread&) {
        result = target.Send(2026, 40, 2);
        ended = true;
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return ended.load(); }));
    worker.Stop();
    EXPECT_EQ(result.load(), 42);
    // Matching the test thread's id shows that the handler ran on the target's thread, not on the
    // worker.
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST(QtMessageTargetTest, ASendFromTheTargetsOwnThreadRunsTheHandlerAtOnce) {
    int calls = 0;
    QtMessageTarget target([&](const Message& message) {
        ++calls;
        return intptr_t(message.number) + 1;
    });
    // 2028 + 1, computed during the call itself, with no event loop involved.
    EXPECT_EQ(target.Send(2028), 2029);
    EXPECT_EQ(calls, 1);
}

TEST(QtMessageTargetTest, APostWaitsForTheEventLoopAndServePendingHandlesItAtOnce) {
    int calls = 0;
    QtMessageTarget target([&](const Message&) {
        ++calls;
        return intptr_t(0);
    });
    target.Post(2025);
    target.Post(2027);
    // Posting alone never runs the handler.
    EXPECT_EQ(calls, 0);
    // ServePending returns how many messages it handled, here both posts.
    EXPECT_EQ(target.ServePending(), 2u);
    EXPECT_EQ(calls, 2);
    // The wake-ups still in the event queue find nothing left to do.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
}

TEST(QtMessageTargetTest, CloseReleasesABlockedSenderWithZeroAndDropsLaterMessages) {
    int calls = 0;
    QtMessageTarget target([&](const Message&) {
        ++calls;
        return intptr_t(7);
    });
    std::atomic<bool> ended{false};
    std::atomic<intptr_t> result{-1};
    WorkerThread worker;
    worker.Start([&](WorkerThread&) {
        result = target.Send(2029);
        ended = true;
    });
    // Spins until the worker's Send is queued, so that Close meets a sender that is actually
    // blocked.
    while (target.GetPendingCount() == 0) {
        std::this_thread::yield();
    }
    target.Close();
    // Joining without serving anything: the sender must already be free.
    worker.Stop();
    EXPECT_TRUE(ended.load());
    EXPECT_EQ(result.load(), 0);
    // After Close, Post is dropped and Send returns 0 at once, with the handler never called.
    target.Post(2025);
    EXPECT_EQ(target.Send(2028), 0);
    EXPECT_EQ(target.ServePending(), 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(QtMessageTargetTest, DestroyingTheTargetReleasesABlockedSender) {
    auto target = std::make_unique<QtMessageTarget>([](const Message&) { return intptr_t(7); });
    std::atomic<intptr_t> result{-1};
    WorkerThread worker;
    worker.Start([&](WorkerThread&) { result = target->Send(2029); });
    while (target->GetPendingCount() == 0) {
        std::this_thread::yield();
    }
    // Destroying the target with a send pending must release the worker as Close does.
    target.reset();
    worker.Stop();
    EXPECT_EQ(result.load(), 0);
}

// The shape of the request workers' Stop: the user-interface thread joins a worker that is blocked
// in Send, serving the target between its looks at the worker.
TEST(QtMessageTargetTest, JoiningAWorkerBlockedInSendWhileServingTheTargetDoesNotDeadlock) {
    QtMessageTarget target([](const Message& message) { return intptr_t(message.wParam) * 10; });
    std::atomic<bool> ended{false};
    std::vector<intptr_t> results;
    WorkerThread worker;
    // The worker sends only after a stop has been requested, which reproduces a join that races a
    // blocking Send.
    worker.Start([&](WorkerThread& self) {
        while (!self.ShouldStop()) {
            self.WaitForWork(std::chrono::milliseconds(250));
        }
        for (uintptr_t value = 1; value <= 3; ++value) {
            // Each Send blocks until ServePending on the test thread runs it, giving wParam × 10.
            results.push_back(target.Send(2030, value));
        }
        ended = true;
    });
    // Requesting the stop without joining, then serving until the worker finishes, avoids the
    // deadlock a direct Stop would cause: nothing would serve the sends that Stop waits on.
    worker.RequestStop();
    while (!ended) {
        target.ServePending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.Stop();
    EXPECT_EQ(results, (std::vector<intptr_t>{10, 20, 30}));
}

} // namespace
} // namespace quillan
