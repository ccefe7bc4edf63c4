/*
 * Tests a noise store that looks for a noise file named after its size in a list of folders, in
 * the list's order, and computes the noise when no file there is usable. A computed cube is
 * written to the first folder, while a flat noise (depth 1) is computed without a progress box and
 * never written. The progress factory is asked for a box only when a cube is computed. A request
 * whose fourth value differs from the one the files use skips the files both ways. A cube held in
 * memory serves flat requests until DropIfFromFile lets go of one that came from a file.
 */
#include "preview/fog_noise_store.h"

#include "foundation/archives/archive_file.h"
#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// A throwaway root under which each test places its folders by name, so tests never touch the real
// cache.
class TemporaryFolders
{
  public:
    fs::path Folder(const char* name) const { return root_.Path() / name; }
    std::vector<XAFsName> Folders() const
    {
        // The order of this list is the search order the store follows: the first test shows the
        // cache folder winning over the program folder, and the program folder over the current
        // one.
        return {XAFsName(Folder("cache/Velquon/Beamvista").c_str()), XAFsName(Folder("program").c_str()),
                XAFsName(Folder("current").c_str())};
    }
    // Counts regular files at any depth below the root, which is how tests prove that nothing was
    // written and no temporary file was left behind.
    size_t FileCount() const
    {
        size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root_.Path()))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

  private:
    TempFolder root_{"fognoise"};
};

// Writes an x by y by z noise whose bytes all equal fill under the name FogNoiseFileName gives, so
// the first byte of a loaded noise tells which folder's file was read.
void WriteNoiseFile(const fs::path& folder, int32_t x, int32_t y, int32_t z, uint8_t fill)
{
    fs::create_directories(folder);
    LPerlinNoiseUChar noise;
    // The cast comes before the multiply, so the byte count is worked out in size_t rather than
    // int32_t.
    std::vector<uint8_t> bytes(static_cast<size_t>(x) * y * z, fill);
    ASSERT_TRUE(noise.Assign(x, y, z, bytes.data()));
    LArchiveFile file;
    ASSERT_TRUE(file.Open((folder / FogNoiseFileName(x, y, z).CStr()).c_str(), kArchiveFileCreate));
    noise.Write(file);
    ASSERT_TRUE(file.Close());
}

// A progress box that bumps a shared counter as it is built and answers Abort with a fixed value,
// so a test can count how many computations asked for a box and can force one to stop.
struct FakeBox final : LPerlinNoiseCallback
{
    int* opened;
    bool stop;
    FakeBox(int* count, bool abort) : opened(count), stop(abort) { ++*opened; }
    bool Abort() override { return stop; }
};

FogNoiseStore::ProgressFactory Boxes(int& opened, bool abort)
{
    // The lambda captures the counter by reference, so the counter must outlive every call of the
    // factory; each test keeps it on its own stack.
    return [&opened, abort] { return std::make_unique<FakeBox>(&opened, abort); };
}

FogNoiseRequest Cube(int32_t side)
{
    // An equal-sided request whose fourth value is 3, the value every file test uses; a later test
    // shows that 1 computes even though a matching file exists.
    return {side, side, side, 3};
}

} // namespace

TEST(FogNoiseStore, SearchesTheFoldersInOrder)
{
    TemporaryFolders temp;
    WriteNoiseFile(temp.Folder("current"), 8, 8, 8, 3);
    WriteNoiseFile(temp.Folder("program"), 8, 8, 8, 2);
    FogNoiseStore store(temp.Folders());
    int opened = 0;
    // Both the current and the program folders hold a file, but the program folder's byte, 2,
    // comes back, and no box is opened to read a file.
    EXPECT_EQ(store.Obtain(Cube(8), Boxes(opened, false)), FogNoiseStore::Outcome::FromFile);
    EXPECT_EQ(store.Noise().Bytes()[0], 2);
    EXPECT_EQ(opened, 0);

    WriteNoiseFile(temp.Folder("cache/Velquon/Beamvista"), 8, 8, 8, 1);
    // A new store is needed because the first one already holds the noise in memory; an empty
    // factory is accepted when the file serves the request.
    FogNoiseStore fresh(temp.Folders());
    EXPECT_EQ(fresh.Obtain(Cube(8), {}), FogNoiseStore::Outcome::FromFile);
    EXPECT_EQ(fresh.Noise().Bytes()[0], 1);
}

