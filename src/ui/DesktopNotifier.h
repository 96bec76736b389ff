#pragma once

#include <QString>
#include <cstdint>

namespace quillan {

// Tells the desktop of news through the freedesktop notification service on the session bus. A
// desktop without the service, or without a session bus, simply gets no notice.
class DesktopNotifier {
public:
    // The notice's text for so many new stories; empty for none.
    static QString DescribeNewStories(uint32_t count);
    // Shows a notice; false when no notification service answered.
    bool Notify(const QString& summary, const QString& body);
};

} // namespace quillan
