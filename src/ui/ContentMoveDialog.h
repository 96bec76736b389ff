#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quillan {

// Copies the content tree to another place under a progress dialog, with the wait cursor; the
// dialog moves (and the window answers) after every megabyte. Any failure, or the user's Cancel,
// removes every file and directory the copy made; the source is never changed, so the content stays
// whole where it was.
class ContentMoveDialog {
public:
    enum class Result { kCopied, kFailed, kCancelled };
    // Told of each piece of a file copied, by its size; false stops the copy (the user cancelled).
    using CopyProgress = std::function<bool(uintmax_t bytes)>;
    // Copies one file, telling `progress` as it goes; false when it could not be copied whole.
    using FileCopier = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to,
                                          const CopyProgress& progress)>;
    // The bytes free for new files at a path; nothing when that cannot be told.
    using SpaceProbe = std::function<std::optional<uintmax_t>(const std::filesystem::path& path)>;

    // `label` is the progress dialog's text.
    ContentMoveDialog(QString label, QWidget* parent);

    // Replace the file copy and the free-space question (tests inject failures and small targets).
    void SetFileCopier(FileCopier copier) { copier_ = std::move(copier); }
    void SetSpaceProbe(SpaceProbe probe) { probe_ = std::move(probe); }

    // Copies every directory and file below `from` into `to` (existing directories ending with '/').
    // Fails at once, copying nothing, when the target has less room than the files need.
    Result Copy(const std::string& from, const std::string& to);

    // The default copier: the file's bytes a megabyte at a time, then a check that the copy has the
    // source's size.
    static bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         const CopyProgress& progress);
    static std::optional<uintmax_t> GetAvailableSpace(const std::filesystem::path& path);

private:
    struct Entry {
        std::filesystem::path relative;
        bool directory = false;
        uintmax_t size = 0;
    };

    // The tree below `from`, each directory before what it holds; false when it cannot be read.
    static bool ListTree(const std::filesystem::path& from, std::vector<Entry>& entries, uintmax_t& bytes);
    // Removes what the copy made, the files first, then the directories from the deepest up.
    void RollBack();

    QString label_;
    QWidget* parent_; // not owned
    FileCopier copier_ = &ContentMoveDialog::CopyFile;
    SpaceProbe probe_ = &ContentMoveDialog::GetAvailableSpace;
    std::vector<std::filesystem::path> madeFiles_;
    std::vector<std::filesystem::path> madeDirectories_;
};

} // namespace quillan