TEST(FogNoiseStore, SkipsFilesOfOtherSizesAndBrokenOnes)
{
    TemporaryFolders temp;
    fs::create_directories(temp.Folder("program"));
    // Two bytes under the cube's name make a file that cannot be read as a noise.
    std::FILE* broken = std::fopen((temp.Folder("program") / "F8x8x8.dat").c_str(), "wb");
    std::fputs("\x01\x01", broken);
    std::fclose(broken);
    WriteNoiseFile(temp.Folder("current"), 8, 8, 4, 5);
    // An 8x8x4 noise under an 8x8x8 name must be refused because of its size, so neither file
    // serves the request and the cube is computed with one box.
    fs::rename(temp.Folder("current") / "F8x8x4.dat", temp.Folder("current") / "F8x8x8.dat");
    FogNoiseStore store(temp.Folders());
    int opened = 0;
    EXPECT_EQ(store.Obtain(Cube(8), Boxes(opened, false)), FogNoiseStore::Outcome::ComputedCube);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(store.Noise().Z(), 8);
}

// A file holds what its name says or nothing: a deeper cube under a cube's name (or a flat
// noise's) could claim any depth and be read whole first.
TEST(FogNoiseStore, RefusesFilesDeeperThanTheirName)
{
    // One cube request and one flat request; the same 8x8x9 file is renamed to each request's name
    // in turn.
    const FogNoiseRequest requests[] = {Cube(8), {8, 8, 1, 3}};
    for (const FogNoiseRequest& request : requests) {
        SCOPED_TRACE(request.z);
        TemporaryFolders temp;
        WriteNoiseFile(temp.Folder("current"), 8, 8, 9, 5);
        fs::rename(temp.Folder("current") / "F8x8x9.dat",
                   temp.Folder("current") / FogNoiseFileName(request.x, request.y, request.z).CStr());
        FogNoiseStore store(temp.Folders());
        // NE rather than an exact outcome, because the cube comes back ComputedCube and the flat
        // noise Computed.
        EXPECT_NE(store.Obtain(request, {}), FogNoiseStore::Outcome::FromFile);
        EXPECT_EQ(store.Noise().Z(), request.z);
    }
}

TEST(FogNoiseStore, WritesAComputedCubeOnceAndNoFlatNoise)
{
    TemporaryFolders temp;
    FogNoiseStore store(temp.Folders());
    int opened = 0;
    EXPECT_EQ(store.Obtain(Cube(8), Boxes(opened, false)), FogNoiseStore::Outcome::ComputedCube);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(store.CubeUnavailable());
    // The computed cube lands only in the first folder of the list.
    const fs::path written = temp.Folder("cache/Velquon/Beamvista") / "F8x8x8.dat";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(fs::file_size(written), 2u + 3u + 3u + 512u); // versions, sizes, a count of 512
    EXPECT_EQ(temp.FileCount(), 1u);                        // no temporary file left

    // The next process finds it.
    FogNoiseStore next(temp.Folders());
    // A second store reads the written file, and the counter staying at 1 shows that no second
    // computation ran.
    EXPECT_EQ(next.Obtain(Cube(8), Boxes(opened, false)), FogNoiseStore::Outcome::FromFile);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(std::equal(next.Noise().Bytes(), next.Noise().Bytes() + 512, store.Noise().Bytes()));

    FogNoiseStore flat(temp.Folders());
    // The flat request computes without a box and writes nothing, so the file count stays at one.
    EXPECT_EQ(flat.Obtain({16, 16, 1, 3}, Boxes(opened, false)), FogNoiseStore::Outcome::Computed);
    EXPECT_EQ(opened, 1); // flat noise computes without a box
    EXPECT_EQ(temp.FileCount(), 1u);
}

