#pragma once
// A folder of its own for a fuzz run, removed at exit. It lies in memory where the system has
// such a folder, so that the syncs of files written there cost nothing.

#include "foundation/files/test_support/temp_folder.h"

#include <filesystem>
#include <system_error>

namespace fuzz_support {

class RunFolder : public TempFolder
{
  public:
    RunFolder() : TempFolder("zylfuzz", InMemory()) {}

  private:
    // The memory folder, or empty for the system's temporary folder.
    static std::filesystem::path InMemory()
    {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::path();
    }
};

} // namespace fuzz_support
