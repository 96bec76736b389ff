#pragma once

#include "ui/HostWindow.h"
#include "ui/SystemFonts.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quillan::bench {

// The window of widgets under a benchmark: repaint requests are dropped and its clock stands still.
class BenchmarkHost : public HostWindow {
public:
    void RequestRepaint() override {}
    uint32_t GetTickCount() const override { return 0; }
};

// Makes the benchmark program's application object once, without a display and with the program's
// fonts: a QGuiApplication for drawing, a QApplication for dialogs. It is never destroyed: at the
// exit of the process Qt's own globals go first, and an application destroyed after them crashes.
template <class Application = QGuiApplication> void EnsureApplication(const char* programName) {
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static Application* application = nullptr;
    if (application == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        application = new Application(argc, argv);
        SystemFonts::Register();
    }
}

} // namespace quillan::bench
