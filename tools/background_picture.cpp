/*
 * Renders two kinds of BMP picture by filling a new image's locked pixel buffer row by row and
 * handing the image to the BMP writer, which returns the file's bytes as a string. The venue
 * picture asks InAudience first and falls back to HallColour, so the audience's silhouette
 * overlays the room; the background picture draws rings around the centre, with a blue tint chosen
 * by the seed. Either returns an empty string when the image cannot be created or written.
 */
#include "tools/background_picture.h"

#include "foundation/archives/archive_xstring.h"
#include "foundation/pictures/h_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kBytesPerPixel = 4;
constexpr double kRingsPerPicture = 6.0;
constexpr int32_t kFull = 255;

// Signed channels, clamped into 0..255 only when a pixel is written.
struct Bgr
{
    int32_t blue;
    int32_t green;
    int32_t red;
};

// Proportions of the hall, in 1/1000 of the picture's height from the top.
constexpr int32_t kTrussTop = 90;
constexpr int32_t kTrussBottom = 120;
constexpr int32_t kStageEdge = 720;
constexpr int32_t kAudienceTop = 860;
constexpr int32_t kPerMille = 1000;
// Heads of the audience, in pixels: their spacing and their radius; lamps on the truss.
constexpr int32_t kHeadSpacing = 9;
constexpr int32_t kHeadRadius = 4;
constexpr int32_t kLampSpacing = 16;

// The room: night blue, lighter towards the stage; the stage floor a dim grey with a lit edge.
Bgr HallColour(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Depth in per mille of the height: height 200 and y 20 give 100, inside the truss band
    // 90..119.
    const int32_t depth = y * kPerMille / std::max(height, 1);
    // Columns 0, 1, 16, 17, 32, 33 and so on get the lit lamp colour.
    if (depth >= kTrussTop && depth < kTrussBottom)
        return (x / 2) % (kLampSpacing / 2) == 0 || (x % kLampSpacing) < 2 ? Bgr{70, 62, 58}
                                                                           : Bgr{40, 34, 32};
    if (depth < kStageEdge) {
        // Glow climbs from 0 to 29 towards the stage edge: depth 360 gives 15 and the colour {33,
        // 11, 15}.
        const int32_t glow = depth * 30 / kStageEdge;
        return {18 + glow, 6 + glow / 3, 8 + glow / 2};
    }
    if (depth < kStageEdge + 8)
        return {70, 60, 90};
    // Darkens the floor towards the sides: width 320 gives 0 at x 160 and 10 at x 0.
    const int32_t centre = std::abs(2 * x - width) * 10 / std::max(width, 1);
    return {34 - centre, 28 - centre, 30 - centre};
}

// Heads and shoulders in black along the bottom.
bool InAudience(int32_t x, int32_t y, int32_t height)
{
    const int32_t top = kAudienceTop * height / kPerMille;
    if (y < top)
        return false;
    const int32_t row = (y - top) / (2 * kHeadRadius);
    // Odd rows shift by 4 pixels and each 9-pixel column group by 0 to 2 more, so the heads do not
    // line up in a grid.
    const int32_t shift = (row % 2) * kHeadSpacing / 2 + (x / kHeadSpacing) % 3;
    const int32_t dx = (x + shift) % kHeadSpacing - kHeadSpacing / 2;
    const int32_t headY = top + row * 2 * kHeadRadius + kHeadRadius;
    const int32_t dy = y - headY;
    // Below a head's centre the whole row is black, so only the tops of the heads show as round.
    return dx * dx + dy * dy <= kHeadRadius * kHeadRadius || y > headY;
}

XAString WrittenBmp(const HImageRef& image)
{
    LArchiveXString writer;
    writer.OpenWrite(0);
    if (!image->WriteBmp(writer))
        return XAString();
    return writer.TakeString();
}

} // namespace

XAString MakeVenueBmp(int32_t width, int32_t height)
{
    HImageRef image = HImage::Create("venue.bmp", width, height, true, false);
    if (image.IsEmpty())
        return XAString();
    HMemRef pixels = image->LockPixels();
    auto* rows = static_cast<uint8_t*>(pixels.GetData());
    for (int32_t y = 0; y < height; ++y) {
        // Each row starts at the image's pitch; the 64-bit product keeps y times pitch from
        // overflowing int32.
        uint8_t* pixel = rows + static_cast<int64_t>(y) * image->Pitch();
        for (int32_t x = 0; x < width; ++x, pixel += kBytesPerPixel) {
            const Bgr c = InAudience(x, y, height) ? Bgr{2, 2, 3} : HallColour(x, y, width, height);
            pixel[0] = static_cast<uint8_t>(std::clamp(c.blue, 0, kFull));
            pixel[1] = static_cast<uint8_t>(std::clamp(c.green, 0, kFull));
            pixel[2] = static_cast<uint8_t>(std::clamp(c.red, 0, kFull));
        }
    }
    return WrittenBmp(image);
}

XAString MakeBackgroundBmp(uint32_t seed, int32_t width, int32_t height)
{
    HImageRef image = HImage::Create("background.bmp", width, height, true, false);
    if (image.IsEmpty())
        return XAString();
    HMemRef pixels = image->LockPixels();
    auto* rows = static_cast<uint8_t*>(pixels.GetData());
    // Seeds 0, 7, 14 and so on give no blue at all; the tint rises in sevenths up to 6/7.
    const double tint = (seed % 7) / 7.0;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* pixel = rows + static_cast<int64_t>(y) * image->Pitch();
        for (int32_t x = 0; x < width; ++x, pixel += kBytesPerPixel) {
            const double dx = (x - width / 2.0) / width;
            const double dy = (y - height / 2.0) / height;
            const double ring =
                0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) * kRingsPerPicture * 6.2832);
            pixel[0] = static_cast<uint8_t>(kFull * ring * tint);
            pixel[1] = static_cast<uint8_t>(kFull * y / std::max(height - 1, 1));
            pixel[2] = static_cast<uint8_t>(kFull * x / std::max(width - 1, 1) * ring);
        }
    }
    return WrittenBmp(image);
}
