/*
 * Tests TempFolder. A folder made below another carries the given prefix and goes with its
 * contents when the object goes, even after a folder inside lost every permission. A folder that
 * cannot be made throws std::system_error with the errno and a message naming the pattern and the
 * parent.
 */
#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

TEST(TempFolderTest, MakesAFolderOfItsOwnThatGoesWithEverythingInIt)
{
    const TempFolder outer("temp_folder");
    std::filesystem::path made;
    {
        const TempFolder inner("inner", outer.Path());
        made = inner.Path();
        EXPECT_EQ(made.parent_path(), outer.Path());
        EXPECT_TRUE(made.filename().string().starts_with("inner_")) << made;
        std::filesystem::create_directories(inner.File("a/b"));
        std::ofstream(inner.File("a/b/c")) << "c";
        // With neither search nor write permission on a, removing a/b/c depends on the destructor
        // giving them back first.
        std::filesystem::permissions(inner.File("a"), std::filesystem::perms::none);
    }
    EXPECT_FALSE(std::filesystem::exists(made)) << made;
}

// A test that asked for a folder fails with the reason, instead of writing into the current folder.
TEST(TempFolderTest, AFolderThatCannotBeMadeThrowsSayingWhereAndWhy)
{
    const TempFolder outer("temp_folder");
    const std::filesystem::path missing = outer.Path() / "missing";
    try {
        const TempFolder inner("inner", missing);
        ADD_FAILURE() << "made " << inner.Path();
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
        // The message carries the pattern prefix_* and the parent, as Make builds it.
        EXPECT_NE(std::string(error.what()).find("inner_* in " + missing.string()), std::string::npos)
            << error.what();
    }
}

} // namespace
