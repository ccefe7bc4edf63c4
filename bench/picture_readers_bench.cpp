// Picture reading through the archives next to plain references in the same run: a 4096 x 4096
// BMP read beside memcpy of its bytes, and JPEG and PNG decoding through the archive beside
// libjpeg's memory source and libpng's simplified API.
#include "foundation/archives/archive_xstring.h"
#include "foundation/pictures/h_image.h"
#include "foundation/pictures/jpeg_reader.h"
#include "foundation/pictures/png_reader.h"
#include "foundation/pictures/test_support/picture_fixtures.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using fixtures::Bytes;

constexpr int32_t kBmpSide = 4096;
constexpr int kCodedWidth = 1024;
constexpr int kCodedHeight = 768;

// Built once, on the first call, into a function-local static; each benchmark calls it before its
// timed loop, so building the 4096 x 4096 picture is never timed.
const Bytes& BmpFile()
{
    static const Bytes file = [] {
        const HImageRef image = HImage::Create(nullptr, kBmpSide, kBmpSide, true, false);
        LArchiveXString writer;
        // The capacity allows 3 bytes per pixel plus 1,024 spare: 4096 x 4096 x 3 + 1,024 =
        // 50,332,672 bytes, which still fits in int32_t.
        writer.OpenWrite(kBmpSide * kBmpSide * 3 + 1024);
        image->WriteBmp(writer);
        return fixtures::ArchiveBytes(writer);
    }();
    return file;
}

const Bytes& JpegFile()
{
    // Built from the same SmoothRgb samples as the PNG, so the two coded files hold the same
    // picture.
    static const Bytes file = fixtures::WriteJpeg(kCodedWidth, kCodedHeight, 3, JCS_RGB,
                                                  fixtures::SmoothRgb(kCodedWidth, kCodedHeight));
    return file;
}

const Bytes& PngFile()
{
    static const Bytes file = [] {
        fixtures::PngBuild png;
        png.width = kCodedWidth;
        png.height = kCodedHeight;
        const Bytes samples = fixtures::SmoothRgb(kCodedWidth, kCodedHeight);
        // Each row takes kCodedWidth x 3 = 3,072 bytes of the samples: row 10 spans bytes 30,720
        // to 33,792, and the 768 rows need 2,359,296 bytes in all.
        for (int y = 0; y < kCodedHeight; ++y)
            png.rows.emplace_back(samples.begin() + y * kCodedWidth * 3,
                                  samples.begin() + (y + 1) * kCodedWidth * 3);
        return fixtures::WritePng(png);
    }();
    return file;
}

void BM_BmpReadThroughArchive(benchmark::State& state)
{
    const Bytes& file = BmpFile();
    for (auto _ : state) {
        // A new archive each iteration, so every read starts at the file's first byte and opening
        // the archive is part of the timed work.
        LArchiveXString archive;
        archive.OpenReadMemory(file.data(), static_cast<int32_t>(file.size()), false);
        HImageRef image;
        HImage::ReadBmp(image, archive, nullptr, true, false);
        // Passing the pixel pointer to DoNotOptimize keeps the compiler from dropping the read.
        benchmark::DoNotOptimize(image.GetData());
    }
    // Counted in file bytes, the same figure the memcpy reference reports, so the two
    // bytes-per-second rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_BmpReadThroughArchive)->Unit(benchmark::kMillisecond);

// The reader fills a new pixel block each time, so the reference copies into a new block too:
// first touches of fresh pages are a large part of both.
void BM_BmpReferenceMemcpy(benchmark::State& state)
{
    const Bytes& file = BmpFile();
    for (auto _ : state) {
        // The block is sized at 4 bytes per pixel (67,108,864 bytes), but only file.size() bytes
        // are copied into it.
        std::unique_ptr<uint8_t[]> target(new uint8_t[static_cast<size_t>(kBmpSide) * kBmpSide * 4]);
        std::memcpy(target.get(), file.data(), file.size());
        benchmark::DoNotOptimize(target.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_BmpReferenceMemcpy)->Unit(benchmark::kMillisecond);

void BM_JpegReadThroughArchive(benchmark::State& state)
{
    const Bytes& file = JpegFile();
    LJPegReader reader;
    for (auto _ : state) {
        LArchiveXString archive;
        archive.OpenReadMemory(file.data(), static_cast<int32_t>(file.size()), false);
        HImageRef image;
        reader.Read(nullptr, &archive, INT32_MAX, INT32_MAX, image);
        benchmark::DoNotOptimize(image.GetData());
    }
    // Items are pixels, 1024 x 768 = 786,432 per iteration; all four coded benchmarks count them
    // the same way.
    state.SetItemsProcessed(state.iterations() * kCodedWidth * kCodedHeight);
}
BENCHMARK(BM_JpegReadThroughArchive)->Unit(benchmark::kMillisecond);

void BM_JpegReferenceMemorySource(benchmark::State& state)
{
    const Bytes& file = JpegFile();
    std::vector<uint8_t> pixels(static_cast<size_t>(kCodedWidth) * kCodedHeight * 3);
    for (auto _ : state) {
        // The decoder is created and destroyed inside the loop, so libjpeg's per-image setup is
        // timed.
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr error{};
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&cinfo, TRUE);
        // libjpeg reads out_color_space only between jpeg_read_header and jpeg_start_decompress,
        // so it must be set here.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            // Each scanline is written straight into the shared buffer: scanline 10 starts at 10 x
            // 1024 x 3 = 30,720 bytes.
            JSAMPROW row =
                pixels.data() + static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 3;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCodedWidth * kCodedHeight);
}
BENCHMARK(BM_JpegReferenceMemorySource)->Unit(benchmark::kMillisecond);

void BM_PngReadThroughArchive(benchmark::State& state)
{
    const Bytes& file = PngFile();
    LPngReader reader(false);
    for (auto _ : state) {
        LArchiveXString archive;
        archive.OpenReadMemory(file.data(), static_cast<int32_t>(file.size()), false);
        HImageRef image;
        reader.Read(nullptr, &archive, image);
        benchmark::DoNotOptimize(image.GetData());
    }
    state.SetItemsProcessed(state.iterations() * kCodedWidth * kCodedHeight);
}
BENCHMARK(BM_PngReadThroughArchive)->Unit(benchmark::kMillisecond);

void BM_PngReferenceSimplifiedApi(benchmark::State& state)
{
    const Bytes& file = PngFile();
    // PNG_FORMAT_BGRA gives 4 bytes per pixel, so the buffer holds 1024 x 768 x 4 = 3,145,728
    // bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(kCodedWidth) * kCodedHeight * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // The simplified API takes the output format only between begin_read and finish_read; a
        // row stride of 0 means rows packed at width x 4 bytes.
        image.format = PNG_FORMAT_BGRA;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kCodedWidth * kCodedHeight);
}
BENCHMARK(BM_PngReferenceSimplifiedApi)->Unit(benchmark::kMillisecond);

} // namespace
