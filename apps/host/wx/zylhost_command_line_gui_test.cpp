// zylhost's command line where it must end at once with a reason: options without their value,
// FIFOs where a page or a library belongs, a settings database that cannot be written.
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/gui_case_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A limit, not an expectation: what is refused at once ends long before it.
constexpr const char* kLimit = "timeout 60 ";

class ZylhostCommandLineGuiTest : public GuiCaseFixture
{
  protected:
    ZylhostCommandLineGuiTest() : GuiCaseFixture(session_, "zylhost_command_line") {}

    // zylhost with these arguments (and a settings database of the test's own, or this one): its
    // exit status, and its standard error in `said`.
    int Host(const std::string& arguments, std::string& said,
             const std::string& database = std::string()) const
    {
        const std::string store = database.empty() ? Path("registry.db") : database;
        return session_.Run("ZYL_SETTINGS_DB='" + store + "' " + kLimit + ZYLHOST + " " + arguments + " 2>&1",
                            &said);
    }

    std::string Path(const char* name) const { return temp_.File(name); }

    static XSession session_;
};

XSession ZylhostCommandLineGuiTest::session_(false);

TEST_F(ZylhostCommandLineGuiTest, RegistrationWithoutALibraryIsAnError)
{
    for (const char* option : {"--regserver=", "--unregserver="}) {
        std::string said;
        EXPECT_EQ(Host(option, said), 2) << said;
        EXPECT_NE(said.find("needs a library"), std::string::npos) << said;
    }
}

// A FIFO would hold dlopen and the page's reading for good; each is refused at once, by name.
TEST_F(ZylhostCommandLineGuiTest, FifosAsLibraryOrPageAreRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(Path("libpipe.so").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("pipe.html").c_str(), 0600), 0);
    std::string said;
    EXPECT_EQ(Host("--regserver=" + Path("libpipe.so"), said), EXIT_FAILURE);
    EXPECT_NE(said.find(Path("libpipe.so") + ": Not a regular file!"), std::string::npos) << said;
    EXPECT_EQ(Host(Path("pipe.html"), said), EXIT_FAILURE);
    EXPECT_EQ(said, "zylhost: " + Path("pipe.html") + ": Not a regular file!\n");
    EXPECT_EQ(Host(Path("missing.html"), said), EXIT_FAILURE);
    EXPECT_EQ(said, "zylhost: " + Path("missing.html") + ": No such file or directory\n") << "the path once";
}

// The control's registration writes to the settings database: when that cannot be written, the
// failure says so and names the database.
TEST_F(ZylhostCommandLineGuiTest, ARegistrationThatCannotBeWrittenNamesTheDatabase)
{
    const std::string database = Path("not_a_database.db");
    std::ofstream(database, std::ios::binary) << std::string(4096, 'x');
    const std::string library =
        (std::filesystem::path(ZYLHOST).parent_path() / "libZylPlayerActiveX.so").string();
    std::string said;
    EXPECT_EQ(Host("--regserver=" + library, said, database), EXIT_FAILURE);
    EXPECT_NE(
        said.find("the settings database " + database + " could not be written (file is not a database)"),
        std::string::npos)
        << said;
}

} // namespace
