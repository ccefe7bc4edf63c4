#include "platform/core/gui_thread.h"

#include "platform/core/clipboard.h"
#include "platform/core/deliverable_policy.h"
#include "platform/core/message_box.h"
#include "platform/core/settings_store.h"
#include "platform/core/sound_device.h"
#include "platform/core/text_raster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> reported;

bool Note(int16_t& siteFlag, const char* file, int32_t line, const char* operation)
{
    reported.push_back(operation);
    return false;
}

void GuiOnlyOperation()
{
    ZYL_GUI_THREAD_ONLY("GuiOnlyOperation");
}

TEST(GuiThread, IsTheMainThreadOnly)
{
    EXPECT_TRUE(IsGuiThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = IsGuiThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST(GuiThread, AnOperationRunElsewhereGoesToTheReportInPlace)
{
    reported.clear();
    const GuiThreadReport previous = SetGuiThreadReport(&Note);
    GuiOnlyOperation();
    EXPECT_TRUE(reported.empty()) << "on the GUI thread nothing is reported";
    std::thread(GuiOnlyOperation).join();
    SetGuiThreadReport(previous);
    EXPECT_EQ(reported, std::vector<std::string>{"GuiOnlyOperation"});
}

// Without a report of a test's own, a breach names its call site and ends the program, also when
// the report was put back by passing null.
TEST(GuiThread, ABreachEndsTheProgramNamingItsCallSite)
{
    const auto breachElsewhere = [](GuiThreadReport report) {
        SetGuiThreadReport(report);
        std::thread(GuiOnlyOperation).join();
        std::fprintf(stderr, "went on\n");
    };
    const GuiThreadReport previous = SetGuiThreadReport(nullptr);
    constexpr const char* kSaid = "gui_thread_test\\.cpp:[0-9]+: not on the GUI thread: GuiOnlyOperation";
    EXPECT_DEATH(breachElsewhere(previous), kSaid) << "the report in place at start";
    EXPECT_DEATH(breachElsewhere(nullptr), kSaid) << "the default put back";
    SetGuiThreadReport(previous);
}

// Each service is put in place on the GUI thread only; elsewhere the setting is reported.
TEST(GuiThread, AServiceSetElsewhereIsReported)
{
    // Sets the default in place on the calling thread, and returns what puts the previous one back.
    using Swap = std::function<std::function<void()>()>;
    const auto swap = [](auto set) -> Swap {
        return [set] {
            auto* previous = set(nullptr);
            return [set, previous] { set(previous); };
        };
    };
    struct Case
    {
        const char* operation;
        Swap swap;
    };
    const Case cases[] = {
        {"SetClipboardService", swap(&SetClipboardService)},
        {"SetMessageBoxService", swap(&SetMessageBoxService)},
        {"SetSettingsStore", swap(&SetSettingsStore)},
        {"SetSoundSystem", swap(&SetSoundSystem)},
        {"SetTextRaster", swap(&SetTextRaster)},
        {"SetDeliverablePolicy", swap(&SetDeliverablePolicy)},
    };
    const GuiThreadReport previous = SetGuiThreadReport(&Note);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        reported.clear();
        std::function<void()> putBack;
        std::thread([&] { putBack = c.swap(); }).join();
        putBack();
        EXPECT_EQ(reported, std::vector<std::string>{c.operation});
    }
    SetGuiThreadReport(previous);
}

} // namespace
