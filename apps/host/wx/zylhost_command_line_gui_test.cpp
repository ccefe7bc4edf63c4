// zylhost's command line where it must answer at once: its usage, options without their value,
// FIFOs where a page or a library belongs (refused at once, a page's in a box), a settings database
// that cannot be written, registrations and what their failures say.
#include "platform/core/test_support/database_lock_holder.h"
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/gui_case_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

// A limit, not an expectation: what is refused at once ends long before it.
constexpr const char* kLimit = "timeout 60 ";

class ZylhostCommandLineGuiTest : public GuiCaseFixture
{
  protected:
    ZylhostCommandLineGuiTest()
        : GuiCaseFixture(SharedSession<ZylhostCommandLineGuiTest>(false), "zylhost_command_line")
    {
    }

    // zylhost with these arguments (and a settings database of the test's own, or this one; in
    // the test's folder, or this one): its exit status, and its standard error in `said`.
    int Host(const std::string& arguments, std::string& said, const std::string& database = std::string(),
             const std::string& folder = std::string()) const
    {
        const std::string store = database.empty() ? Path("registry.db") : database;
        const std::string in = folder.empty() ? std::string() : "env -C '" + folder + "' ";
        return session_.Run(
            "ZYL_SETTINGS_DB='" + store + "' " + kLimit + in + ZYLHOST + " " + arguments + " 2>&1", &said);
    }

    std::string Path(const char* name) const { return temp_.File(name); }
    // The control library built beside zylhost.
    static std::string Library()
    {
        return (std::filesystem::path(ZYLHOST).parent_path() / "libZylPlayerActiveX.so").string();
    }

    XSession& session_ = display_;
};

// --help: the usage on standard output, with every word the command protocol takes.
TEST_F(ZylhostCommandLineGuiTest, HelpPrintsTheUsage)
{
    std::string usage;
    EXPECT_EQ(session_.Run(std::string(kLimit) + ZYLHOST + " --help 2>'" + Path("errors") + "'", &usage), 0);
    EXPECT_TRUE(usage.starts_with("usage: zylhost ")) << usage;
    for (const char* command : {"get", "set", "call", "verb", "wait", "quit"}) {
        EXPECT_NE(usage.find(std::string("\n  ") + command + " "), std::string::npos) << command << "\n"
                                                                                      << usage;
    }
    std::string errors;
    session_.Run("cat '" + Path("errors") + "'", &errors);
    EXPECT_EQ(errors, "");
}

TEST_F(ZylhostCommandLineGuiTest, RegistrationWithoutALibraryIsAnError)
{
    for (const char* option : {"--regserver=", "--unregserver="}) {
        std::string said;
        EXPECT_EQ(Host(option, said), 2) << said;
        EXPECT_NE(said.find("needs a library"), std::string::npos) << said;
    }
}

// A FIFO would hold dlopen and the page's reading for good; each is refused at once, by name: the
// library's registration fails, and a page that cannot be read, as one that is not there, is
// said to be so on standard error and in a box over the container's window, which stays until
// it is ended.
TEST_F(ZylhostCommandLineGuiTest, FifosAsLibraryOrPageAreRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(Path("libpipe.so").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(Path("pipe.html").c_str(), 0600), 0);
    std::string said;
    EXPECT_EQ(Host("--regserver=" + Path("libpipe.so"), said), EXIT_FAILURE);
    EXPECT_NE(said.find(Path("libpipe.so") + ": Not a regular file!"), std::string::npos) << said;
    for (const auto& [page, reason] : {std::pair{"pipe.html", "Not a regular file!"},
                                       std::pair{"missing.html", "No such file or directory"}}) {
        SCOPED_TRACE(page);
        const pid_t host = session_.Start(
            {"sh", "-c",
             std::string("exec '") + ZYLHOST + "' '" + Path(page) + "' 2>'" + Path("errors") + "'"});
        ASSERT_GT(host, 0);
        EXPECT_TRUE(XSession::PollUntil(
            [&] {
                return !session_.WindowsTitled(ZYLSHOT, "zylhost").empty() &&
                       !session_.WindowsTitled(ZYLSHOT, std::string("zylhost - ") + page).empty();
            },
            std::chrono::seconds(30)))
            << "no box over the window";
        session_.Run("cat '" + Path("errors") + "'", &said);
        EXPECT_EQ(said, "zylhost: " + Path(page) + ": " + reason + "\n") << "the path once";
        EXPECT_EQ(session_.Stop(host), 0);
    }
}

