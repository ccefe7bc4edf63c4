/*
 * Holds a face's name and antialiasing, while Create leaves the opening and the metrics to the
 * current text raster.
 */
#include "platform/core/font_face.h"

#include "platform/core/text_raster.h"

FontFace::FontFace(std::string faceName, bool antialiased)
    : faceName_(std::move(faceName)), antialiased_(antialiased)
{
}

std::unique_ptr<FontFace> FontFace::Create(const FontSpec& spec)
{
    return CurrentTextRaster().OpenFont(spec);
}
