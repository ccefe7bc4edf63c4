/*
 * Checks the host's two parsers against fixed inputs: ParseHostArguments on whole command lines,
 * good and bad, and ParseHostCommand on single protocol lines through a table of expected kinds,
 * names, values and numbers. Each case starts from a fresh HostOptions or HostCommand, so no field
 * carries over from an earlier case.
 */
#include "apps/host/page/host_commands.h"

#include <gtest/gtest.h>

namespace {

TEST(HostCommandsTest, ReadsTheCommandLine)
{
    HostOptions options;
    std::string error;
    // A --param value is split at its first '=' only, so Url gets "a=b.zyl", and params stay in
    // command-line order even with the page between them.
    ASSERT_TRUE(ParseHostArguments({"--param=Url=a=b.zyl", "--commands", "page.html", "--param=Frame=0"},
                                   options, error));
    EXPECT_EQ(options.params,
              (std::vector<std::pair<std::string, std::string>>{{"Url", "a=b.zyl"}, {"Frame", "0"}}));
    EXPECT_TRUE(options.commands);
    EXPECT_EQ(options.page, "page.html");
    EXPECT_FALSE(options.help);

    HostOptions registering;
    ASSERT_TRUE(ParseHostArguments({"--regserver=lib.so"}, registering, error));
    EXPECT_EQ(registering.registerLibrary, "lib.so");

    HostOptions help;
    ASSERT_TRUE(ParseHostArguments({"--help"}, help, error));
    EXPECT_TRUE(help.help);

    // Each of these must fail and leave an error: a --param lacking a Name= part or a name, an
    // unknown option, a second page, and --regserver or --unregserver with nothing after the '='.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--param=NoValue"},
                                                                                     {"--param==x"},
                                                                                     {"--verbose"},
                                                                                     {"a.html", "b.html"},
                                                                                     {"--regserver="},
                                                                                     {"--unregserver="}}) {
        HostOptions refused;
        EXPECT_FALSE(ParseHostArguments(bad, refused, error)) << bad.front();
        EXPECT_FALSE(error.empty());
    }
}

TEST(HostCommandsTest, ReadsCommandLines)
{
    struct Case
    {
        const char* line;
        bool ok;
        HostCommandKind kind;
        const char* name;
        const char* value;
        int32_t number;
    };
    // The set row shows the value as the rest of the line with the spaces around it and the
    // trailing carriage return dropped; a bare wait yields kDefaultWaitMs, and a blank or '#' line
    // succeeds as None.
    const Case cases[] = {
        {"get FogIntensity", true, HostCommandKind::Get, "FogIntensity", "", 0},
        {"  set Url  shows/a b.zyl \r", true, HostCommandKind::Set, "Url", "shows/a b.zyl", 0},
        {"call GetVersion", true, HostCommandKind::Call, "GetVersion", "", 0},
        {"verb -7", true, HostCommandKind::Verb, "", "", -7},
        {"wait", true, HostCommandKind::Wait, "", "", kDefaultWaitMs},
        {"wait 250", true, HostCommandKind::Wait, "", "", 250},
        {"quit", true, HostCommandKind::Quit, "", "", 0},
        {"", true, HostCommandKind::None, "", "", 0},
        {"# a comment", true, HostCommandKind::None, "", "", 0},
        {"get", false, HostCommandKind::None, "", "", 0},
        {"get Url extra", false, HostCommandKind::Get, "Url", "extra", 0},
        {"verb x", false, HostCommandKind::Verb, "", "", 0},
        {"wait -1", false, HostCommandKind::Wait, "", "", -1},
        {"fly away", false, HostCommandKind::None, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HostCommand command;
        std::string error;
        EXPECT_EQ(ParseHostCommand(c.line, command, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        // Kind, name, value and number are compared only for lines that parse; for a refused line
        // only the false result and a non-empty error are checked.
        if (c.ok) {
            EXPECT_EQ(command.kind, c.kind);
            EXPECT_EQ(command.name, c.name);
            EXPECT_EQ(command.value, c.value);
            EXPECT_EQ(command.number, c.number);
        }
    }
}

} // namespace
