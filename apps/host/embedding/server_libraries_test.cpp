#include "apps/host/embedding/server_libraries.h"

#include "activex/control_registration.h"
#include "params/test_support/beamvista_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr CLSID kControl{0xE51706C2, 0x4EF4, 0x4F68, {0xA7, 0x1F, 0xFA, 0xDF, 0x92, 0xE5, 0xE3, 0x9D}};

// Without a library beside the container, a class it cannot load is reported as what the
// classes root says of it: not registered, or registered to a file that is no longer there.
TEST(ServerLibrariesTest, AClassThatCannotBeLoadedIsReportedAsTheClassesRootHasIt)
{
    const struct
    {
        const char* registeredTo;
        std::string error;
    } cases[] = {
        {nullptr, "class {E51706C2-4EF4-4F68-A71F-FADF92E5E39D} is not registered (no control library beside "
                  "the program)"},
        {"/nowhere/libZylPlayerActiveX.so", "class {E51706C2-4EF4-4F68-A71F-FADF92E5E39D} is registered to "
                                            "/nowhere/libZylPlayerActiveX.so, which "
                                            "is gone (no control library beside the program)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registeredTo != nullptr ? c.registeredTo : "not registered");
        TemporarySettingsStore store;
        if (c.registeredTo != nullptr) {
            ASSERT_EQ(RegisterControlModule(c.registeredTo), S_OK);
        }
        ServerLibraries libraries{std::string()};
        std::string error;
        EXPECT_EQ(libraries.ForClass(kControl, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
