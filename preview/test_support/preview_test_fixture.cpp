/*
 * A test preview that opens shows by name from one temporary folder, generating a two-second
 * silent show for each name not already there, and closes them before the folder goes away.
 */
#include "preview/test_support/preview_test_fixture.h"

#include "foundation/files/fs_name.h"
#include "preview/test_support/playback_harness.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr double kShowSeconds = 2.0;

} // namespace

TestPreview::~TestPreview()
{
    // The shows close before their files go.
    CloseAll(false);
}

void TestPreview::OpenShows(std::initializer_list<const char*> paths, int32_t index)
{
    CloseAll(false);
    // The folder is made once and reused by later calls.
    if (!showFolder_)
        showFolder_.emplace("zyl_preview");
    for (const char* path : paths) {
        const std::string name = XAFsName(path).FileNamePart().CStr();
        std::string show = showFolder_->File(name);
        // A file already in the folder is used as it is, so a test can place its own file there.
        if (!std::filesystem::exists(show))
            show = MakeHarnessShow(showFolder_->Path().string(), name, {48000, kShowSeconds, false});
        AddShow(show.c_str(), XAString(), -1, nullptr, true);
    }
    // Only an index above zero opens an entry.
    if (index > 0)
        OpenEntry(index, false, true, nullptr, true);
}
