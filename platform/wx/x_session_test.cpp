// A private display that cannot be had fails the test that asked for it, saying which program
// failed, never a test that then runs on a display without its window manager.
#include "platform/wx/test_support/x_session.h"

#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// PATH as it is now; none when it is not set.
std::optional<std::string> CurrentPath()
{
    const char* path = std::getenv("PATH");
    return path ? std::optional<std::string>(path) : std::nullopt;
}

// While it lives, PATH finds only these programs, where the old PATH found them.
class ProgramsOnly
{
  public:
    explicit ProgramsOnly(const std::vector<std::string>& programs) : oldPath_(CurrentPath())
    {
        for (const std::string& program : programs)
            std::filesystem::create_symlink(Found(program), folder_.File(program));
        setenv("PATH", folder_.Path().c_str(), 1);
    }
    ~ProgramsOnly()
    {
        if (oldPath_)
            setenv("PATH", oldPath_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    ProgramsOnly(const ProgramsOnly&) = delete;
    ProgramsOnly& operator=(const ProgramsOnly&) = delete;

  private:
    std::string Found(const std::string& program) const
    {
        std::istringstream folders(oldPath_.value_or(""));
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            const std::string path = folder + "/" + program;
            if (access(path.c_str(), X_OK) == 0)
                return path;
        }
        ADD_FAILURE() << program << " is not on PATH";
        return program;
    }

    const std::optional<std::string> oldPath_;
    const TempFolder folder_{"x_session_path"};
};

struct MissingProgramCase
{
    const char* missing;
    bool windowManager;
};

TEST(XSessionTest, ASessionWhoseServerOrWindowManagerCannotStartIsNotOkAndSaysWhich)
{
    const MissingProgramCase cases[] = {{"Xvfb", false}, {"openbox", true}};
    for (const MissingProgramCase& c : cases) {
        std::vector<std::string> programs = {"Xvfb", "openbox", "xprop", "grep"};
        std::erase(programs, c.missing);
        const ProgramsOnly path(programs);
        const XSession session(c.windowManager);
        EXPECT_FALSE(session.Ok()) << c.missing;
        EXPECT_NE(session.Error().find(c.missing), std::string::npos) << session.Error();
    }
}

} // namespace
