/*
 * Checks the shared dialog frame through small pages built over it. The CountingPage subclass
 * records each OnDone call and answers with its agree flag, so the tests can see when Done is
 * asked and when closing follows. The suite loads the shipped English locale first, so the
 * expected texts are the real ones. Other cases cover the frame filling its parent, Escape
 * handling, picking the nearest list choice and routing message boxes through a presenter.
 */
#include "ui/DialogFrame.h"

#include "DialogTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace quillan {
namespace {

using DialogFrameTest = test::DialogTest;

// A page that agrees to Done as it is told and counts the calls.
class CountingPage : public DialogFrame {
public:
    // Passes no parent, so the page stands alone as its own window.
    explicit CountingPage(DialogKeys keys) : DialogFrame(160, keys, nullptr) {}
    bool agree = true;
    int doneCalls = 0;

protected:
    // The frame's Done path calls this and closes only when it returns true; the count lets tests
    // show that Cancel skips it.
    bool OnDone() override {
        ++doneCalls;
        return agree;
    }
};

// Gathers the text of every label under the widget, so a test can look for a title or field label
// without knowing which widget holds it.
QStringList LabelTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

TEST_F(DialogFrameTest, TitleSubtitleAndSoftKeysComeFromTheLocale) {
    CountingPage page(DialogKeys::kDoneAndCancel);
    page.AddHeading(1003);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Add Folder"));
    const QStringList labels = LabelTexts(page);
    EXPECT_TRUE(labels.contains(QStringLiteral("Add Folder")));
    EXPECT_TRUE(labels.contains(QStringLiteral("A new folder for your channels")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Name:")));
    EXPECT_EQ(page.GetDoneButton().text(), QStringLiteral("Done"));
    ASSERT_NE(page.GetCancelButton(), nullptr);
    EXPECT_EQ(page.GetCancelButton()->text(), QStringLiteral("Cancel"));
    // A page made with kDone alone has no Cancel button, so the getter yields null.
    EXPECT_EQ(CountingPage(DialogKeys::kDone).GetCancelButton(), nullptr);
}

TEST_F(DialogFrameTest, ThePageFillsItsParentsWindow) {
    QWidget window;
    window.setGeometry(40, 50, 360, 500);
    DialogFrame page(190, DialogKeys::kDone, &window);
    // The page takes the parent's geometry: x 40, y 50, 360 wide, 500 high.
    EXPECT_EQ(page.geometry(), window.geometry());
}

TEST_F(DialogFrameTest, DoneClosesOnlyWhenThePageAgreesAndCancelNeverAsksIt) {
    CountingPage page(DialogKeys::kDoneAndCancel);
    page.show();
    page.agree = false;
    // F1 acts as Done: OnDone runs once and refuses, so the page stays shown.
    QTest::keyClick(&page, Qt::Key_F1);
    EXPECT_EQ(page.doneCalls, 1);
    EXPECT_TRUE(page.isVisible());
    page.agree = true;
    page.GetDoneButton().click();
    EXPECT_EQ(page.doneCalls, 2);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.result(), QDialog::Accepted);

    page.show();
    // F2 acts as Cancel: the page closes rejected and the count stays at 2, so OnDone was not
    // consulted.
    QTest::keyClick(&page, Qt::Key_F2);
    EXPECT_EQ(page.doneCalls, 2);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.result(), QDialog::Rejected);
}

TEST_F(DialogFrameTest, EscapeDeletesACharacterOfTheFieldInsteadOfClosing) {
    CountingPage page(DialogKeys::kDoneAndCancel);
    QLineEdit& edit = page.AddLineEdit();
    page.show();
    page.activateWindow();
    edit.setFocus();
    edit.setText(QStringLiteral("Tech"));
    // Escape in the field removes its last character, turning "Tech" into "Tec", and the page does
    // not close.
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("Tec"));
    EXPECT_TRUE(page.isVisible());
    page.setFocus();
    // With focus on the page itself, Escape still neither closes it nor asks Done.
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.doneCalls, 0);
}

TEST_F(DialogFrameTest, TheNearestChoiceIsSelected) {
    struct Case {
        int64_t value;
        int expectedIndex;
    };
    QComboBox list;
    for (const int value : {10, 25, 50, 100}) {
        list.addItem(QString::number(value), value);
    }
    // Each case clears the selection first, so a choice left over from the previous case cannot
    // make it pass. Traced: 30 is 5 from 25 and 20 from 50, giving index 1. 75 is 25 from both 50
    // and 100 and gets the earlier one, index 2. 76 tips to 100. 0 takes the first item.
    // 4000000000 needs int64 and lands on the last.
    for (const Case& check :
         {Case{10, 0}, Case{0, 0}, Case{30, 1}, Case{75, 2}, Case{76, 3}, Case{4000000000, 3}}) {
        list.setCurrentIndex(-1);
        SelectNearestChoice(list, check.value);
        EXPECT_EQ(list.currentIndex(), check.expectedIndex) << check.value;
    }
    // The value read is the current item's data, 100 after the last case; with nothing selected,
    // the given fallback comes back.
    EXPECT_EQ(GetChosenValue(list), 100);
    list.setCurrentIndex(-1);
    EXPECT_EQ(GetChosenValue(list, -7), -7);
}

TEST_F(DialogFrameTest, MessagesGoToThePresenterWithTheProgramsTitle) {
    CountingPage page(DialogKeys::kDoneAndCancel);
    QString seenTitle;
    QString seenText;
    // The presenter takes the place of showing the box: it receives the prepared box, and its
    // return is what ShowMessage reports.
    page.SetMessagePresenter([&](QMessageBox& box) {
        seenTitle = box.windowTitle();
        seenText = box.text();
        return QMessageBox::Yes;
    });
    EXPECT_EQ(
        page.ShowMessage(QMessageBox::Question, QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No),
        QMessageBox::Yes);
    EXPECT_EQ(seenTitle, QStringLiteral("Quillan!"));
    EXPECT_EQ(seenText, QStringLiteral("Sure?"));
}

} // namespace
} // namespace quillan
