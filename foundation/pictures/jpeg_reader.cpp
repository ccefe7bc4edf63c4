/*
 * Decodes a JPEG from a named file or from an archive into a true-colour picture with blue, green,
 * red and a zero byte per pixel, scaled down by libjpeg when it exceeds the caller's maxima.
 * LJPegReader forwards each Read to a private Decoder, which holds the libjpeg decompressor, the
 * open file, one row buffer and the pixel memory. Read opens the file, then DecodeGuarded sets the
 * jump target, chooses the scale, refuses an oversized output, and decodes row by row; a library
 * error longjmps back and becomes a CError. Close runs at the start of Read and again before its
 * picture is built, so no file, row buffer or started decompression is carried into the next call.
 */
#include "foundation/pictures/jpeg_reader.h"

#include "foundation/archives/archive_base.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kOpenText = "Read error (jpg1)!";
constexpr const char* kMemoryText = "Read error (jpg2)!";
constexpr int kSmallestScale = 8; // libjpeg scales down to 1/8 at most
// Bytes per output pixel: the three RGB samples libjpeg gives, reordered, plus a zero fourth byte.
constexpr int kOutputBytes = 4;
// Progressive pictures keep every coefficient in memory; beyond this the decoder gives up
// instead of taking all the machine has.
constexpr long kDecoderMemory = 512L * 1024 * 1024;

} // namespace

// The reader itself, with the library's state, kept out of the public header so that callers
// never see libjpeg.
class LJPegReader::Decoder
{
  public:
    explicit Decoder(int32_t largestSide);
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder();

    // Releases the target, then reads from the archive when one is given, else from the named
    // file. Pass INT32_MAX for both maxima for the full size.
    CError Read(const char* fileName, LArchiveBase* archive, int32_t maxWidth, int32_t maxHeight,
                HImageRef& picture);

  private:
    // pub must stay the first member: libjpeg passes back only a jpeg_error_mgr pointer, and
    // ErrorExit casts it back to the whole ErrorManager to reach jump.
    struct ErrorManager
    {
        jpeg_error_mgr pub;
        std::jmp_buf jump;
    };
    // Hands libjpeg the archive's own read buffer, so that nothing is copied before decoding.
    struct ArchiveSource
    {
        // pub must stay first for the same reason: FillInput and SkipInput get cinfo->src and cast
        // it back to ArchiveSource.
        jpeg_source_mgr pub;
        LArchiveBase* archive;
        size_t handedOver; // bytes of the archive's buffer given to libjpeg by the last fill
    };
    // TooLarge and OutOfMemory are found before decoding starts; LibraryError is whatever came
    // back through the error jump.
    enum class Outcome { Decoded, LibraryError, OutOfMemory, TooLarge };

    void Close();
    // Everything from here on may end in the library's error exit, which jumps back into this
    // function: it and what it calls keep no object with a destructor on the stack.
    Outcome DecodeGuarded(LArchiveBase* archive, int32_t maxWidth, int32_t maxHeight);
    void UseArchive(LArchiveBase* archive);
    void StoreScanLines();

    [[noreturn]] static void ErrorExit(j_common_ptr cinfo);
    static void InitSource(j_decompress_ptr cinfo);
    static boolean FillInput(j_decompress_ptr cinfo);
    static void SkipInput(j_decompress_ptr cinfo, long n);
    static void TermSource(j_decompress_ptr cinfo);

    jpeg_decompress_struct decompress_{};
    ErrorManager error_{};
    ArchiveSource source_{};
    const int32_t largestSide_;
    FILE* file_ = nullptr;
    // Set while a decompression may be in progress, so that Close aborts it; created_ instead
    // tracks whether jpeg_create_decompress ran and the struct must be destroyed.
    bool started_ = false;
    bool created_ = false;
    // One output row in libjpeg's RGB layout, malloc'd in DecodeGuarded and freed by Close.
    uint8_t* row_ = nullptr;
    HMemRef pixels_;
};

// The caller's limit is capped at kImageMaxSide, so a larger largestSide does not raise the cap.
LJPegReader::Decoder::Decoder(int32_t largestSide) : largestSide_(std::min(largestSide, kImageMaxSide))
{
    decompress_.err = jpeg_std_error(&error_.pub);
    // Replaces libjpeg's default error exit, which would end the process, with a jump back into
    // DecodeGuarded.
    error_.pub.error_exit = &LJPegReader::Decoder::ErrorExit;
}

LJPegReader::Decoder::~Decoder()
{
    // Close aborts a started decompression before jpeg_destroy_decompress frees the struct.
    Close();
    if (created_)
        jpeg_destroy_decompress(&decompress_);
}

void LJPegReader::Decoder::ErrorExit(j_common_ptr cinfo)
{
    // Returns 1 to the setjmp in DecodeGuarded, which then reports LibraryError; nothing on the
    // frames in between runs a destructor.
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void LJPegReader::Decoder::Close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (started_) {
        jpeg_abort_decompress(&decompress_);
        started_ = false;
    }
    // free(nullptr) does nothing, so Close is harmless when no row was allocated.
    std::free(row_);
    row_ = nullptr;
}

