// One call's wait for another program's lock on the settings database. It begins when the call
// first meets the lock and lasts at most the store's wait in all, over SQLite's own waits and the
// store's retries of what SQLite does not wait for: so a call waits once, however often it meets
// the lock. A program that is ending (settings_lock_waits.h) cuts it short.
#pragma once

#include <chrono>
#include <optional>

class LockWait
{
  public:
    // Sleeps a moment and answers true while the wait goes on; false once it is over.
    bool Pause();
    // The call met a lock that outlasted the wait (or the program ended the waits).
    bool Over() const { return over_; }

  private:
    std::optional<std::chrono::steady_clock::time_point> end_;
    bool over_ = false;
};
