/*
 * Builds a modal full-window dialog page from three stacked parts: a header with the window icon
 * and the locale title and subtitle, a scrolling page whose layout content_ collects the controls,
 * and a bar with Done and an optional Cancel. Every Add method creates its control from the
 * dialog's locale texts and places it through AddWidget above a trailing stretch. Done, from the
 * button or F1, closes only when the subclass's OnDone agrees; Cancel, from the button or F2,
 * always closes. The two free functions set and read combo boxes whose item data holds numeric
 * values.
 */
#include "ui/DialogFrame.h"

#include "config/Locale.h"
#include "ui/ProgramMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdlib>

namespace quillan {
namespace {

constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 640;
constexpr int kMargin = 12;
// The menu bars' button numbers.
constexpr unsigned kDoneId = 1;
constexpr unsigned kCancelId = 2;
constexpr unsigned kTitleLabel = 0;
constexpr unsigned kSubtitleLabel = 1;

QString LocaleString(unsigned number, unsigned display, unsigned category) {
    return QString::fromStdU16String(GetLocaleText(number, display, category));
}

QLabel* MakeHeader(const QString& text, double scale, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

DialogFrame::DialogFrame(unsigned display, DialogKeys keys, QWidget* parent)
    : QDialog(parent), display_(display) {
    const QString title = GetLabelText(kTitleLabel);
    setWindowTitle(title);
    setModal(true);
    if (parent != nullptr) {
        // Covers the parent's whole top-level window, not just the parent widget.
        setGeometry(parent->window()->geometry());
    } else {
        resize(kDefaultWidth, kDefaultHeight);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The heading: the program's icon, when it has one, beside the title and subtitle.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("dialogHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::AlternateBase);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    if (const QIcon icon = QApplication::windowIcon(); !icon.isNull()) {
        auto* iconLabel = new QLabel(header);
        iconLabel->setPixmap(icon.pixmap(32, 32));
        headerLayout->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(MakeHeader(title, 1.4, true, header));
    titles->addWidget(MakeHeader(GetLabelText(kSubtitleLabel), 1.0, false, header));
    headerLayout->addLayout(titles, 1);
    layout->addWidget(header);

    // The controls scroll when a small window cannot show them all.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    content_ = new QVBoxLayout(page);
    content_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    content_->setSpacing(6);
    // The stretch is the layout's last item; AddWidget inserts above it, so controls stack at the
    // top and any spare height stays below them.
    content_->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    // The soft keys: Done on the left, Cancel (or nothing) on the right, like the main window's bar.
    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    // The DialogKeys value is the display number whose button texts name the soft keys.
    const unsigned menuBar = static_cast<unsigned>(keys);
    doneButton_ = new QPushButton(LocaleString(kDoneId, menuBar, kLocaleButtons), bar);
    barLayout->addWidget(doneButton_, 1);
    if (keys == DialogKeys::kDoneAndCancel) {
        cancelButton_ = new QPushButton(LocaleString(kCancelId, menuBar, kLocaleButtons), bar);
        barLayout->addWidget(cancelButton_, 1);
    } else {
        barLayout->addStretch(1);
    }
    layout->addWidget(bar);
    // Without focus and without auto-default the soft keys never become the button Enter presses;
    // Done runs only through a click or F1.
    for (QPushButton* button : {doneButton_, cancelButton_}) {
        if (button != nullptr) {
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoDefault(false);
        }
    }
    connect(doneButton_, &QPushButton::clicked, this, [this] { PressDone(); });
    if (cancelButton_ != nullptr) {
        connect(cancelButton_, &QPushButton::clicked, this, [this] { PressCancel(); });
    }
}

DialogFrame::~DialogFrame() = default;

QString DialogFrame::GetLabelText(unsigned id) const {
    return LocaleString(id, display_, kLocaleLabels);
}

QString DialogFrame::GetButtonText(unsigned id) const {
    return LocaleString(id, display_, kLocaleButtons);
}

QString DialogFrame::GetMessageText(unsigned id) const {
    return LocaleString(id, display_, kLocaleMessages);
}

QLabel& DialogFrame::AddHeading(unsigned id) {
    auto* label = new QLabel(GetLabelText(id));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    // A heading below other controls starts a new group.
    if (content_->count() > 1) {
        label->setContentsMargins(0, kMargin / 2, 0, 0);
    }
    AddWidget(label);
    return *label;
}

QLabel& DialogFrame::AddText(unsigned id) {
    auto* label = new QLabel(GetLabelText(id));
    label->setWordWrap(true);
    AddWidget(label);
    return *label;
}

QLineEdit& DialogFrame::AddLineEdit() {
    auto* edit = new QLineEdit;
    AddWidget(edit);
    return *edit;
}

QCheckBox& DialogFrame::AddCheckBox(unsigned id) {
    auto* box = new QCheckBox(GetLabelText(id));
    AddWidget(box);
    return *box;
}

QRadioButton& DialogFrame::AddRadioButton(unsigned id) {
    auto* button = new QRadioButton(GetLabelText(id));
    AddWidget(button);
    return *button;
}

QComboBox& DialogFrame::AddList() {
    auto* list = new QComboBox;
    AddWidget(list);
    return *list;
}

QPushButton& DialogFrame::AddButton(unsigned id) {
    auto* button = new QPushButton(GetButtonText(id));
    AddWidget(button);
    return *button;
}

void DialogFrame::AddWidget(QWidget* widget) {
    // Above the stretch that keeps the controls at the top.
    content_->insertWidget(content_->count() - 1, widget);
}

void DialogFrame::PressDone() {
    // A false OnDone leaves the page open and unchanged, which is how a subclass refuses an entry.
    if (OnDone()) {
        done(QDialog::Accepted);
    }
}

void DialogFrame::PressCancel() {
    done(QDialog::Rejected);
}

QMessageBox::StandardButton DialogFrame::ShowMessage(QMessageBox::Icon icon, const QString& text,
                                                     QMessageBox::StandardButtons buttons) {
    const std::unique_ptr<QMessageBox> box = CreateProgramMessageBox(icon, text, this);
    box->setStandardButtons(buttons);
    // A set presenter answers in place of the user and the box is never shown; either way the box
    // is destroyed on return.
    if (presenter_) {
        return presenter_(*box);
    }
    // For standard buttons exec returns the chosen button's value, so the cast yields the button
    // pressed.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
    // The soft keys' F1 and F2 reach the page from any control that does not take them.
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_F2) {
        event->accept();
        if (event->key() == Qt::Key_F1) {
            PressDone();
        } else if (cancelButton_ != nullptr) {
            PressCancel();
        }
        return;
    }
    // QDialog would reject the dialog on Escape; accepting the event here keeps the page open in
    // every case, and only an editable line edit with focus gets a backspace.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()); edit != nullptr && !edit->isReadOnly()) {
            edit->backspace();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SelectNearestChoice(QComboBox& list, int64_t value) {
    int best = -1;
    int64_t bestDistance = 0;
    for (int index = 0; index < list.count(); ++index) {
        const int64_t distance = std::llabs(list.itemData(index).toLongLong() - value);
        // The first item is always taken; later items replace it only when strictly nearer, so
        // ties keep the earlier one. Values 10, 20, 30 and a target of 25 give distances 15, 5, 5
        // and select row 1.
        if (best < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    if (best >= 0) {
        list.setCurrentIndex(best);
    }
}

int64_t GetChosenValue(const QComboBox& list, int64_t fallback) {
    const int index = list.currentIndex();
    // A combo box without a selection reports index -1, which returns the fallback.
    return index < 0 ? fallback : list.itemData(index).toLongLong();
}

} // namespace quillan
