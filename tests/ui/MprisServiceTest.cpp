/*
 * Runs MprisService against a private dbus-daemon, registering it on one connection and calling it
 * from a second, as a desktop would. FakeTarget stands in for the player: the service reads status
 * and track from it on demand and passes incoming media keys to it. Calls go out asynchronously,
 * and WaitFor pumps Qt events until they finish, so the service in the same process can answer.
 * The tests cover a missing bus, key delivery, property values, change signals counted with
 * dbus-monitor, and the name a second instance takes.
 */
#include "ui/MprisService.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace quillan {
namespace {

// A player whose status and track the test sets, recording the keys it is sent.
class FakeTarget : public MprisTarget {
public:
    // Keys are appended in arrival order so a test can compare the whole sequence.
    void OnMediaKey(MediaKey key) override { keys.push_back(key); }
    // Status and track come from the public fields on each call, so a test can change them after
    // registration and the next bus query sees the new values.
    Status GetStatus() const override { return status; }
    Track GetTrack() const override { return track; }

    std::vector<MediaKey> keys;
    Status status = Status::Stopped;
    Track track;
};

// Polls the condition until it is true or about 20 seconds pass, returning false on timeout. Each
// loop processes Qt events so pending D-Bus replies and process output get delivered, then sleeps
// 5 ms rather than spinning.
bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A bus daemon of the test's own, stopped when the test ends, with one connection for the player
// and one for the desktop that talks to it.
class MprisServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // --print-address=1 makes the daemon write its bus address to standard output, where SetUp
        // reads it as the first line. --nofork keeps the daemon as the child process that TearDown
        // kills.
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(10000)) {
            // GTEST_SKIP in SetUp skips the test body where no daemon can run, instead of failing
            // it.
            GTEST_SKIP() << "dbus-daemon cannot be started here (the dbus-daemon package provides it)";
        }
        // The address line can arrive some time after start, so this waits for a full line before
        // reading.
        ASSERT_TRUE(WaitFor([this] { return daemon_.canReadLine() || daemon_.waitForReadyRead(50); }));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
        // Suffixing the connection names with the test name keeps each test's named connections
        // apart.
        const QString suffix =
            QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
        playerName_ = QStringLiteral("player-") + suffix;
        desktopName_ = QStringLiteral("desktop-") + suffix;
    }

    void TearDown() override {
        // QDBusConnection keeps a named connection until disconnectFromBus, so both are released
        // before the daemon is killed.
        QDBusConnection::disconnectFromBus(playerName_);
        QDBusConnection::disconnectFromBus(desktopName_);
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(10000);
        }
    }

    // connectToBus with a name already in use returns that connection, so repeated calls share one
    // connection per side.
    QDBusConnection PlayerBus() { return QDBusConnection::connectToBus(address_, playerName_); }
    QDBusConnection DesktopBus() { return QDBusConnection::connectToBus(address_, desktopName_); }

    // Calls a method of the player's object from the desktop's side, running events meanwhile.
    QDBusMessage Call(const QString& service, const QString& interface, const QString& member,
                      const QList<QVariant>& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service, QLatin1String(MprisService::kObjectPath), interface, member);
        message.setArguments(arguments);
        // An async call waited on with WaitFor keeps events flowing, so the service served by this
        // same process can handle the call while the test waits.
        QDBusPendingCall pending = DesktopBus().asyncCall(message);
        // On timeout the failure is recorded and the unfinished reply is still returned.
        EXPECT_TRUE(WaitFor([&pending] { return pending.isFinished(); }));
        return pending.reply();
    }

    QVariant GetProperty(const QString& service, const QString& interface, const QString& name) {
        const QDBusMessage reply = Call(service, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        // An error reply, such as the one for an unknown property, yields an invalid QVariant.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {};
        }
        // Properties.Get wraps the value in a D-Bus variant, which is unwrapped here.
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    QProcess daemon_;
    QString address_;
    QString playerName_;
    QString desktopName_;
};

const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

TEST(MprisServiceNoBusTest, WithoutABusTheServiceStaysUnregisteredAndHarmless) {
    FakeTarget target;
    MprisService service(target);
    // A path that does not exist gives a connection that never connects, so Register must report
    // failure.
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                               QStringLiteral("mpris-no-bus"));
    EXPECT_FALSE(service.Register(none));
    EXPECT_FALSE(service.IsRegistered());
    // Changing the state and notifying while unregistered must simply return.
    target.status = MprisTarget::Status::Playing;
    service.NotifyChanged();
    QDBusConnection::disconnectFromBus(QStringLiteral("mpris-no-bus"));
}

