// The LSAN_OPTIONS entry for a player that a test drives through GTK's file chooser: the test's
// own leak options, its suppressions replaced by lsan.supp's together with the chooser's
// (scripts/lsan-file-chooser.supp says which and why), written into the build tree as
// ZYL_FILE_CHOOSER_SUPPRESSIONS.
#pragma once

#include <cstdlib>
#include <string>

inline std::string FileChooserLeakOptions()
{
    const char* own = std::getenv("LSAN_OPTIONS");
    std::string options = "LSAN_OPTIONS=";
    if (own != nullptr && *own != '\0')
        options += std::string(own) + ":";
    return options + "suppressions=" + ZYL_FILE_CHOOSER_SUPPRESSIONS;
}
