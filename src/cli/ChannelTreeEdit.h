#pragma once

#include "cli/CliCommand.h"
#include "model/RssChannelStore.h"
#include "platform/InstanceLock.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillan::cli {

// The home's channel tree opened by a command that changes it: the writer lock taken first, the
// locale loaded (folders are named by their display names), a damaged store file kept aside, and
// the tree saved atomically when the command is done with it.
class ChannelTreeEdit {
public:
    explicit ChannelTreeEdit(CliContext& context) : context_(context) {}

    // False, with the reason said on the error stream and `status` the exit status, when the lock
    // is held elsewhere or the tree cannot be opened.
    bool Open(int& status);
    RssChannelStore& GetStore() { return store_; }
    // The folder a command adds to: the one the FOLDER argument names, else the reserved folder of
    // that stored name. Null, said on the error stream, when there is no such folder.
    RssTreeNode* FindTargetFolder(const std::optional<std::string>& folderPath,
                                  std::u16string_view reservedFolder);
    // Replaces the store file with the tree; false, said on the error stream, when it cannot (the
    // previous file is then unchanged).
    bool Save();

private:
    CliContext& context_;
    InstanceLock lock_;
    RssChannelStore store_;
};

} // namespace quillan::cli
