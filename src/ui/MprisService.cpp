/*
 * Exposes the podcast player on D-Bus as an MPRIS media player. MprisService keeps a copy of the
 * connection and an MprisObject registered as a virtual object at kObjectPath, then claims the
 * service name. MprisObject answers each incoming call by queuing it to its own thread, where it
 * reads status and track from the MprisTarget and passes media-key methods to OnMediaKey.
 * Properties are built fresh for each request, and NotifyChanged compares the target's status and
 * track with the last values sent and signals only those that differ. NotifyChanged sends nothing
 * until Register has succeeded.
 */
#include "ui/MprisService.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QStringList>
#include <QVariantMap>

namespace quillan {

namespace {

const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");

// Returned by introspect and wrapped in a node element by Handle; its properties are exactly the
// keys GetProperties fills, so introspection, Get and GetAll agree.
const char* const kInterfaceXml = R"(<interface name="org.mpris.MediaPlayer2">
  <method name="Raise"/>
  <method name="Quit"/>
  <property name="CanQuit" type="b" access="read"/>
  <property name="CanRaise" type="b" access="read"/>
  <property name="HasTrackList" type="b" access="read"/>
  <property name="Identity" type="s" access="read"/>
  <property name="SupportedUriSchemes" type="as" access="read"/>
  <property name="SupportedMimeTypes" type="as" access="read"/>
</interface>
<interface name="org.mpris.MediaPlayer2.Player">
  <method name="Next"/>
  <method name="Previous"/>
  <method name="Pause"/>
  <method name="PlayPause"/>
  <method name="Stop"/>
  <method name="Play"/>
  <signal name="Seeked"><arg name="Position" type="x"/></signal>
  <property name="PlaybackStatus" type="s" access="read"/>
  <property name="Rate" type="d" access="read"/>
  <property name="Metadata" type="a{sv}" access="read"/>
  <property name="MinimumRate" type="d" access="read"/>
  <property name="MaximumRate" type="d" access="read"/>
  <property name="CanGoNext" type="b" access="read"/>
  <property name="CanGoPrevious" type="b" access="read"/>
  <property name="CanPlay" type="b" access="read"/>
  <property name="CanPause" type="b" access="read"/>
  <property name="CanSeek" type="b" access="read"/>
  <property name="CanControl" type="b" access="read"/>
</interface>
)";

QString ToQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

QString StatusName(MprisTarget::Status status) {
    switch (status) {
    case MprisTarget::Status::Playing:
        return QStringLiteral("Playing");
    case MprisTarget::Status::Paused:
        return QStringLiteral("Paused");
    case MprisTarget::Status::Stopped:
        // Stopped, and any value outside the three cases, fall through to the Stopped name below.
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MakeMetadata(const MprisTarget::Track& track) {
    QVariantMap metadata;
    // With no podcast loaded the metadata holds only the MPRIS no-track id, without title or
    // address.
    if (track.url.empty()) {
        metadata.insert(QStringLiteral("mpris:trackid"),
                        QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack")));
        return metadata;
    }
    // Every loaded podcast gets the same fixed track id, so podcasts differ in metadata only by
    // title, address and length.
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/Quillan/Podcast")));
    metadata.insert(QStringLiteral("xesam:title"), ToQString(track.title));
    metadata.insert(QStringLiteral("xesam:url"), ToQString(track.url));
    if (track.seconds > 0) {
        // MPRIS lengths are microseconds: 90.5 seconds becomes 90500000. An unknown length of 0
        // leaves the key out.
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(track.seconds * 1e6));
    }
    return metadata;
}

} // namespace

// The object at /org/mpris/MediaPlayer2: answers the two MPRIS interfaces and their properties on
// the window's thread, whichever thread the bus delivers the call on.
class MprisObject : public QDBusVirtualObject {
public:
    explicit MprisObject(MprisTarget& target) : target_(target) {}

    // Any interface other than the two MPRIS ones yields an empty map, so GetAll answers with no
    // properties and Get finds no name.
    QVariantMap GetProperties(const QString& interface) const {
        QVariantMap properties;
        if (interface == kRootInterface) {
            properties.insert(QStringLiteral("CanQuit"), false);
            properties.insert(QStringLiteral("CanRaise"), false);
            properties.insert(QStringLiteral("HasTrackList"), false);
            properties.insert(QStringLiteral("Identity"), QStringLiteral("Quillan"));
            properties.insert(
                QStringLiteral("SupportedUriSchemes"),
                QStringList{QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")});
            properties.insert(QStringLiteral("SupportedMimeTypes"), QStringList{});
        } else if (interface == kPlayerInterface) {
            properties.insert(QStringLiteral("PlaybackStatus"), StatusName(target_.GetStatus()));
            // Rate is fixed at 1.0, with the minimum and maximum pinned to the same value.
            properties.insert(QStringLiteral("Rate"), 1.0);
            properties.insert(QStringLiteral("Metadata"), MakeMetadata(target_.GetTrack()));
            properties.insert(QStringLiteral("MinimumRate"), 1.0);
            properties.insert(QStringLiteral("MaximumRate"), 1.0);
            properties.insert(QStringLiteral("CanGoNext"), false);
            properties.insert(QStringLiteral("CanGoPrevious"), false);
            // Play and pause are offered and seeking is not, as Handle serves the play, pause and
            // stop keys and no seek method.
            properties.insert(QStringLiteral("CanPlay"), true);
            properties.insert(QStringLiteral("CanPause"), true);
            properties.insert(QStringLiteral("CanSeek"), false);
            properties.insert(QStringLiteral("CanControl"), true);
        }
        return properties;
    }

    // QDBusVirtualObject:
    QString introspect(const QString&) const override { return QString::fromUtf8(kInterfaceXml); }

    // Returning true claims every message at this path; the reply, errors included, is sent later
    // by Handle. Message and connection are copied into the lambda because the queued call runs
    // after this returns.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // The target belongs to the window's thread: the call is answered there.
        QMetaObject::invokeMethod(
            this, [this, message, connection] { Handle(message, connection); }, Qt::QueuedConnection);
        return true;
    }

private:
    void Handle(const QDBusMessage& message, const QDBusConnection& connection) {
        QDBusConnection bus = connection;
        const QString interface = message.interface();
        const QString member = message.member();
        if (interface == kPropertiesInterface) {
            bus.send(HandleProperties(message));
            return;
        }
        if (interface == kIntrospectableInterface && member == QLatin1String("Introspect")) {
            bus.send(message.createReply(QStringLiteral("<node>") + introspect(message.path()) +
                                         QStringLiteral("</node>")));
            return;
        }
        // Raise and Quit are acknowledged and do nothing, in line with CanRaise and CanQuit being
        // false.
        if (interface == kRootInterface &&
            (member == QLatin1String("Raise") || member == QLatin1String("Quit"))) {
            bus.send(message.createReply());
            return;
        }
        // A call with no interface name is matched against the player's methods only.
        if (interface == kPlayerInterface || interface.isEmpty()) {
            static const std::pair<const char*, MprisTarget::MediaKey> kKeys[] = {
                {"PlayPause", MprisTarget::MediaKey::PlayPause},
                {"Play", MprisTarget::MediaKey::Play},
                {"Pause", MprisTarget::MediaKey::Pause},
                {"Stop", MprisTarget::MediaKey::Stop}};
            for (const auto& [name, key] : kKeys) {
                if (member == QLatin1String(name)) {
                    target_.OnMediaKey(key);
                    bus.send(message.createReply());
                    return;
                }
            }
            // Next and Previous succeed without effect; CanGoNext and CanGoPrevious being false
            // tells clients there is nothing to go to.
            if (member == QLatin1String("Next") || member == QLatin1String("Previous")) {
                bus.send(message.createReply());
                return;
            }
        }
        // Any call not matched above, such as Seek on the player interface, gets UnknownMethod
        // naming member and interface.
        bus.send(message.createErrorReply(QDBusError::UnknownMethod,
                                          QStringLiteral("No method %1 in %2").arg(member, interface)));
    }

    QDBusMessage HandleProperties(const QDBusMessage& message) const {
        const QList<QVariant> arguments = message.arguments();
        // A missing first argument reads as an empty string, which GetProperties answers with an
        // empty map.
        const QString interface = arguments.value(0).toString();
        if (message.member() == QLatin1String("GetAll")) {
            return message.createReply(GetProperties(interface));
        }
        if (message.member() == QLatin1String("Get")) {
            const QVariantMap properties = GetProperties(interface);
            const QString name = arguments.value(1).toString();
            // For example, Get of "Volume" on the player interface finds no such key and gets
            // InvalidArgs.
            if (!properties.contains(name)) {
                return message.createErrorReply(QDBusError::InvalidArgs,
                                                QStringLiteral("No property %1 in %2").arg(name, interface));
            }
            return message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name))));
        }
        // Set, and any other member of the Properties interface, is refused because every property
        // here is read-only.
        return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                                        QStringLiteral("The player's properties are read-only"));
    }

    MprisTarget& target_;
};

