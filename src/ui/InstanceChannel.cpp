/*
 * Derives a local socket name from the home path and uses it from both sides. In the running
 * instance, Listen serves the socket, answers each "raise" line with "ok" and calls the knock
 * handler. From a second start, Knock connects, sends the line and waits for the answer. Both
 * sides compute the name the same way, so they meet only when they resolve the home to the same
 * path.
 */
#include "ui/InstanceChannel.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace quillan {

namespace {

// What a second start writes, and what the running instance answers.
constexpr char kKnock[] = "raise\n";
constexpr char kAnswer[] = "ok\n";

} // namespace

InstanceChannel::InstanceChannel(const std::string& home) : name_(GetSocketName(home)) {}

InstanceChannel::~InstanceChannel() {
    if (server_) {
        server_->close();
    }
}

QString InstanceChannel::GetSocketName(const std::string& home) {
    const QString canonical = QDir(QString::fromStdString(home)).canonicalPath();
    // A home that does not exist yet has no canonical path, so its cleaned spelling is hashed
    // instead.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(QString::fromStdString(home)) : canonical;
    const QByteArray digest =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("quillan-") + QString::fromLatin1(digest);
}

bool InstanceChannel::Listen(std::function<void()> onKnock) {
    onKnock_ = std::move(onKnock);
    server_ = std::make_unique<QLocalServer>();
    // Limits access to the socket to the current user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The home's writer lock is held by now, so a socket of that name belongs to a dead instance.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) {
        server_.reset();
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Only a whole line is checked. A knock that arrives in pieces is left until a
                // later readyRead completes the line.
                if (socket->canReadLine() && socket->readLine() == kKnock) {
                    socket->write(kAnswer);
                    socket->flush();
                    if (onKnock_) {
                        onKnock_();
                    }
                }
            });
        }
    });
    return true;
}

bool InstanceChannel::Knock(const std::string& home, int timeLimitMilliseconds) {
    QLocalSocket socket;
    socket.connectToServer(GetSocketName(home));
    if (!socket.waitForConnected(timeLimitMilliseconds)) {
        return false;
    }
    socket.write(kKnock);
    if (!socket.waitForBytesWritten(timeLimitMilliseconds)) {
        return false;
    }
    while (!socket.canReadLine()) {
        // Each wait gets the full limit on its own, so a slow answer can take several limits in
        // all.
        if (!socket.waitForReadyRead(timeLimitMilliseconds)) {
            return false;
        }
    }
    return socket.readLine() == kAnswer;
}

} // namespace quillan
