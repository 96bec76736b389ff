#pragma once

#include "config/Locale.h"
#include "support/TemporaryDirectory.h"
#include "ui/DialogFrame.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillan::test {

// The dialogs' tests read the shipped English texts, as the program does.
class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadLocale(TestDataPath("../../data/Locale.xml")));
        ASSERT_TRUE(SelectLanguage(0));
    }
};

// Acts on the dialog a command or the opener shows, once it is up: the dialog's modal loop serves
// the timer.
class ShownDialog {
public:
    explicit ShownDialog(std::function<void(DialogFrame&)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }
    bool WasSeen() const { return seen_; }

private:
    void Poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<DialogFrame*>(widget);
            if (dialog != nullptr && dialog->isVisible()) {
                timer_.stop();
                seen_ = true;
                act_(*dialog);
                return;
            }
        }
    }

    std::function<void(DialogFrame&)> act_;
    QTimer timer_;
    bool seen_ = false;
};

// Answers a dialog's message boxes with a chosen button and keeps their texts and icons.
struct MessageAnswers {
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::vector<QString> texts;
    std::vector<QMessageBox::Icon> icons;

    DialogFrame::MessagePresenter Presenter() {
        return [this](QMessageBox& box) {
            texts.push_back(box.text());
            icons.push_back(box.icon());
            return answer;
        };
    }
};

// Saves the page as it draws into <dir>/<name>.png when QUILLAN_SCREENSHOTS names a directory (how
// the pictures of docs/screenshots are made); false only when a named one could not be written.
inline bool SaveDialogScreenshot(QWidget& page, const std::string& name) {
    const char* directory = std::getenv("QUILLAN_SCREENSHOTS");
    if (directory == nullptr || *directory == '\0') {
        return true;
    }
    page.show();
    return page.grab().toImage().save(QString::fromStdString(std::string(directory) + "/" + name + ".png"));
}

} // namespace quillan::test