MprisService::MprisService(MprisTarget& target) : target_(target) {}

MprisService::~MprisService() {
    // Unregistering first means the bus no longer refers to object_ when the members destroy it.
    Unregister();
}

bool MprisService::Register(const QDBusConnection& connection) {
    // Any earlier registration is dropped first, so calling Register twice leaves one
    // registration, on the new connection.
    Unregister();
    if (!connection.isConnected()) {
        return false;
    }
    connection_ = std::make_unique<QDBusConnection>(connection);
    object_ = std::make_unique<MprisObject>(target_);
    // The object is registered before the name is claimed; on failure both the object and the
    // connection copy are released and nothing stays registered.
    if (!connection_->registerVirtualObject(QLatin1String(kObjectPath), object_.get())) {
        object_.reset();
        connection_.reset();
        return false;
    }
    serviceName_ = QLatin1String(kServiceName);
    if (!connection_->registerService(serviceName_)) {
        // A taken name gets the process id appended: with pid 4242 it becomes
        // org.mpris.MediaPlayer2.quillan.instance4242. If that fails too, the object registration
        // is undone.
        serviceName_ += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!connection_->registerService(serviceName_)) {
            connection_->unregisterObject(QLatin1String(kObjectPath));
            object_.reset();
            connection_.reset();
            serviceName_.clear();
            return false;
        }
    }
    registered_ = true;
    // The values at registration are the baseline, so the first NotifyChanged reports only changes
    // made after it.
    lastStatus_ = target_.GetStatus();
    lastTrack_ = target_.GetTrack();
    return true;
}

void MprisService::Unregister() {
    if (!registered_) {
        return;
    }
    // The name goes before the object, and object_ is deleted only after it is unregistered.
    connection_->unregisterService(serviceName_);
    connection_->unregisterObject(QLatin1String(kObjectPath));
    object_.reset();
    connection_.reset();
    serviceName_.clear();
    registered_ = false;
}

void MprisService::NotifyChanged() {
    if (!registered_) {
        return;
    }
    const MprisTarget::Status status = target_.GetStatus();
    const MprisTarget::Track track = target_.GetTrack();
    QVariantMap changed;
    // Each part is compared with the last value sent and recorded as sent in the same step.
    if (status != lastStatus_) {
        changed.insert(QStringLiteral("PlaybackStatus"), StatusName(status));
        lastStatus_ = status;
    }
    if (!(track == lastTrack_)) {
        changed.insert(QStringLiteral("Metadata"), MakeMetadata(track));
        lastTrack_ = track;
    }
    // Repeated calls without a change send no signal.
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kObjectPath), kPropertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface, the changed values and an empty list of invalidated
    // names; a pause alone sends PlaybackStatus "Paused" and no Metadata.
    signal << kPlayerInterface << changed << QStringList();
    connection_->send(signal);
}

} // namespace quillan
