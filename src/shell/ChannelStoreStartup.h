#pragma once

#include <iosfwd>
#include <string>

namespace quillan {

class RssChannelStore;

// Opens the channel tree the way start-up does: the channel store file when it loads; otherwise the
// default skeleton filled from the default channel list. A store file that exists but does not
// load is damaged: it is kept as "MyChannels.xml.damaged" (replacing an older one) so that the
// subscriptions in it can still be recovered by hand, unless the caller only reads and must leave
// the home as it is.
class ChannelStoreStartup {
public:
    // What the store file turned out to be.
    enum class FileState { Loaded, Missing, Damaged };
    // What to do with a damaged store file: keep it aside before the next save would replace it
    // (start-up, commands that change the tree), or leave it for them (commands that only read).
    enum class DamagedFile { KeepAside, Leave };

    ChannelStoreStartup(std::string storePath, std::string defaultListPath);

    // Fills the store. False only when not even the default skeleton could be built.
    bool Open(RssChannelStore& store, DamagedFile damagedFile);

    FileState GetFileState() const { return fileState_; }
    // Why a damaged file did not load (Expat's text and the line).
    const std::string& GetLoadError() const { return loadError_; }
    // For a damaged file opened with KeepAside: whether it now lies at GetDamagedPath(), and if not,
    // why; a store saved after a failed keeping-aside would replace the damaged file.
    bool WasKeptAside() const { return keptAside_; }
    const std::string& GetKeepAsideError() const { return keepAsideError_; }
    const std::string& GetStorePath() const { return storePath_; }
    std::string GetDamagedPath() const { return storePath_ + ".damaged"; }

private:
    bool KeepDamagedFileAside();
    // The one place where the default channel list goes into a fresh tree.
    void ImportDefaultList(RssChannelStore& store);

    std::string storePath_;
    std::string defaultListPath_;
    FileState fileState_ = FileState::Missing;
    std::string loadError_;
    bool keptAside_ = false;
    std::string keepAsideError_;
};

// The command-line front end's opening of the home's channel tree (Paths.h), telling the user on
// `err` about a damaged store file. A command that only reads leaves the damaged file in place and
// works on the default tree; a command that changes the tree keeps the damaged file aside first,
// and fails when it cannot, so that its save never replaces the damaged file.
bool OpenChannelStoreForReading(RssChannelStore& store, std::ostream& err);
bool OpenChannelStoreForChange(RssChannelStore& store, std::ostream& err);

} // namespace quillan
