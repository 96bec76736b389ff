#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace quillan {

// The line between the running Quillan window of a home and a second start of the program on the
// same home: the first instance listens on a local socket named after the home, and a second start
// knocks there instead of opening a window, so that the running window comes to the front.
class InstanceChannel {
public:
    explicit InstanceChannel(const std::string& home);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // Starts listening; `onKnock` runs on this thread for every later start on the home. A socket
    // left behind by an instance that crashed is removed first. False when the socket cannot be
    // made.
    bool Listen(std::function<void()> onKnock);
    // Tells the instance running on the home that the program was started again; true when one
    // answered within the time limit.
    static bool Knock(const std::string& home, int timeLimitMilliseconds = 2000);
    // The socket's name: the same for every spelling of the home's path.
    static QString GetSocketName(const std::string& home);

private:
    QString name_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> onKnock_;
};

} // namespace quillan
