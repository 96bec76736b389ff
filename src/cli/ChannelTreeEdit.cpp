#include "cli/ChannelTreeEdit.h"

#include "cli/WriterLock.h"
#include "config/Locale.h"
#include "config/Paths.h"
#include "config/Settings.h"
#include "shell/ChannelStoreStartup.h"

#include <ostream>

namespace quillan::cli {

bool ChannelTreeEdit::Open(int& status) {
    if (!TakeWriterLock(context_, lock_, status)) {
        return false;
    }
    LoadProgramLocale(Settings(context_.home));
    if (!OpenChannelStoreForChange(store_, context_.err)) {
        status = kExitFailure;
        return false;
    }
    return true;
}

bool ChannelTreeEdit::Save() {
    if (store_.SaveToFile(GetChannelStorePath())) {
        return true;
    }
    context_.err << "quillan-cli: cannot save the channel tree to " << GetChannelStorePath()
                 << "; the previous file is unchanged\n";
    return false;
}

} // namespace quillan::cli