TEST(FogNoiseStore, AbortLeavesNoNoiseAndNoFile)
{
    TemporaryFolders temp;
    FogNoiseStore store(temp.Folders());
    int opened = 0;
    // An aborting box makes the request fail as Missing, leaves the noise empty and marks the cube
    // unavailable, with no file and no temporary file left.
    EXPECT_EQ(store.Obtain(Cube(8), Boxes(opened, true)), FogNoiseStore::Outcome::Missing);
    EXPECT_TRUE(store.Noise().IsEmpty());
    EXPECT_TRUE(store.CubeUnavailable());
    EXPECT_EQ(temp.FileCount(), 0u);
}

TEST(FogNoiseStore, ACubeInMemoryServesFlatRequestsUntilItCameFromAFile)
{
    TemporaryFolders temp;
    FogNoiseStore store(temp.Folders());
    ASSERT_EQ(store.Obtain(Cube(16), {}), FogNoiseStore::Outcome::ComputedCube);
    // The 16-sided cube in memory serves a 16x16 flat request without computing again.
    EXPECT_EQ(store.Obtain({16, 16, 1, 3}, {}), FogNoiseStore::Outcome::Cached);
    store.DropIfFromFile();
    EXPECT_EQ(store.Noise().Z(), 16); // computed: kept

    FogNoiseStore next(temp.Folders());
    // This cube comes from the file the first store wrote, so DropIfFromFile empties it even after
    // it has served a flat request.
    ASSERT_EQ(next.Obtain(Cube(16), {}), FogNoiseStore::Outcome::FromFile);
    EXPECT_EQ(next.Obtain({16, 16, 1, 3}, {}), FogNoiseStore::Outcome::Cached);
    next.DropIfFromFile();
    EXPECT_TRUE(next.Noise().IsEmpty());
}

TEST(FogNoiseStore, OtherStartFrequenciesNeitherReadNorWriteFiles)
{
    TemporaryFolders temp;
    WriteNoiseFile(temp.Folder("current"), 8, 8, 8, 4);
    FogNoiseStore store(temp.Folders());
    // Start frequency 1 computes although an 8x8x8 file with byte 4 exists, and the file count
    // shows nothing new was written.
    EXPECT_EQ(store.Obtain({8, 8, 8, 1}, {}), FogNoiseStore::Outcome::Computed);
    EXPECT_EQ(temp.FileCount(), 1u);
    // The memory cache knows the frequency it holds.
    EXPECT_EQ(store.Obtain({8, 8, 8, 3}, {}), FogNoiseStore::Outcome::FromFile);
    EXPECT_EQ(store.Noise().Bytes()[0], 4);
}

TEST(FogNoiseStore, CacheFolderFollowsTheEnvironment)
{
    // Both variables are saved as strings before the test changes them, and each is restored only
    // if it was set; one that was unset at the start stays unset.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedXdg = xdg ? xdg : "";
    const std::string savedHome = home ? home : "";
    setenv("XDG_CACHE_HOME", "/c", 1);
    // XDG_CACHE_HOME is preferred when set; without it the folder goes under HOME's .cache, and
    // without either it is a relative path.
    EXPECT_STREQ(FogNoiseCacheFolder().CStr(), "/c/Velquon/Beamvista");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "/h", 1);
    EXPECT_STREQ(FogNoiseCacheFolder().CStr(), "/h/.cache/Velquon/Beamvista");
    unsetenv("HOME");
    EXPECT_STREQ(FogNoiseCacheFolder().CStr(), "Velquon/Beamvista");
    if (xdg)
        setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    EXPECT_STREQ(FogNoiseFileName(256, 256, 256).CStr(), "F256x256x256.dat");
}

// A FIFO under a cache file's name would hold its open for good: it is passed over without a
// word, as an unreadable file is, and the noise computed.
TEST(FogNoiseStore, AFifoAsTheCacheFileIsPassedOver)
{
    TemporaryFolders temp;
    fs::create_directories(temp.Folder("current"));
    // Opening a FIFO for reading could block until a writer appears, so the store must pass over
    // it and compute the cube instead.
    ASSERT_EQ(::mkfifo((temp.Folder("current") / FogNoiseFileName(8, 8, 8).CStr()).c_str(), 0600), 0);
    FogNoiseStore store(temp.Folders());
    int opened = 0;
    EXPECT_EQ(store.Obtain(Cube(8), Boxes(opened, false)), FogNoiseStore::Outcome::ComputedCube);
    EXPECT_EQ(store.Noise().Z(), 8);
}
