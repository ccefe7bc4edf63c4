// Export folders and names below a temporary folder of the test's own.
#include "preview/picture_export.h"

#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Points TMPDIR at a temporary folder of each test's own, so ExportBaseFolder creates its folders
// there, then restores the previous value or unsets it.
class PictureExportTest : public testing::Test
{
  protected:
    PictureExportTest()
    {
        // The constructor body runs after the members are initialised, so folder_ already names
        // the temporary folder.
        const char* previous = std::getenv("TMPDIR");
        previous_ = previous ? previous : "";
        hadPrevious_ = previous != nullptr;
        ::setenv("TMPDIR", folder_.c_str(), 1);
    }
    ~PictureExportTest() override
    {
        if (hadPrevious_)
            ::setenv("TMPDIR", previous_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // Creates the parent folders and a one-byte file, which is enough to take a number.
    void Touch(const std::string& path)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }

    // Declared before folder_, which is initialised from it.
    TempFolder temp_{"zyl_export"};
    const std::string folder_ = temp_.Path().string();
    std::string previous_;
    bool hadPrevious_ = false;
};

} // namespace

TEST_F(PictureExportTest, FoldersAndFileNamesPerSize)
{
    const XAString base = ExportBaseFolder();
    EXPECT_EQ(std::string(base.CStr()), folder_ + "/Beamvista/Bmp");
    EXPECT_TRUE(fs::is_directory(folder_ + "/Beamvista/Bmp"));
    // The path need not exist: only its directory and file name parts are used.
    const XAString path = XAString(base) + "/show-0.00.00.00";
    EXPECT_EQ(std::string(SnapshotFolder(path, 640, 480).CStr()), folder_ + "/Beamvista/Bmp/640x480");
    EXPECT_EQ(std::string(SnapshotFile(path, 160, 120).CStr()),
              folder_ + "/Beamvista/Bmp/160x120/show-0.00.00.00-160x120.bmp");
}

TEST_F(PictureExportTest, NumberedNamesSkipThoseTakenInTheSizesFolder)
{
    const XAString base = ExportBaseFolder();
    const std::string sized = folder_ + "/Beamvista/Bmp/640x480/";
    int32_t counter = 0;
    std::optional<XAString> name = NextNumberedExport(base, counter, 640, 480);
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name->CStr()), folder_ + "/Beamvista/Bmp/Beamvista-0000");
    EXPECT_EQ(counter, 1);

    // Number 0 is now taken in the 640x480 folder; with the counter back at 0, the search tries 0
    // and skips it.
    Touch(sized + "Beamvista-0000-640x480.bmp");
    counter = 0;
    name = NextNumberedExport(base, counter, 640, 480);
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name->CStr()), folder_ + "/Beamvista/Bmp/Beamvista-0001");

    // Any name that starts so and ends in ".bmp", in any case, takes the number; other sizes
    // and other endings do not.
    Touch(sized + "BEAMVISTA-0001-other.BMP");
    // A .png ending does not take number 2, and neither does a file in another size's folder.
    Touch(sized + "Beamvista-0002-640x480.png");
    Touch(folder_ + "/Beamvista/Bmp/320x240/Beamvista-0002-320x240.bmp");
    counter = 0;
    name = NextNumberedExport(base, counter, 640, 480);
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name->CStr()), folder_ + "/Beamvista/Bmp/Beamvista-0002");
    // Three tries, 0 to 2, leave the counter at 3.
    EXPECT_EQ(counter, 3);
}

TEST_F(PictureExportTest, AFolderWithEveryNumberTakenGivesNoName)
{
    const XAString base = ExportBaseFolder();
    const std::string sized = folder_ + "/Beamvista/Bmp/160x120/";
    fs::create_directories(sized);
    // With all 10000 numbers taken, the search runs through every number from any counter start,
    // 17 here, and gives no name.
    for (int32_t n = 0; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Beamvista-%04d.bmp", n);
        std::ofstream(sized + name);
    }
    int32_t counter = 17;
    EXPECT_FALSE(NextNumberedExport(base, counter, 160, 120));
}
