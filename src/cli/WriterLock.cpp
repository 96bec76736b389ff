#include "cli/WriterLock.h"

#include "config/Settings.h"
#include "config/SystemInfo.h"
#include "platform/InstanceLock.h"

#include <ostream>

namespace quillan::cli {

namespace {

// The window takes a home that no version of the program has run in for the leftovers of an old
// installation, and moves its channel tree aside. A home this front end writes is this version's,
// so it is marked as such before anything is changed in it.
void MarkHomeAsThisVersions(const std::string& home) {
    Settings settings(home);
    if (settings.GetLastRunVersion().empty()) {
        settings.SetLastRunVersion(GetProgramVersion());
    }
}

} // namespace

bool TakeWriterLock(CliContext& context, InstanceLock& lock, int& status) {
    switch (lock.TryAcquire(context.home)) {
    case InstanceLockStatus::kAcquired:
        MarkHomeAsThisVersions(context.home);
        return true;
    case InstanceLockStatus::kBusy: {
        const int holder = InstanceLock::GetHolderProcessId(context.home);
        context.err << "quillan-cli: the Quillan home " << context.home << " is in use by another Quillan";
        if (holder > 0) {
            context.err << " (process " << holder << ")";
        }
        context.err << "; nothing was changed, try again when it has finished\n";
        status = kExitBusy;
        return false;
    }
    case InstanceLockStatus::kFailed:
        break;
    }
    context.err << "quillan-cli: cannot lock the Quillan home " << context.home << '\n';
    status = kExitFailure;
    return false;
}

} // namespace quillan::cli
