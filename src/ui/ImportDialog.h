#pragma once

#include "opml/OpmlImport.h"
#include "ui/DialogFrame.h"

#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quillan {

class DialogFolderList;
class RssChannelStore;
class RssTreeNode;

// The import dialog: an OPML file chosen with a file dialog, the folder to import into, and on
// Done the file read on a thread of the dialog's own while a progress bar runs, then merged into
// the tree on the window's thread. A file that cannot be read, or that is not an OPML list, is
// told and changes nothing; a merge tells how many channels it added and closes the dialog.
class ImportDialog : public DialogFrame {
public:
    static constexpr unsigned kDisplay = 169;

    // Receives the number of channels an import added, for the lists to show them (and the tree to
    // be saved).
    using Imported = std::function<void(size_t added)>;

    // `store` must outlive the dialog. The folder list, of the root and every folder, starts at
    // `selectedFolder`, else at the root.
    ImportDialog(RssChannelStore& store, const RssTreeNode* selectedFolder, QWidget* parent = nullptr);
    // Waits for a file still being read.
    ~ImportDialog() override;

    void SetImportedHandler(Imported handler) { onImported_ = std::move(handler); }

    // Opens the file dialog over this one, at the folder of the last file chosen in this run; the
    // file picked goes into the file field. Not modal: it answers through the event loop.
    QFileDialog& Browse();

    // Whether a file is being read.
    bool IsReading() const { return reader_.joinable(); }

    QLineEdit& GetFileField() const { return *file_; }
    // The folder list, and the folder chosen in it.
    QComboBox& GetFolderList() const { return *folderList_; }
    RssTreeNode* GetChosenFolder() const;
    QProgressBar& GetProgress() const { return *progress_; }

protected:
    // DialogFrame: starts reading the chosen file; the dialog closes when the merge is done.
    bool OnDone() override;

private:
    void Poll();
    void Merge();

    RssChannelStore& store_;
    // Controls, owned by the frame.
    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* folderList_ = nullptr;
    std::unique_ptr<DialogFolderList> folders_;
    QLabel* reading_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTimer poll_;
    // The reading thread fills `read_` and `readOk_`, then sets `readDone_`; the window's thread
    // looks at them only after that.
    std::thread reader_;
    std::atomic<bool> readDone_{false};
    OpmlFile read_;
    bool readOk_ = false;
    Imported onImported_;
};

// Runs the import dialog modally over the window (command 32821). `imported` hears of a merge.
void OpenImportDialog(QWidget* parent, RssChannelStore& store, const RssTreeNode* selectedFolder,
                      ImportDialog::Imported imported);

} // namespace quillan
