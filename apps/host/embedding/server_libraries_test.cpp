#include "apps/host/embedding/server_libraries.h"

#include "activex/control_registration.h"
#include "params/test_support/beamvista_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr CLSID kControl{0xE51706C2, 0x4EF4, 0x4F68, {0xA7, 0x1F, 0xFA, 0xDF, 0x92, 0xE5, 0xE3, 0x9D}};

// A class it cannot load is reported as the classes root has it: not registered, or registered to
// a file that is no longer there; and, with a library beside the container that registers without
// serving the class, as not served by that library.
TEST(ServerLibrariesTest, AClassThatCannotBeLoadedIsReportedAsTheClassesRootAndTheLibraryBesideLeaveIt)
{
    const std::string besideServingNothing = ZYL_SERVING_NOTHING;
    const struct
    {
        const char* registeredTo;
        std::string beside;
        std::string error;
    } cases[] = {
        {nullptr, std::string(),
         "class {E51706C2-4EF4-4F68-A71F-FADF92E5E39D} is not registered (no control library beside "
         "the program)"},
        {"/nowhere/libZylPlayerActiveX.so", std::string(),
         "class {E51706C2-4EF4-4F68-A71F-FADF92E5E39D} is registered to /nowhere/libZylPlayerActiveX.so, "
         "which "
         "is gone (no control library beside the program)"},
        {nullptr, besideServingNothing,
         "class {E51706C2-4EF4-4F68-A71F-FADF92E5E39D} is not served by " + besideServingNothing},
        {"/nowhere/libZylPlayerActiveX.so", besideServingNothing,
         "class {E51706C2-4EF4-4F68-A71F-FADF92E5E39D} is not served by " + besideServingNothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.registeredTo != nullptr ? c.registeredTo : "not registered") +
                     ", beside: " + c.beside);
        TemporarySettingsStore store;
        if (c.registeredTo != nullptr) {
            ASSERT_EQ(RegisterControlModule(c.registeredTo), S_OK);
        }
        ServerLibraries libraries{c.beside};
        std::string error;
        EXPECT_EQ(libraries.ForClass(kControl, error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
