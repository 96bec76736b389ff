/*
 * Builds the dialog's rows, then runs an import in three steps. OnDone disables the controls and
 * starts a thread that parses the file into read_. The timer then calls Poll every 50 ms until the
 * thread sets readDone_. Poll joins the thread, restores the controls, and either reports a
 * failure or calls Merge on the window's thread. The store is changed only in Merge. Browse stands
 * apart from this cycle and only fills the file field.
 */
#include "ui/ImportDialog.h"

#include "config/Locale.h"
#include "model/RssChannelStore.h"
#include "ui/DialogFolderList.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace quillan {

namespace {

// The dialog's texts in its display.
constexpr unsigned kTextNotOpml = 2;
constexpr unsigned kTextChannelsAdded = 3;
constexpr unsigned kTextReading = 2;
constexpr unsigned kTextFileLabel = 3;
constexpr unsigned kTextBrowse = 4;
constexpr unsigned kTextFolderLabel = 5;
constexpr unsigned kTextOpmlFiles = 6;
// The general message of a file that could not be imported.
constexpr unsigned kTextUnableToImport = 48;

// How often the window's thread looks at the reading thread.
constexpr std::chrono::milliseconds kPollInterval{50};

// The folder of the last file chosen in this run of the program; the file dialog opens there.
QString& LastFolder() {
    // Set to the home folder once, on first use. Every later call returns the same string, which
    // Browse overwrites.
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

ImportDialog::ImportDialog(RssChannelStore& store, const RssTreeNode* selectedFolder, QWidget* parent)
    : DialogFrame(kDisplay, DialogKeys::kDoneAndCancel, parent), store_(store) {
    AddHeading(kTextFileLabel);
    auto* fileRow = new QWidget;
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    file_ = new QLineEdit(fileRow);
    fileLayout->addWidget(file_, 1);
    browse_ = new QPushButton(GetLabelText(kTextBrowse), fileRow);
    // Not auto-default, so the button does not take Enter when it has focus.
    browse_->setAutoDefault(false);
    fileLayout->addWidget(browse_);
    AddWidget(fileRow);

    AddHeading(kTextFolderLabel);
    folderList_ = &AddList();
    folders_ = std::make_unique<DialogFolderList>(*folderList_, store_, FolderScope::kRootAndFolders,
                                                  selectedFolder);

    reading_ = &AddText(kTextReading);
    progress_ = new QProgressBar;
    // No end is known while the file is parsed: the bar shows that work goes on.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    AddWidget(progress_);
    reading_->hide();
    progress_->hide();

    poll_.setInterval(kPollInterval);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
    // Enter in the file field goes through the frame's Done path, which starts the read.
    connect(file_, &QLineEdit::returnPressed, this, [this] { PressDone(); });
}

ImportDialog::~ImportDialog() {
    // The reading thread captures this, so joining here keeps read_ alive until the thread stops
    // writing to it. Once Poll has joined, the thread is no longer joinable and nothing waits.
    if (reader_.joinable()) {
        reader_.join();
    }
}

RssTreeNode* ImportDialog::GetChosenFolder() const {
    return folders_->GetChosenFolder();
}

QFileDialog& ImportDialog::Browse() {
    auto* chooser = new QFileDialog(this, windowTitle(), LastFolder(),
                                    GetLabelText(kTextOpmlFiles) + QStringLiteral(" (*.opml *.xml)"));
    // Not modal and deleted on close, so the returned reference is good only while the file dialog
    // is open.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setGeometry(geometry());
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& path) {
        file_->setText(path);
        LastFolder() = QFileInfo(path).absolutePath();
    });
    chooser->open();
    return *chooser;
}

bool ImportDialog::OnDone() {
    const std::string path = file_->text().trimmed().toStdString();
    // Done does nothing during a running read, for an empty or blank path, or when no folder is
    // chosen.
    if (IsReading() || path.empty() || GetChosenFolder() == nullptr) {
        return false;
    }
    file_->setEnabled(false);
    browse_->setEnabled(false);
    folderList_->setEnabled(false);
    GetDoneButton().setEnabled(false);
    reading_->show();
    progress_->show();
    readDone_ = false;
    // path is copied into the lambda because the local string ends when OnDone returns.
    reader_ = std::thread([this, path] {
        readOk_ = ReadOpmlFile(path, read_);
        readDone_.store(true, std::memory_order_release);
    });
    poll_.start();
    // False keeps the dialog open; it closes from Merge once a read succeeds.
    return false;
}

void ImportDialog::Poll() {
    // The acquire pairs with the thread's release store, so read_ and readOk_ are complete once
    // this sees true.
    if (!readDone_.load(std::memory_order_acquire)) {
        return;
    }
    poll_.stop();
    reader_.join();
    reading_->hide();
    progress_->hide();
    file_->setEnabled(true);
    browse_->setEnabled(true);
    folderList_->setEnabled(true);
    GetDoneButton().setEnabled(true);
    if (!readOk_) {
        ShowMessage(QMessageBox::Critical, QString::fromStdU16String(GetLocaleText(
                                               kTextUnableToImport, kGeneralDisplay, kLocaleMessages)));
        return;
    }
    if (!read_.isOpml) {
        // The parsed result is discarded, and nothing reaches the store.
        read_.temporaryTree.Clear();
        read_.newChannels.clear();
        ShowMessage(QMessageBox::Critical, GetMessageText(kTextNotOpml));
        return;
    }
    Merge();
}

void ImportDialog::Merge() {
    // The count is the store's growth: 40 channels before and 43 after reports 3.
    const size_t before = store_.GetChannels().size();
    MergeOpmlFile(store_, read_, *GetChosenFolder());
    const size_t added = store_.GetChannels().size() - before;
    if (onImported_) {
        onImported_(added);
    }
    ShowMessage(
        QMessageBox::Information,
        GetMessageText(kTextChannelsAdded).replace(QStringLiteral("{count}"), QString::number(added)));
    done(QDialog::Accepted);
}

void OpenImportDialog(QWidget* parent, RssChannelStore& store, const RssTreeNode* selectedFolder,
                      ImportDialog::Imported imported) {
    // The dialog lives on the stack. exec blocks until Merge accepts it or the user cancels.
    ImportDialog dialog(store, selectedFolder, parent);
    dialog.SetImportedHandler(std::move(imported));
    dialog.exec();
}

} // namespace quillan