// The archive is positioned by the caller and nothing needs releasing at the end, so both start
// and end hooks are empty.
void LJPegReader::Decoder::InitSource(j_decompress_ptr)
{
}

void LJPegReader::Decoder::TermSource(j_decompress_ptr)
{
}

// The bytes handed to libjpeg by the previous fill are consumed from the archive only now, because
// libjpeg reads straight from the archive's buffer until it asks for more. When the buffer is
// empty one refill is tried; an empty refill or an archive error ends in ERREXIT, which jumps out
// through ErrorExit.
boolean LJPegReader::Decoder::FillInput(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<ArchiveSource*>(cinfo->src);
    LArchiveBase* archive = source->archive;
    const auto handed = static_cast<int32_t>(source->handedOver);
    archive->Skip(handed, handed);
    source->handedOver = 0;
    int32_t held = archive->BufferedBytes();
    if (held == 0 && !archive->HasError())
        held = archive->Refill(1);
    if (held == 0 || archive->HasError()) {
        source->pub.next_input_byte = nullptr;
        source->pub.bytes_in_buffer = 0;
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    source->pub.next_input_byte = archive->ReadCursor();
    source->pub.bytes_in_buffer = static_cast<size_t>(held);
    source->handedOver = static_cast<size_t>(held);
    return TRUE;
}

void LJPegReader::Decoder::SkipInput(j_decompress_ptr cinfo, long n)
{
    if (n <= 0)
        return;
    auto* source = reinterpret_cast<ArchiveSource*>(cinfo->src);
    // A skip inside the current buffer only moves libjpeg's cursor; the archive itself still sits
    // at the start of the handed-over bytes.
    if (static_cast<size_t>(n) <= source->pub.bytes_in_buffer) {
        source->pub.next_input_byte += n;
        source->pub.bytes_in_buffer -= static_cast<size_t>(n);
        return;
    }
    // The archive must pass both what libjpeg already consumed (handedOver - bytes_in_buffer) and
    // the n bytes asked for. Example: 100 bytes handed over, 30 left, n = 50 gives 50 + 100 - 30 =
    // 120 bytes skipped.
    const int64_t distance = static_cast<int64_t>(n) + static_cast<int64_t>(source->handedOver) -
                             static_cast<int64_t>(source->pub.bytes_in_buffer);
    const auto skip = static_cast<int32_t>(std::min<int64_t>(distance, INT32_MAX));
    source->archive->Skip(skip, skip);
    // After a long skip nothing is handed over, so the next FillInput skips 0 bytes and refills.
    source->pub.next_input_byte = nullptr;
    source->pub.bytes_in_buffer = 0;
    source->handedOver = 0;
    if (source->archive->HasError())
        ERREXIT(cinfo, JERR_FILE_READ);
}

void LJPegReader::Decoder::UseArchive(LArchiveBase* archive)
{
    source_ = ArchiveSource{};
    source_.pub.init_source = &LJPegReader::Decoder::InitSource;
    source_.pub.fill_input_buffer = &LJPegReader::Decoder::FillInput;
    source_.pub.skip_input_data = &LJPegReader::Decoder::SkipInput;
    // Restart markers are resynchronised by libjpeg's own default routine.
    source_.pub.resync_to_restart = &jpeg_resync_to_restart;
    source_.pub.term_source = &LJPegReader::Decoder::TermSource;
    source_.archive = archive;
    decompress_.src = &source_.pub;
}

void LJPegReader::Decoder::StoreScanLines()
{
    auto* pixels = pixels_.As<uint8_t>();
    const JDIMENSION width = decompress_.output_width;
    JSAMPROW rows[1] = {row_};
    while (decompress_.output_scanline < decompress_.output_height) {
        // The target row is taken from output_scanline before the read advances it, so each
        // decoded line lands at its own row.
        uint8_t* out = pixels + static_cast<size_t>(decompress_.output_scanline) * width * kOutputBytes;
        // Stops if no line comes back, rather than looping without progress.
        if (jpeg_read_scanlines(&decompress_, rows, 1) != 1)
            break;
        const uint8_t* in = row_;
        for (JDIMENSION x = 0; x < width; ++x, in += 3, out += kOutputBytes) {
            // libjpeg gives red, green, blue (out_color_space is JCS_RGB); the picture stores
            // blue, green, red and 0.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 0;
        }
    }
}

LJPegReader::Decoder::Outcome LJPegReader::Decoder::DecodeGuarded(LArchiveBase* archive, int32_t maxWidth,
                                                                  int32_t maxHeight)
{
    // Returns here with LibraryError from any ErrorExit further down, including those in FillInput
    // and SkipInput.
    if (setjmp(error_.jump))
        return Outcome::LibraryError;
    // A struct left from an earlier Read is destroyed before it is created again.
    if (created_) {
        jpeg_destroy_decompress(&decompress_);
        created_ = false;
    }
    started_ = true;
    created_ = true;
    jpeg_create_decompress(&decompress_);
    // Caps libjpeg's own allocations at kDecoderMemory; a picture needing more ends in the error
    // exit.
    decompress_.mem->max_memory_to_use = kDecoderMemory;
    if (archive)
        UseArchive(archive);
    else
        jpeg_stdio_src(&decompress_, file_);
    jpeg_read_header(&decompress_, TRUE);
    // Halves both sides until both fit or the denominator reaches 8. Example: 4000x3000 with
    // maxima 1024x1024 goes 2000x1500, then 1000x750, giving 4. A negative maximum counts as 0, so
    // any picture is then taken at 1/8.
    int denominator = 1;
    for (JDIMENSION width = decompress_.image_width, height = decompress_.image_height;
         (width > static_cast<JDIMENSION>(std::max(maxWidth, 0)) ||
          height > static_cast<JDIMENSION>(std::max(maxHeight, 0))) &&
         denominator < kSmallestScale;
         width /= 2, height /= 2)
        denominator *= 2;
    decompress_.out_color_space = JCS_RGB;
    decompress_.scale_num = 1;
    decompress_.scale_denom = static_cast<unsigned int>(denominator);
    // Fills output_width and output_height for the chosen scale without starting the
    // decompression.
    jpeg_calc_output_dimensions(&decompress_);
    // Even the smallest scale may not bring it down: it is refused before it is decoded.
    if (decompress_.output_width > static_cast<JDIMENSION>(largestSide_) ||
        decompress_.output_height > static_cast<JDIMENSION>(largestSide_))
        return Outcome::TooLarge;
    row_ = static_cast<uint8_t*>(
        std::malloc(static_cast<size_t>(decompress_.output_width) * decompress_.output_components));
    const auto pixelBytes =
        static_cast<int32_t>(decompress_.output_width * decompress_.output_height * kOutputBytes);
    if (!row_ || !pixels_.Alloc(pixelBytes, 0, nullptr, 0))
        return Outcome::OutOfMemory;
    jpeg_start_decompress(&decompress_);
    StoreScanLines();
    // Reached only when no error jumped out; started_ stays set, and Close aborts the
    // decompression afterwards.
    jpeg_finish_decompress(&decompress_);
    return Outcome::Decoded;
}

CError LJPegReader::Decoder::Read(const char* fileName, LArchiveBase* archive, int32_t maxWidth,
                                  int32_t maxHeight, HImageRef& picture)
{
    // Leaves nothing of a previous call open before the target is released.
    Close();
    picture.Release();
    if (!archive) {
        // A null fileName is handled like a failed open.
        file_ = fileName ? std::fopen(fileName, "rb") : nullptr;
        if (!file_)
            return CError::CErrorFromText(kOpenText, 0);
    }
    const Outcome outcome = DecodeGuarded(archive, maxWidth, maxHeight);
    CError status;
    if (outcome == Outcome::LibraryError) {
        char message[JMSG_LENGTH_MAX] = {};
        (*error_.pub.format_message)(reinterpret_cast<j_common_ptr>(&decompress_), message);
        status.SetError(XAString::Format("Read error!\nJPEG: %s", message), 0);
    } else if (outcome == Outcome::OutOfMemory) {
        status.SetError(kMemoryText, 0);
    } else if (outcome == Outcome::TooLarge) {
        status.SetError(ImageTooLargeText(largestSide_, largestSide_), 0);
    }
    // The dimensions are taken before Close aborts the decompression; they are only used when the
    // status did not fail.
    const int32_t width = static_cast<int32_t>(decompress_.output_width);
    const int32_t height = static_cast<int32_t>(decompress_.output_height);
    Close();
    if (!status.Failed()) {
        // The picture is built around the decoded pixel handle, with twice the width as line
        // length for four bytes a pixel.
        picture = HImageFromParts(kHMemNoHandle, 0, width, height, 2 * width, kImageTrueColour, 0,
                                  kHMemNoHandle, pixels_.GetHandle());
        if (picture.IsEmpty())
            status.SetError(kMemoryText, 0);
    }
    // Released on every path, so the next Read starts without pixel memory.
    pixels_.Release();
    return status;
}

LJPegReader::LJPegReader(int32_t largestSide) : decoder_(std::make_unique<Decoder>(largestSide))
{
}

LJPegReader::~LJPegReader() = default;

CError LJPegReader::Read(const char* fileName, LArchiveBase* archive, int32_t maxWidth, int32_t maxHeight,
                         HImageRef& picture)
{
    // Every call goes to the one Decoder, so calls on one reader share its libjpeg state and must
    // not overlap.
    return decoder_->Read(fileName, archive, maxWidth, maxHeight, picture);
}
