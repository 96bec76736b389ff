/*
 * Turns a count of new stories into notice text and shows a notice through the freedesktop
 * notification service on the session bus. Notify reports false when the bus is down, the service
 * is absent or the call brings back no valid reply.
 */
#include "ui/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace quillan {

namespace {

// How long the notice stays, in milliseconds.
constexpr int kNoticeTimeout = 8000;

} // namespace

QString DesktopNotifier::DescribeNewStories(uint32_t count) {
    if (count == 0) {
        return {};
    }
    return count == 1 ? QStringLiteral("1 new story") : QStringLiteral("%1 new stories").arg(count);
}

bool DesktopNotifier::Notify(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusInterface service(QStringLiteral("org.freedesktop.Notifications"),
                           QStringLiteral("/org/freedesktop/Notifications"),
                           QStringLiteral("org.freedesktop.Notifications"), bus);
    if (!service.isValid()) {
        return false;
    }
    // A replaces id of 0 asks for a new notice rather than replacing one; no actions and no hints
    // are sent, and the notice expires after kNoticeTimeout milliseconds.
    const QDBusReply<uint> reply = service.call(QStringLiteral("Notify"), QStringLiteral("Quillan"), 0u,
                                                QStringLiteral("application-rss+xml"), summary, body,
                                                QStringList(), QVariantMap(), kNoticeTimeout);
    return reply.isValid();
}

} // namespace quillan