// Without a display to open, the container says why, in the toolkit's words, and ends: it used to
// say only that the box meant for the reason could not be made.
TEST_F(ZylhostCommandLineGuiTest, WithoutADisplayItSaysWhyAndEnds)
{
    std::string said;
    EXPECT_EQ(session_.Run(std::string(kLimit) + "env -u DISPLAY " + ZYLHOST + " 2>&1", &said), EXIT_FAILURE);
    EXPECT_TRUE(said.starts_with("zylhost: Unable to initialize GTK+, is DISPLAY set properly?\n")) << said;
    EXPECT_EQ(said.find("GtkMessageDialog"), std::string::npos) << said;
}

// The control's registration writes to the settings database: when that cannot be written, the
// failure says so and names the database.
TEST_F(ZylhostCommandLineGuiTest, ARegistrationThatCannotBeWrittenNamesTheDatabase)
{
    const std::string database = Path("not_a_database.db");
    std::ofstream(database, std::ios::binary) << std::string(4096, 'x');
    std::string said;
    EXPECT_EQ(Host("--regserver=" + Library(), said, database), EXIT_FAILURE);
    EXPECT_NE(
        said.find("the settings database " + database + " could not be written (file is not a database)"),
        std::string::npos)
        << said;
}

// Unregistering what is not registered is refused by the library, as its answer says, and the
// reason given is that, not the database, which the container reads once the library has refused.
// The control's not being registered is no reason given for another library's refusal.
TEST_F(ZylhostCommandLineGuiTest, UnregisteringWhatIsNotRegisteredSaysSo)
{
    const std::string nothing =
        "Velquon.ZylPlayerActiveXCtrl.1 is not registered, so there is nothing to unregister";
    std::string said;
    EXPECT_EQ(Host("--unregserver=" + Library(), said), EXIT_FAILURE);
    EXPECT_NE(said.find(nothing), std::string::npos) << said;
    EXPECT_EQ(said.find("could not be written"), std::string::npos) << said;
    EXPECT_EQ(Host("--regserver=" + Library(), said), EXIT_SUCCESS) << said;
    EXPECT_EQ(Host("--unregserver=" + Library(), said), EXIT_SUCCESS) << said;
    EXPECT_EQ(Host("--unregserver=" + Library(), said), EXIT_FAILURE);
    EXPECT_NE(said.find(nothing), std::string::npos) << said;
    EXPECT_EQ(Host(std::string("--unregserver=") + ZYL_SERVING_NOTHING, said), EXIT_FAILURE);
    EXPECT_EQ(said.find("nothing to unregister"), std::string::npos) << said;
}

// A library named without a folder is the one in the current folder, as any relative path is,
// not one dlopen would look for in the library folders.
TEST_F(ZylhostCommandLineGuiTest, ALibraryNamedWithoutAFolderIsTheOneInTheCurrentFolder)
{
    std::filesystem::create_symlink(Library(), Path("libZylPlayerActiveX.so"));
    for (const char* option : {"--regserver=", "--unregserver="}) {
        std::string said;
        EXPECT_EQ(
            Host(option + std::string("libZylPlayerActiveX.so"), said, std::string(), temp_.Path().string()),
            EXIT_SUCCESS)
            << option << ": " << said;
    }
}

// A database that another program holds from before the start: the program and the library it
// registers wait for it once between them, and the failure says why.
TEST_F(ZylhostCommandLineGuiTest, ARegistrationOnAHeldDatabaseWaitsOnceAndSaysWhy)
{
    const std::string database = Path("held.db");
    DatabaseLockHolder holder(database, "BEGIN EXCLUSIVE; CREATE TABLE t(x)");
    ASSERT_TRUE(holder.Held());
    std::string said;
    EXPECT_EQ(Host("--regserver=" + Library(), said, database), EXIT_FAILURE);
    const std::string givenUp = "this run goes on without it";
    size_t givenUpLines = 0;
    for (size_t at = said.find(givenUp); at != std::string::npos; at = said.find(givenUp, at + 1)) {
        ++givenUpLines;
    }
    EXPECT_EQ(givenUpLines, 1u) << said;
    EXPECT_NE(
        said.find("failed: 0x80040200: the settings database " + database + " is held by another program"),
        std::string::npos)
        << said;
}

} // namespace
