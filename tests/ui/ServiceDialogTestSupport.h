#pragma once

#include "ui/DialogFrame.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace quillan::test {

// Serves the window thread's events, as the program's loop would, until the condition holds or
// 30 seconds have passed; returns the condition then.
inline bool ServeEventsUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
}

// Collects the texts of the message boxes a dialog shows, answering each with OK.
struct ToldMessages {
    DialogFrame::MessagePresenter Presenter() {
        return [this](QMessageBox& box) {
            texts.push_back(box.text().toStdString());
            return QMessageBox::Ok;
        };
    }
    std::vector<std::string> texts;
};

// Saves the widget as it draws into <dir>/<name>.png when QUILLAN_SCREENSHOTS names a directory
// (how the pictures of docs/screenshots are made); false only when a named one could not be
// written.
inline bool SaveScreenshot(QWidget& widget, const std::string& name) {
    const char* directory = std::getenv("QUILLAN_SCREENSHOTS");
    if (directory == nullptr || *directory == '\0') {
        return true;
    }
    return widget.grab().toImage().save(QString::fromStdString(std::string(directory) + "/" + name + ".png"));
}

} // namespace quillan::test
