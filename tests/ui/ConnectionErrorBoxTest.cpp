/*
 * Tests the message box that ConnectionErrorBox builds for a connection failure. A report made on
 * another thread must only queue that box, which appears on the interface thread once posted
 * events are delivered. The box is freed after it is closed.
 */
#include "ui/ConnectionErrorBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <thread>

namespace quillan {
namespace {

// Both the host and the reason must appear in the box text that ExpectTheProgramsErrorBox checks.
const ConnectionError kError{"feeds.example.invalid", "name or service not known"};

// Shared by both tests, so the box built directly and the box opened from a report are held to the
// same title, icon, button and text.
void ExpectTheProgramsErrorBox(const QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Quillan!"));
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.text(),
              QStringLiteral("Unable to connect to feeds.example.invalid: name or service not known."));
}

TEST(ConnectionErrorBoxTest, TheBoxIsTheProgramsErrorMessageNamingHostAndReason) {
    const std::unique_ptr<QMessageBox> box = ConnectionErrorBox::CreateMessageBox(kError, nullptr);
    ExpectTheProgramsErrorBox(*box);
    // CreateMessageBox only builds the box; showing it is left to the caller.
    EXPECT_FALSE(box->isVisible());
}

TEST(ConnectionErrorBoxTest, AReportFromAConnectionThreadOpensTheBoxOnTheInterfaceThread) {
    QWidget window;
    window.show();
    ConnectionErrorBox reporter(&window);
    std::thread connectionThread([&reporter] { reporter.ReportConnectionError(kError); });
    // Joining ensures the report has fully returned before the checks, so the empty child list
    // below cannot be a race.
    connectionThread.join();
    // The report only queued the box for this thread.
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());
    // Delivering this thread's posted events runs the queued work, which must create the box as a
    // child of window and show it.
    QCoreApplication::sendPostedEvents();
    const QList<QMessageBox*> boxes = window.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    ExpectTheProgramsErrorBox(*boxes.front());
    EXPECT_TRUE(boxes.front()->isVisible());
    // Closing the box frees it.
    boxes.front()->close();
    // Deletion after close is deferred, so deferred-delete events are delivered explicitly before
    // the child list is checked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<QMessageBox*>().isEmpty());
}

} // namespace
} // namespace quillan
