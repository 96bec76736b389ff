#include "cli/WriterLock.h"

#include "platform/InstanceLock.h"

#include <ostream>

namespace quillan::cli {

bool TakeWriterLock(CliContext& context, InstanceLock& lock, int& status) {
    switch (lock.TryAcquire(context.home)) {
    case InstanceLockStatus::kAcquired:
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
