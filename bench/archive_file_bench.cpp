// File archive reads of a whole file, next to read(2) with a 64 KiB buffer in the same run.
// Goal: one int32 at a time at a quarter of read(2)'s rate, ten times the 0.025 that a call
// through the buffer's slow path for every value gave.
#include "bench/goal_ratio.h"
#include "foundation/archives/archive_file.h"
#include "foundation/files/test_support/temp_folder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 16 << 20 is 16,777,216 bytes. BM_FileArchiveReadI32 reads this as 4,194,304 int32 values.
constexpr int32_t kFileBytes = 16 << 20;
// The read(2) reference and the archive's block read both use this 64 KiB size, so the two move
// data in the same chunks.
constexpr size_t kReferenceBuffer = 64 << 10;
// This is a fraction of the read64k reference rate, not an absolute speed.
constexpr double kReadI32Goal = 0.25;

const std::string& TestFile()
{
    // The lambda runs only on the first call and writes the file then; later calls reuse the path.
    // The static folder lives until the program exits, so the file stays on disk.
    static const std::string path = [] {
        static const TempFolder folder("zyl_bench");
        const std::string name = folder.File("file");
        std::vector<char> bytes(kFileBytes, 'r');
        const int handle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failed open or a short write aborts the program, so no benchmark ever reads a partial
        // file.
        if (handle < 0 || ::write(handle, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        ::close(handle);
        return name;
    }();
    return path;
}

void BM_FileReferenceRead64K(benchmark::State& state)
{
    std::vector<char> buffer(kReferenceBuffer);
    const ThroughputMeter meter;
    for (auto _ : state) {
        // The file is reopened on each iteration, so the time includes the cost of open and close.
        const int handle = ::open(TestFile().c_str(), O_RDONLY);
        while (::read(handle, buffer.data(), buffer.size()) > 0)
            benchmark::DoNotOptimize(buffer.data());
        ::close(handle);
    }
    // Stores the rate under "read64k", where both archive benchmarks look it up. This benchmark is
    // therefore registered first.
    RecordReference("read64k", meter.Finish(state, kFileBytes));
}

void BM_FileArchiveReadBlock64K(benchmark::State& state)
{
    std::vector<char> buffer(kReferenceBuffer);
    const ThroughputMeter meter;
    for (auto _ : state) {
        LArchiveFile file(TestFile().c_str(), kArchiveFileRead, true);
        while (file.ReadBlock(buffer.data(), 1, static_cast<int32_t>(buffer.size())) > 0)
            benchmark::DoNotOptimize(buffer.data());
    }
    ReportRatio(state, "read64k", meter.Finish(state, kFileBytes));
}

void BM_FileArchiveReadI32(benchmark::State& state)
{
    const ThroughputMeter meter;
    for (auto _ : state) {
        LArchiveFile file(TestFile().c_str(), kArchiveFileRead, true);
        int32_t sum = 0;
        // Each call consumes 4 bytes, so the loop makes kFileBytes / 4 calls.
        for (int32_t at = 0; at < kFileBytes; at += 4)
            sum += file.ReadI32();
        // The running sum is used here so the compiler cannot drop the reads.
        benchmark::DoNotOptimize(sum);
    }
    ReportRatioAndGoal(state, "read64k", meter.Finish(state, kFileBytes), kReadI32Goal);
}

BENCHMARK(BM_FileReferenceRead64K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileArchiveReadBlock64K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileArchiveReadI32)->Unit(benchmark::kMillisecond);

} // namespace
