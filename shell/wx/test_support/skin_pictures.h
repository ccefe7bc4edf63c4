// What the player's gui tests read of the skin: a picture as its pixels, and the element images
// of the committed skin picture, by which a shot of the frame tells which state an element shows
// and where the slider's knob stands.
#pragma once

#include "foundation/pictures/png_reader.h"
#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A picture as four bytes a pixel (blue, green, red, 0), top row first.
class Picture
{
  public:
    bool Read(const std::string& path)
    {
        HImageRef image;
        if (LPngReader(false).Read(path.c_str(), nullptr, image).Failed() || image.IsEmpty())
            return false;
        width_ = image->Width();
        height_ = image->Height();
        pixels_.resize(size_t(width_) * height_);
        const HMemRef locked = image->LockPixels();
        const auto* rows = static_cast<const uint8_t*>(locked.GetData());
        for (int32_t y = 0; y < height_; ++y)
            std::memcpy(&pixels_[size_t(y) * width_], rows + size_t(y) * image->Pitch(), size_t(width_) * 4);
        return true;
    }
    uint32_t At(int32_t x, int32_t y) const { return pixels_[size_t(y) * width_ + x] & 0xFFFFFF; }

    // Whether the width x height block at (x, y) equals the one of `other` at (fromX, fromY).
    bool SameBlock(int32_t x, int32_t y, const Picture& other, int32_t fromX, int32_t fromY, int32_t width,
                   int32_t height) const
    {
        if (x < 0 || y < 0 || x + width > width_ || y + height > height_)
            return false;
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
                if (At(x + column, y + row) != other.At(fromX + column, fromY + row))
                    return false;
        return true;
    }

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};

// An element image of the skin picture: its state-0 source rectangle; state s lies s x (height + 4)
// rows below.
struct SkinImage
{
    int32_t x, y, width, height;
};
constexpr SkinImage kKnobImage{566, 484, 13, 40};
constexpr int32_t kNormal = 0;
constexpr int32_t kHover = 1;
constexpr int32_t kDisabled = 3;

// Where the large skin puts them at 640 x 480: the buttons' and the knob's top, and the track's
// start; the knob travels from there over the track's length less its own width.
constexpr int32_t kButtonsTop = 430;
constexpr int32_t kTrackStart = 216;
constexpr int32_t kKnobTravel = (640 - 17) - kTrackStart - kKnobImage.width;

// The state in which the element at (x, y) of the shot shows that image of the skin, or -1 when
// it shows another.
inline int32_t SkinStateShown(const Picture& shot, int32_t x, int32_t y, const Picture& skin,
                              const SkinImage& image)
{
    for (int32_t state = kNormal; state <= kDisabled; ++state)
        if (shot.SameBlock(x, y, skin, image.x, image.y + state * (image.height + 4), image.width,
                           image.height))
            return state;
    return -1;
}

// The window's pixels as they are on the screen now, taken through the file at path; a failure of
// the test that asked where they cannot be taken.
inline Picture WindowShot(XSession& session, const std::string& window, const std::string& path)
{
    Picture shot;
    if (session.Run(std::string(ZYLSHOT) + " png " + path + " " + window) != 0 || !shot.Read(path))
        ADD_FAILURE() << "no screenshot of window " << window;
    return shot;
}
