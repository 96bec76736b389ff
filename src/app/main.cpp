/*
 * Entry point: parses the command line and runs either the widget demonstration or the reader. The
 * reader first takes the home's instance lock. A second start on a home that is in use asks the
 * open window to come forward and exits. With --screenshots the reader walks ScreenshotTour, and
 * with --screenshot it saves one picture; both close the window and return without entering the
 * event loop.
 */
#include "app/ProgramWindow.h"
#include "app/ScreenshotTour.h"
#include "config/Paths.h"
#include "net/DataConnection.h"
#include "platform/InstanceLock.h"
#include "ui/ConnectionErrorBox.h"
#include "ui/DemoFrame.h"
#include "ui/InstanceChannel.h"
#include "ui/Palette.h"
#include "ui/QuitSignals.h"
#include "ui/SystemFonts.h"
#include "ui/WidgetWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QImage>
#include <cstdio>

namespace {

constexpr int kDemoRows = 1000;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 640;

// Puts the demonstration in a state worth a picture: a row selected a little way down and the list
// half-way through a slide, then saves the window's pixels.
bool SaveScreenshot(quillan::WidgetWindow& window, quillan::DemoFrame& frame, const QString& path) {
    quillan::DemoList& list = frame.GetList();
    // The selection is set, the top row moved, then the selection moved again, so the list has a
    // change to animate; three Tick calls step that animation by hand because no event loop runs
    // before the picture.
    list.SetCurrent(12);
    list.SetTop(8);
    list.SetCurrent(14);
    for (int tick = 0; tick < 3; ++tick) {
        list.Tick();
    }
    // Lets pending paints happen before the window is grabbed.
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    return !picture.isNull() && picture.save(path, "PNG");
}

// The widget demonstration: a list of 1,000 rows in a frame.
int RunDemo(const QString& screenshotPath) {
    quillan::WidgetWindow window;
    window.setWindowTitle(QStringLiteral("Quillan"));
    window.resize(kWindowWidth, kWindowHeight);
    quillan::DemoFrame frame(kDemoRows);
    // The frame takes the window's full size; without its drawing surfaces there is nothing to
    // show, so the demo ends with status 1.
    if (!frame.Create(&window, nullptr, kWindowWidth, kWindowHeight)) {
        std::fprintf(stderr, "quillan: the window's drawing surfaces could not be made\n");
        return 1;
    }
    frame.SetActive(true);
    window.SetTopWidget(&frame);
    window.show();
    window.GetAnimationTimer().Start(quillan::AnimationTimer::kIdleInterval);
    // A connection that fails while the program runs is told in a message box over the window.
    quillan::ConnectionErrorBox connectionErrors(&window);
    // The reporter is scoped to RunDemo, so it covers the whole event loop below.
    const quillan::ScopedConnectionErrorReporter reporting(connectionErrors);

    // A screenshot run returns before exec, so it never runs an interactive session.
    if (!screenshotPath.isEmpty()) {
        if (!SaveScreenshot(window, frame, screenshotPath)) {
            std::fprintf(stderr, "quillan: the screenshot could not be saved\n");
            return 1;
        }
        return 0;
    }
    return QApplication::exec();
}

// The reader: one window per home. A second start on a home whose window is open brings that
// window to the front and ends.
int RunProgram(const QString& screenshotPath, const QString& tourDirectory) {
    const std::string home = quillan::GetProgramDirectory();
    quillan::InstanceLock lock;
    // When the lock is held, Knock tries the open window. If it answers, that window raises itself
    // through its Listen callback and this start ends with 0; otherwise the holder is not a
    // reachable window and the run fails.
    if (lock.TryAcquire(home) != quillan::InstanceLockStatus::kAcquired) {
        if (quillan::InstanceChannel::Knock(home)) {
            return 0;
        }
        std::fprintf(stderr, "quillan: another Quillan holds %s for writing; close it first\n", home.c_str());
        return 1;
    }
    quillan::ProgramWindow window(home);
    // A window that does not start ends the program with status 0, not as an error.
    if (!window.Start()) {
        return 0;
    }
    quillan::InstanceChannel instances(home);
    // Later starts on this home reach this callback, which restores, raises and focuses the
    // window.
    instances.Listen([&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    // Termination signals and the session manager's save request both end the program by closing
    // the window.
    const quillan::QuitSignals quitSignals([&window] { window.close(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window, [&window] { window.close(); });
    quillan::ConnectionErrorBox connectionErrors(&window);
    const quillan::ScopedConnectionErrorReporter reporting(connectionErrors);
    window.show();
    // The tour takes precedence when both --screenshots and --screenshot are given.
    if (!tourDirectory.isEmpty()) {
        quillan::ScreenshotTour tour(window, tourDirectory);
        const bool saved = tour.Run();
        // The window is closed before the outcome is reported, whether or not the tour succeeded.
        window.close();
        if (!saved) {
            std::fprintf(stderr, "quillan: the screenshot %s could not be saved\n",
                         qPrintable(tour.GetError()));
            return 1;
        }
        return 0;
    }
    if (!screenshotPath.isEmpty()) {
        // A single pass of events is all the window gets before its picture.
        QApplication::processEvents();
        const QImage picture = window.grab().toImage();
        window.close();
        if (picture.isNull() || !picture.save(screenshotPath, "PNG")) {
            std::fprintf(stderr, "quillan: the screenshot could not be saved\n");
            return 1;
        }
        return 0;
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    // The shared palette exists before anything draws.
    quillan::Palette::GetShared();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillan"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillan news reader"));
    parser.addHelpOption();
    const QCommandLineOption demoOption(
        QStringLiteral("demo-widgets"),
        QStringLiteral("Show the widget demonstration: a list of 1,000 rows."));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window to <file> and quit."),
        QStringLiteral("file"));
    const QCommandLineOption tourOption(
        QStringLiteral("screenshots"),
        QStringLiteral("Walk through the views, save a picture of each into <directory> and quit."),
        QStringLiteral("directory"));
    parser.addOption(tourOption);
    parser.addOption(demoOption);
    parser.addOption(screenshotOption);
    parser.process(application);

    // Missing bundled fonts are only a warning; the program goes on with the system face.
    if (!quillan::SystemFonts::Register()) {
        std::fprintf(stderr, "quillan: the Tahoma font files were not found; using the system's sans face\n");
    }

    if (parser.isSet(demoOption)) {
        // In demo mode a --screenshots directory is ignored.
        return RunDemo(parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString());
    }
    return RunProgram(parser.isSet(screenshotOption) ? parser.value(screenshotOption) : QString(),
                      parser.isSet(tourOption) ? parser.value(tourOption) : QString());
}
