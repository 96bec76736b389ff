#pragma once

#include "ui/MprisTarget.h"

#include <QDBusConnection>
#include <QString>
#include <memory>

namespace quillan {

class MprisObject;

// Publishes the podcast player on the session bus as an MPRIS media player
// (org.mpris.MediaPlayer2 and its .Player interface), so that media keys and the desktop's sound
// menu can play, pause and stop it and show what plays. Without a bus it stays unregistered and
// the program goes on as before.
class MprisService {
public:
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kServiceName = "org.mpris.MediaPlayer2.quillan";

    // The target is not owned and must outlive the service.
    explicit MprisService(MprisTarget& target);
    ~MprisService();
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    // Registers on the connection (the session bus unless told otherwise); false when there is no
    // bus or the object cannot be registered. A name already taken by another instance is
    // registered with ".instance<pid>" added, as MPRIS asks.
    bool Register(const QDBusConnection& connection = QDBusConnection::sessionBus());
    void Unregister();
    bool IsRegistered() const { return registered_; }
    const QString& GetServiceName() const { return serviceName_; }

    // Tells the bus of a changed status or track; nothing when neither changed since last told.
    void NotifyChanged();

private:
    MprisTarget& target_;
    std::unique_ptr<MprisObject> object_;
    std::unique_ptr<QDBusConnection> connection_;
    QString serviceName_;
    bool registered_ = false;
    MprisTarget::Status lastStatus_ = MprisTarget::Status::Stopped;
    MprisTarget::Track lastTrack_;
};

} // namespace quillan
