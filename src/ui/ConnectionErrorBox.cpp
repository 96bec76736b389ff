/*
 * Turns a connection failure, reported from any thread, into a critical message box. The box opens
 * over the parent widget on this object's thread, and nothing waits for it to close.
 */
#include "ui/ConnectionErrorBox.h"

#include "ui/ProgramMessageBox.h"

#include <QMetaObject>
#include <QString>

namespace quillan {

void ConnectionErrorBox::ReportConnectionError(const ConnectionError& error) {
    // Queued to this object's thread; dropped if the object is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            // The box is released from its unique_ptr because WA_DeleteOnClose makes Qt delete it
            // on close. open() returns at once, unlike exec(). parent_ is a QPointer, so a
            // destroyed parent reads as null and the box opens on its own.
            QMessageBox* box = CreateMessageBox(error, parent_).release();
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        },
        Qt::QueuedConnection);
}

std::unique_ptr<QMessageBox> ConnectionErrorBox::CreateMessageBox(const ConnectionError& error,
                                                                  QWidget* parent) {
    const QString text = QStringLiteral("Unable to connect to %1: %2.")
                             .arg(QString::fromStdString(error.host), QString::fromStdString(error.reason));
    return CreateProgramMessageBox(QMessageBox::Critical, text, parent);
}

} // namespace quillan
