#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace quillan {

// The soft keys along a dialog's bottom, by the number of the menu bar whose texts they show: the
// settings pages have "Done" alone, the dialogs that create things "Done" and "Cancel".
enum class DialogKeys : unsigned {
    kDone = 140,
    kDoneAndCancel = 161,
};

// A full-window dialog page: the title and subtitle (labels 0 and 1 of the dialog's locale
// display) over the page's controls, each control's text its locale text by control number, and the
// soft keys at the bottom like the main window's. Done (F1) runs OnDone and closes with result 1
// when it agrees; Cancel (F2) closes with result 0. Escape never closes: in a text field it deletes
// the character before the cursor, as the handheld's Back key does. Pages read their settings when
// they are made and write them only in OnDone.
class DialogFrame : public QDialog {
public:
    // Answers a message box instead of the user (tests); returns the button "pressed".
    using MessagePresenter = std::function<QMessageBox::StandardButton(QMessageBox& box)>;

    // A page with the texts of locale display `display`, as large as the parent's window (480 by
    // 640 without a parent).
    DialogFrame(unsigned display, DialogKeys keys, QWidget* parent);
    ~DialogFrame() override;

    unsigned GetDisplay() const { return display_; }
    // Texts of the dialog's display: labels (the controls' texts), buttons and messages by number.
    QString GetLabelText(unsigned id) const;
    QString GetButtonText(unsigned id) const;
    QString GetMessageText(unsigned id) const;

    // The page's controls, added top to bottom below the subtitle; the frame owns them.
    // A heading static: label `id`, bold.
    QLabel& AddHeading(unsigned id);
    // A static of several lines: label `id`, wrapped at the page's width.
    QLabel& AddText(unsigned id);
    QLineEdit& AddLineEdit();
    QCheckBox& AddCheckBox(unsigned id);
    QRadioButton& AddRadioButton(unsigned id);
    // A spin list: each entry's data is its value (see SelectNearestChoice).
    QComboBox& AddList();
    // A push button with button text `id`.
    QPushButton& AddButton(unsigned id);
    // Any other control, full width.
    void AddWidget(QWidget* widget);

    QPushButton& GetDoneButton() const { return *doneButton_; }
    // Null on a page with "Done" alone.
    QPushButton* GetCancelButton() const { return cancelButton_; }

    // As the soft keys: Done closes with 1 when OnDone agrees; Cancel closes with 0.
    void PressDone();
    void PressCancel();

    // A message box over the page, titled with the program's name; returns the button chosen.
    QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    void SetMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }

protected:
    // Done was pressed: read the controls, write the settings, hand them on. False keeps the page
    // open (a refused entry, told to the user).
    virtual bool OnDone() { return true; }

    // QDialog:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const unsigned display_;
    QVBoxLayout* content_ = nullptr;      // layout of the controls, owned by its widget
    QPushButton* doneButton_ = nullptr;   // child widget
    QPushButton* cancelButton_ = nullptr; // child widget, or null
    MessagePresenter presenter_;
};

// Selects the entry of the list whose value (its item data) is nearest to `value`; the earlier one
// of two equally near. A list without entries is left as it is.
void SelectNearestChoice(QComboBox& list, int64_t value);
// The value of the list's selected entry; `fallback` when nothing is selected.
int64_t GetChosenValue(const QComboBox& list, int64_t fallback = 0);

} // namespace quillan
