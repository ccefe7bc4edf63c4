/*
 * Gathers file paths from a path that may be a link. A file is returned as itself, and a folder
 * yields every file found by a descending walk, with each walk entry passed back through
 * CollectPaths. Links are resolved to canonical targets, and links to folders met during a walk
 * are skipped. SortPathsNatural orders the result stably, and HasExtension compares an extension
 * ignoring ASCII case.
 */
#include "preview/collect_paths.h"

#include "foundation/files/dir_itor.h"
#include "foundation/files/fs_name.h"
#include "foundation/text/text_compare.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool IsLink(const XAString& path)
{
    std::error_code error;
    // The error_code overloads turn any filesystem error into false instead of throwing.
    return std::filesystem::is_symlink(path.CStr(), error);
}

bool IsFolder(const XAString& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path.CStr(), error);
}

// Entries of a walk: a link to a folder is not followed, as the walk itself does not enter it,
// so a link back up the tree cannot make the walk endless.
bool CollectWalkEntry(const XAString& path, std::vector<XAString>& list)
{
    if (IsLink(path) && IsFolder(path))
        return true;
    return CollectPaths(path, list);
}

} // namespace

XAString ResolveLink(const XAString& path)
{
    // Empty paths and paths that are not links are returned unchanged.
    if (path.IsEmpty() || !IsLink(path))
        return path;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path.CStr(), error);
    // When the target cannot be resolved, for example a dangling link, the link's own path is
    // kept.
    if (error)
        return path;
    return XAString(target.c_str());
}

bool CollectPaths(const XAString& path, std::vector<XAString>& list)
{
    const XAString target = ResolveLink(path);
    // An empty path adds nothing and still counts as success.
    if (target.IsEmpty())
        return true;
    if (!IsFolder(target)) {
        list.push_back(target);
        return true;
    }
    CDirItor walk;
    for (bool more = walk.Open(target.CStr(), kDirEntryFile | kDirItorDescend | kDirItorPattern); more;
         more = walk.Next()) {
        // Each entry goes back through CollectPaths, so a link to a file is replaced by its
        // target. A false from a nested call stops the walk.
        if (!CollectWalkEntry(walk.GetPath(), list))
            return false;
    }
    return true;
}

void SortPathsNatural(std::vector<XAString>& list)
{
    // A stable sort keeps paths that compare equal in their collected order.
    std::stable_sort(list.begin(), list.end(), [](const XAString& a, const XAString& b) {
        return StrCompareNatural(a.CStr(), b.CStr()) < 0;
    });
}

bool HasExtension(const XAString& path, const char* extension)
{
    // The extension is compared case-insensitively, so ".PNG" and ".png" both match "png".
    return StrEqualNoCaseAscii(XAFsName(path).Extension().CStr(), extension);
}
