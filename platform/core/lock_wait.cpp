#include "platform/core/internal/lock_wait.h"

#include "platform/core/settings_lock_waits.h"

#include <thread>

namespace {

// Long enough to outlast another program's write, short enough not to hang the program.
constexpr std::chrono::milliseconds kLockWait{5000};
// Short beside a write, so that a lock let go is taken soon and an ending program ends soon.
constexpr std::chrono::milliseconds kLockPoll{10};

} // namespace

bool LockWait::Pause()
{
    const auto now = std::chrono::steady_clock::now();
    if (!end_) {
        end_ = now + kLockWait;
    }
    if (over_ || now >= *end_ || !SettingsLockWaitsAllowed()) {
        over_ = true;
        return false;
    }
    std::this_thread::sleep_for(kLockPoll);
    return true;
}
