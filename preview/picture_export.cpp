/*
 * Builds the paths for exported pictures. The base folder is the temporary folder, taken from
 * TMPDIR, with the two export levels below it, each created in turn. Each picture size has its own
 * "WxH" folder beside the exported file, and a snapshot's file name carries the same size and a
 * .bmp ending. Numbered names come from a counter, skipping every number that a file in that
 * size's folder already takes.
 */
#include "preview/picture_export.h"

#include "foundation/files/fs_name.h"
#include "foundation/text/text_compare.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

constexpr const char* kFallbackTemporaryFolder = "/tmp";
constexpr const char* kExportFolders[] = {"Beamvista", "Bmp"};
constexpr const char* kNumberedPrefix = "Beamvista-";
constexpr const char* kSnapshotExtension = ".bmp";
// Four digits: the numbers wrap after 9999.
constexpr int32_t kNumberedNames = 10000;
constexpr int32_t kNumberDigits = 4;
constexpr mode_t kNewFolderMode = 0777;

// A string_view need not end in a zero, so both parts are copied to std::string for the C-string
// compare.
bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           StrCompareNoCaseAscii(std::string(text.substr(text.size() - suffix.size())).c_str(),
                                 std::string(suffix).c_str()) == 0;
}

// The numbers n for which the folder holds a file "Beamvista-nnnn*.bmp" (any case). The folder
// is read once and taken as it is, never as a pattern.
std::bitset<kNumberedNames> TakenNumbers(const XAString& folder)
{
    std::bitset<kNumberedNames> taken;
    DIR* directory = ::opendir(folder.CStr());
    // A folder that is missing or cannot be read counts as no number taken.
    if (!directory)
        return taken;
    const std::string_view prefix = kNumberedPrefix;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        // A name that is just the prefix followed by .bmp passes the length test but fails the
        // digit check below.
        if (name.size() < prefix.size() + kNumberDigits || !EndsWithNoCase(name, kSnapshotExtension) ||
            StrCompareNoCaseAscii(std::string(name.substr(0, prefix.size())).c_str(), kNumberedPrefix) != 0)
            continue;
        const std::string_view digits = name.substr(prefix.size(), kNumberDigits);
        // Four digits give at most 9999, so the bit always lies inside the set.
        if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            taken.set(static_cast<size_t>(std::stoi(std::string(digits))));
    }
    ::closedir(directory);
    return taken;
}

} // namespace

XAString ExportBaseFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    // An empty TMPDIR is treated as unset.
    XAFsName folder(temporary && *temporary ? temporary : kFallbackTemporaryFolder);
    // Each level is made in turn because mkdir creates one folder at a time; its result, including
    // a folder that already exists, is ignored.
    for (const char* level : kExportFolders) {
        folder = folder.AppendPath(level);
        ::mkdir(folder.CStr(), kNewFolderMode);
    }
    return folder;
}

// The size folder sits beside the path's file: base/show with 640x480 gives base/640x480.
XAString SnapshotFolder(const XAString& path, int32_t width, int32_t height)
{
    return XAFsName(path).DirectoryPart().AppendPath(XAString::Format("%dx%d", width, height).CStr());
}

XAString SnapshotFile(const XAString& path, int32_t width, int32_t height)
{
    const XAString name =
        XAFsName(path).FileNamePart() + XAString::Format("-%dx%d", width, height) + kSnapshotExtension;
    return XAFsName(SnapshotFolder(path, width, height)).AppendPath(name.CStr());
}

std::optional<XAString> NextNumberedExport(const XAString& baseFolder, int32_t& counter, int32_t width,
                                           int32_t height)
{
    // Appending the prefix gives SnapshotFolder a file part to drop, so the scan reads
    // baseFolder/WxH.
    const std::bitset<kNumberedNames> taken =
        TakenNumbers(SnapshotFolder(XAFsName(baseFolder).AppendPath(kNumberedPrefix), width, height));
    for (int32_t tried = 0; tried < kNumberedNames; ++tried) {
        // The counter advances on every try, taken or not, so it ends one past the number
        // returned.
        const int32_t number = counter++ % kNumberedNames;
        if (!taken.test(static_cast<size_t>(number)))
            return XAFsName(baseFolder)
                .AppendPath(
                    (XAString(kNumberedPrefix) + XAString::Format("%0i", number, kNumberDigits)).CStr());
    }
    return std::nullopt;
}
