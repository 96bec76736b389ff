#pragma once

#include "cli/CliCommand.h"

namespace quillan {
class InstanceLock;
}

namespace quillan::cli {

// Takes the home's single-instance lock for a command that changes the home, the lock the GUI holds
// for its whole run. When it cannot, it has told the user why on the error stream and `status`
// holds the exit status: kExitBusy when another Quillan holds the home, kExitFailure otherwise.
bool TakeWriterLock(CliContext& context, InstanceLock& lock, int& status);

} // namespace quillan::cli