TEST_F(MprisServiceTest, MediaKeysReachThePlayer) {
    FakeTarget target;
    MprisService service(target);
    ASSERT_TRUE(service.Register(PlayerBus()));
    EXPECT_EQ(service.GetServiceName(), QStringLiteral("org.mpris.MediaPlayer2.quillan"));
    // Each method must get an ordinary reply and reach the target as the matching key, in call
    // order.
    for (const char* member : {"PlayPause", "Play", "Pause", "Stop"}) {
        const QDBusMessage reply = Call(service.GetServiceName(), kPlayer, QLatin1String(member));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << member << ": " << reply.errorMessage().toStdString();
    }
    using Key = MprisTarget::MediaKey;
    EXPECT_EQ(target.keys, (std::vector<Key>{Key::PlayPause, Key::Play, Key::Pause, Key::Stop}));
    // A member the interface lacks gets an error reply, and no key reaches the target.
    const QDBusMessage unknown = Call(service.GetServiceName(), kPlayer, QStringLiteral("Shuffle"));
    EXPECT_EQ(unknown.type(), QDBusMessage::ErrorMessage);
}

TEST_F(MprisServiceTest, StatusAndMetadataDescribeThePodcast) {
    FakeTarget target;
    MprisService service(target);
    ASSERT_TRUE(service.Register(PlayerBus()));
    const QString name = service.GetServiceName();
    // FakeTarget's default status, Stopped, is reported as the string "Stopped".
    EXPECT_EQ(GetProperty(name, kPlayer, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Stopped"));
    target.status = MprisTarget::Status::Paused;
    target.track = {u"Episode one", u"file:///podcasts/one.mp3", 90.5};
    EXPECT_EQ(GetProperty(name, kPlayer, QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Paused"));
    const QVariant metadata = GetProperty(name, kPlayer, QStringLiteral("Metadata"));
    const QVariantMap map = qdbus_cast<QVariantMap>(metadata);
    EXPECT_EQ(map.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Episode one"));
    EXPECT_EQ(map.value(QStringLiteral("xesam:url")).toString(), QStringLiteral("file:///podcasts/one.mp3"));
    // mpris:length is in microseconds, so 90.5 seconds becomes 90,500,000.
    EXPECT_EQ(map.value(QStringLiteral("mpris:length")).toLongLong(), 90500000);
    EXPECT_EQ(
        GetProperty(name, QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")).toString(),
        QStringLiteral("Quillan"));
    EXPECT_FALSE(GetProperty(name, kPlayer, QStringLiteral("NoSuchProperty")).isValid());
}

TEST_F(MprisServiceTest, AChangeIsAnnouncedOnceOnTheBus) {
    QProcess monitor;
    // The match rule limits the monitor's output to PropertiesChanged signals, so counting that
    // word counts announcements.
    monitor.start(
        QStringLiteral("dbus-monitor"),
        {QStringLiteral("--address"), address_, QStringLiteral("type='signal',member='PropertiesChanged'")});
    if (!monitor.waitForStarted(10000)) {
        GTEST_SKIP() << "dbus-monitor cannot be started here (the dbus-bin package provides it)";
    }
    // The monitor announces itself with a signal of its own first.
    QByteArray output;
    // Waiting for the monitor's name signal makes sure it is listening before the service emits
    // anything.
    ASSERT_TRUE(WaitFor([&] {
        monitor.waitForReadyRead(20);
        output += monitor.readAll();
        return output.contains("NameAcquired") || output.contains("NameLost");
    }));
    FakeTarget target;
    MprisService service(target);
    ASSERT_TRUE(service.Register(PlayerBus()));
    service.NotifyChanged(); // nothing changed: nothing said
    target.status = MprisTarget::Status::Playing;
    service.NotifyChanged();
    // A second notify while the status is still Playing must send nothing more.
    service.NotifyChanged();
    // Clearing drops the monitor's greeting, so only the service's signals are counted.
    output.clear();
    ASSERT_TRUE(WaitFor([&] {
        monitor.waitForReadyRead(20);
        output += monitor.readAll();
        return output.contains("Playing");
    }));
    // Give a second announcement the time to arrive, were there one.
    target.status = MprisTarget::Status::Paused;
    service.NotifyChanged();
    ASSERT_TRUE(WaitFor([&] {
        monitor.waitForReadyRead(20);
        output += monitor.readAll();
        return output.contains("Paused");
    }));
    // Exactly two signals, one for Playing and one for Paused, show that the unchanged and the
    // repeated notifications stayed silent.
    EXPECT_EQ(output.count("PropertiesChanged"), 2) << output.toStdString();
    monitor.kill();
    monitor.waitForFinished(10000);
}

TEST_F(MprisServiceTest, ASecondInstanceTakesANameOfItsOwn) {
    FakeTarget first;
    FakeTarget second;
    MprisService one(first);
    MprisService two(second);
    ASSERT_TRUE(one.Register(PlayerBus()));
    // Both connections are on the same daemon, so the second service finds the base name already
    // taken.
    ASSERT_TRUE(two.Register(DesktopBus()));
    EXPECT_TRUE(two.GetServiceName().startsWith(QStringLiteral("org.mpris.MediaPlayer2.quillan.instance")));
    two.Unregister();
    EXPECT_FALSE(two.IsRegistered());
}

} // namespace
} // namespace quillan
