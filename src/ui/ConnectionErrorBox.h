#pragma once

#include "net/ConnectionErrorReporter.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace quillan {

// Tells the user of a failed data connection in the program's message box: titled with the
// program's name, an error icon and an OK button. Reports come from connection threads; the box
// is made and opened on the user-interface thread, which does not wait for the user to close it.
class ConnectionErrorBox : public QObject, public ConnectionErrorReporter {
public:
    // Boxes open over `parent`, or on their own when there is none. Made on the user-interface
    // thread.
    explicit ConnectionErrorBox(QWidget* parent = nullptr) : parent_(parent) {}

    // ConnectionErrorReporter:
    void ReportConnectionError(const ConnectionError& error) override;

    // The box for one failure, not yet shown.
    static std::unique_ptr<QMessageBox> CreateMessageBox(const ConnectionError& error, QWidget* parent);

private:
    QPointer<QWidget> parent_;
};

} // namespace quillan
