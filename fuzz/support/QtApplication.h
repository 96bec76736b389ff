#pragma once

#include <QGuiApplication>
#include <cstdlib>

namespace quillan::fuzz {

// Starts the one application object the Qt-based targets need (image plug-ins, painting on
// images), without a display. It lives until the process ends.
inline void StartQtApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quillan-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

} // namespace quillan::fuzz
