#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "support/TemporaryDirectory.h"
#include "ui/InstanceChannel.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace quillan::test {
namespace {

struct SecondStart {
    int exitCode = -1;
    QString errors;
};

// Starts the program on `home` as a second process and waits for it to end, serving this
// process's events meanwhile so that a knock on the first instance's socket is answered.
SecondStart StartProgramAgain(const std::string& home) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLAN_HOME"), QString::fromStdString(home));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLAN_PROGRAM_PATH), {});
    EXPECT_TRUE(program.waitForStarted(10000));
    for (int round = 0; round < 3000 && program.state() != QProcess::NotRunning; ++round) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        program.waitForFinished(10);
    }
    EXPECT_EQ(program.state(), QProcess::NotRunning) << "the second start did not end";
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(SecondStartTest, ASecondStartBringsTheRunningWindowForwardAndEnds) {
    TemporaryHome home;
    InstanceLock lock;
    ASSERT_EQ(lock.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);
    InstanceChannel channel(home.Path());
    int knocks = 0;
    ASSERT_TRUE(channel.Listen([&knocks] { ++knocks; }));

    const SecondStart second = StartProgramAgain(home.Path());
    EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_EQ(knocks, 1);
    // The second start opened no window: it made no tree of its own.
    EXPECT_FALSE(PathExists(home.Path() + "MyChannels.xml"));
}

TEST(SecondStartTest, AHomeHeldByAWriterWithoutAWindowEndsTheStartWithAMessage) {
    TemporaryHome home;
    InstanceLock lock;
    ASSERT_EQ(lock.TryAcquire(home.Path()), InstanceLockStatus::kAcquired);

    const SecondStart second = StartProgramAgain(home.Path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.errors.contains(QStringLiteral("close it first"))) << second.errors.toStdString();
    EXPECT_FALSE(PathExists(home.Path() + "MyChannels.xml"));
}

} // namespace
} // namespace quillan::test
