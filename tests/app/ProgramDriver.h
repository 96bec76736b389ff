#pragma once

#include "app/ProgramWindow.h"
#include "config/Settings.h"

#include <QApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace quillan::test {

// Serves the event loop and ticks the frame until its slide has ended.
inline void FinishSlides(MainFrame& frame) {
    for (int tick = 0; tick < 200 && frame.IsSliding(); ++tick) {
        QApplication::processEvents();
        frame.Tick();
    }
}

// Serves the event loop until `done` holds or `seconds` have passed; the last answer of `done`.
inline bool ServeUntil(const std::function<bool()>& done, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// The program's window on `home`, started without the version check's network step and shown.
inline std::unique_ptr<ProgramWindow> StartProgram(const std::string& home) {
    auto window = std::make_unique<ProgramWindow>(home);
    window->GetServices().SetVersionCheck([](Settings&) { return 1; });
    if (!window->Start()) {
        return nullptr;
    }
    window->show();
    return window;
}

// Shows `view` by its Go To command and waits for the slide to end.
inline void GoTo(ProgramWindow& window, uint32_t command) {
    window.RunCommand(command);
    FinishSlides(window.GetFrame());
}

} // namespace quillan::test
