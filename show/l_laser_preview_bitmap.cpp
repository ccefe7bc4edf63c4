/*
 * Holds one picture as its file's original bytes, together with its name, its type and five float
 * parameters, and decodes it only on demand. Load takes the given bytes or reads the file, then
 * keeps them only if Decode yields a picture. Decode first tries the reader of the stored type,
 * then the other readers in the order of kTypes, and caches the first success. Write and Read give
 * a versioned record: version 0 is used for PNG and takes its type from the name, while version 1
 * stores the type.
 */
#include "show/l_laser_preview_bitmap.h"

#include "foundation/archives/archive_file.h"
#include "foundation/archives/archive_xstring.h"
#include "foundation/files/fs_name.h"
#include "foundation/pictures/jpeg_reader.h"
#include "foundation/pictures/png_reader.h"
#include "foundation/text/text_compare.h"

#include <climits>

namespace {

constexpr const char* kUnreadableText = "Can't read image! (invalid/unknown format)";
constexpr const char* kIncompatibleText = "Incompatible format (481)!";
constexpr int32_t kNewestVersion = 1;
constexpr int32_t kLongestName = 1024;
// Decode tries the readers in this order when the stored type fails.
constexpr int32_t kTypes[] = {LLaserPreviewBitmap::kTypePng, LLaserPreviewBitmap::kTypeJpeg,
                              LLaserPreviewBitmap::kTypeBmp};

// Relies on the three types being the consecutive values 0 through 2.
bool TypeKnown(int32_t type)
{
    return type >= LLaserPreviewBitmap::kTypePng && type <= LLaserPreviewBitmap::kTypeBmp;
}

} // namespace

LLaserPreviewBitmap::LLaserPreviewBitmap()
{
    Clear();
}

void LLaserPreviewBitmap::Clear()
{
    name_ = XAString();
    fileBytes_ = XAString();
    type_ = kTypePng;
    picture_.Release();
    decodeError_ = CError();
    parameters_.fill(0);
}

void LLaserPreviewBitmap::TypeFromName()
{
    const XAFsName extension = XAFsName(name_).Extension();
    // The comparison ignores case, so "p.DIB" gives BMP.
    if (StrEqualNoCase(extension.CStr(), "bmp") || StrEqualNoCase(extension.CStr(), "dib"))
        type_ = kTypeBmp;
    else if (StrEqualNoCase(extension.CStr(), "png"))
        type_ = kTypePng;
    else
        type_ = kTypeJpeg;
}

CError LLaserPreviewBitmap::Load(const char* path, const XAString* fileBytes, const Parameters& parameters)
{
    Clear();
    if (fileBytes)
        fileBytes_ = *fileBytes;
    // An empty given string is treated like a missing one, and the file at path is read instead.
    if (fileBytes_.IsEmpty()) {
        LArchiveFile file(path, kArchiveFileRead, true);
        if (!file.HasError())
            fileBytes_ = file.ReadAll();
        // Checked again after ReadAll, so a read failure also clears the bitmap and returns the
        // file's status.
        if (file.HasError()) {
            Clear();
            return file.Status();
        }
    }
    // Only the file-name part is kept, so "/some/folder/x.png" gives "x.png".
    name_ = XAFsName(path).FileNamePart();
    TypeFromName();
    // A too-large refusal is reported in preference to the generic text. Clear then drops the
    // bytes, so a refused Load keeps nothing.
    if (Decode().IsEmpty()) {
        const CError error =
            decodeError_.Failed() ? decodeError_ : CError::CErrorFromText(kUnreadableText, 0);
        Clear();
        return error;
    }
    // The parameters are stored only once decoding has succeeded.
    parameters_ = parameters;
    return CError();
}

HImageRef LLaserPreviewBitmap::DecodeAs(int32_t type, CError& error) const
{
    LArchiveXString archive;
    HImageRef image;
    if (!archive.OpenRead(fileBytes_, -1))
        return image;
    switch (type) {
    case kTypePng:
        error = LPngReader(false, kLargestSide).Read(nullptr, &archive, image);
        break;
    case kTypeJpeg:
        error = LJPegReader(kLargestSide).Read(nullptr, &archive, kLargestSide, kLargestSide, image);
        break;
    case kTypeBmp:
        // The BMP reader reports its failure through the archive's status, not through a return
        // value.
        HImage::ReadBmp(image, archive, name_.CStr(), true, false, kLargestSide);
        error = archive.Status();
        break;
    default:
        break;
    }
    return image;
}

const HImageRef& LLaserPreviewBitmap::Decode()
{
    // Once a picture exists, it is returned without decoding again. With no bytes, the empty
    // picture is returned.
    if (!picture_.IsEmpty() || fileBytes_.IsEmpty())
        return picture_;
    const XAString tooLarge = ImageTooLargeText(kLargestSide, kLargestSide);
    CError error;
    HImageRef image = DecodeAs(type_, error);
    // For example, a PNG named "x.jpg" starts as JPEG; that reader fails, the PNG reader succeeds
    // and type_ becomes PNG, and the next pass breaks out of the loop.
    for (const int32_t other : kTypes) {
        // A reader that knew the picture and found it too large ends the search.
        if (!image.IsEmpty() || error.ErrorText() == tooLarge)
            break;
        if (other == type_)
            continue;
        // Each reader starts from an empty error, so the error left at the end belongs to the last
        // reader tried.
        error = CError();
        image = DecodeAs(other, error);
        if (!image.IsEmpty())
            type_ = other;
    }
    // Only the too-large refusal is kept. Any other failure leaves decodeError_ empty, and Load
    // then substitutes its generic text.
    decodeError_ = image.IsEmpty() && error.ErrorText() == tooLarge ? error : CError();
    if (!image.IsEmpty())
        picture_ = image->Convert();
    return picture_;
}

void LLaserPreviewBitmap::Write(LArchiveBase& archive) const
{
    // Only PNG records use version 0, which carries no type; a reader of such a record takes the
    // type from the name.
    const int32_t version = type_ == kTypePng ? 0 : 1;
    archive.WriteVersion(version, version);
    archive.WriteCounted(fileBytes_.CStr(), fileBytes_.Length());
    // A record without bytes ends after its count, as the three bytes {0, 0, 0}.
    if (fileBytes_.IsEmpty())
        return;
    archive.WriteString(name_);
    if (version >= 1)
        archive.WriteCount(type_);
    for (const float parameter : parameters_)
        archive.WriteFloat(parameter);
}

void LLaserPreviewBitmap::Read(LArchiveBase& archive)
{
    Clear();
    int32_t version = 0;
    // A version above kNewestVersion fails here and leaves the bitmap cleared.
    if (!archive.ReadVersion(kNewestVersion, 0, version))
        return;
    fileBytes_ = archive.ReadAString(archive.ReadCount());
    if (fileBytes_.IsEmpty())
        return;
    // The name is read with a limit of kLongestName.
    archive.ReadString(name_, kLongestName);
    if (version == 0) {
        TypeFromName();
    } else {
        type_ = archive.ReadCount();
        // For an unknown stored type, the archive is marked with an error but the type still falls
        // back to the name. For example, type 7 with "x.bmp" gives BMP and "Incompatible format
        // (481)!".
        if (!TypeKnown(type_)) {
            archive.Status().SetError(kIncompatibleText, 0);
            TypeFromName();
        }
    }
    // The parameters are still read after that error, so the record is consumed to its end.
    for (float& parameter : parameters_)
        parameter = archive.ReadFloat();
}
