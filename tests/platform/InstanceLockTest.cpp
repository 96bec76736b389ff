/*
 * Tests the single-instance lock taken on a home directory: a second holder is refused whether it
 * is in the same process or a forked child, a lock left by a process that exited is free again,
 * and ownership follows moves. RunInChild forks so that the child's outcome comes back to the
 * parent as its exit status.
 */
#include "platform/InstanceLock.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillan {

namespace {

// Runs `body` in a child process and returns its exit status (or -1 when it did not exit).
template <typename Body> int RunInChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        // _exit skips atexit handlers and static destructors, so the child ends without running
        // cleanup copied from the parent.
        _exit(body());
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal all give -1, which no test
    // accepts.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

TEST(InstanceLockTest, SecondHolderInTheSameProcessIsRefusedUntilRelease) {
    test::TemporaryDirectory home;
    InstanceLock first;
    ASSERT_EQ(first.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);
    EXPECT_TRUE(first.IsHeld());
    // The holder's process id is recorded and can be read without holding the lock.
    EXPECT_EQ(InstanceLock::GetHolderProcessId(home.Path()), getpid());

    InstanceLock second;
    EXPECT_EQ(second.TryAcquire(home.Path()), InstanceLockStatus::kBusy);
    EXPECT_FALSE(second.IsHeld());
    // A refused attempt leaves the holder's id in place.
    EXPECT_EQ(InstanceLock::GetHolderProcessId(home.Path()), getpid());

    first.Release();
    // Once released, the recorded id reads as 0.
    EXPECT_EQ(InstanceLock::GetHolderProcessId(home.Path()), 0);
    EXPECT_EQ(second.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);
}

TEST(InstanceLockTest, AnotherProcessIsRefusedWhileHeld) {
    test::TemporaryDirectory home;
    InstanceLock lock;
    ASSERT_EQ(lock.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);
    const int childStatus = RunInChild([&] {
        InstanceLock other;
        return other.TryAcquire(home.Path()) == InstanceLockStatus::kBusy ? 0 : 1;
    });
    EXPECT_EQ(childStatus, 0);
}

TEST(InstanceLockTest, LockOfAProcessThatEndedWithoutReleasingIsFree) {
    test::TemporaryDirectory home;
    const int childStatus = RunInChild([&] {
        // Held and never released: the process ends with the lock taken, as a crash would.
        static InstanceLock abandoned;
        return abandoned.TryAcquire(home.Path()) == InstanceLockStatus::kAcquired ? 0 : 1;
    });
    ASSERT_EQ(childStatus, 0);
    InstanceLock lock;
    // The parent acquires, so a lock whose holder has exited counts as free.
    EXPECT_EQ(lock.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);
}

TEST(InstanceLockTest, MovedLockStaysHeldByItsNewOwner) {
    test::TemporaryDirectory home;
    InstanceLock first;
    ASSERT_EQ(first.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);
    InstanceLock moved(std::move(first));
    // The moved-from lock reports not held, and releasing it leaves the lock in moved untouched.
    EXPECT_FALSE(first.IsHeld());
    EXPECT_TRUE(moved.IsHeld());
    first.Release();
    InstanceLock other;
    EXPECT_EQ(other.TryAcquire(home.Path()), InstanceLockStatus::kBusy);

    InstanceLock assigned;
    assigned = std::move(moved);
    EXPECT_EQ(other.TryAcquire(home.Path()), InstanceLockStatus::kBusy);
    // Assigning an empty lock releases the one held, so other can now acquire.
    assigned = InstanceLock();
    EXPECT_EQ(other.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);
}

TEST(InstanceLockTest, HomeThatDoesNotExistFails) {
    test::TemporaryDirectory parent;
    InstanceLock lock;
    // A missing directory gives kFailed, distinct from kBusy.
    EXPECT_EQ(lock.TryAcquire(parent.Path() + "missing/"), InstanceLockStatus::kFailed);
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace quillan
