// Text on the picture: the font atlas as texture kind 1, and text drawn as glyph quads in the
// screen plane, snapped to the pixel grid so that every glyph pixel is one texel.
#include "preview/l_beamvista.h"

#include "platform/core/font_face.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

// A snapped position may sit up to a thousandth of a pixel above a whole pixel and still count as
// that pixel. For example, x/p = 3.0004 gives ceil(2.9994) = 3, while x/p = 3.002 gives
// ceil(3.001) = 4.
constexpr float kSnapTolerance = 1e-3f;

// One corner of a glyph quad: x and y are in the screen plane, and s and t are in the atlas.
struct TextVertex
{
    float x, y, s, t;
};

// Appends two triangles, six vertices, covering (x0,y0) to (x1,y1). r is the glyph's atlas
// rectangle read as left s, top t, right s, bottom t, so the bottom screen edge takes r[3] and the
// top edge takes r[1].
void AddQuad(std::vector<TextVertex>& out, float x0, float y0, float x1, float y1,
             const std::array<float, 4>& r)
{
    // The atlas's first row is the glyph's top: t grows downwards.
    const TextVertex lowerLeft{x0, y0, r[0], r[3]};
    const TextVertex lowerRight{x1, y0, r[2], r[3]};
    const TextVertex upperRight{x1, y1, r[2], r[1]};
    const TextVertex upperLeft{x0, y1, r[0], r[1]};
    out.insert(out.end(), {lowerLeft, lowerRight, upperRight, lowerLeft, upperRight, upperLeft});
}

// Draws from client-side arrays that share one interleaved stride, then switches both arrays off
// so later fixed-function drawing does not read this vector after it is gone. An empty list
// returns early because front() must not be called on it.
void Submit(const std::vector<TextVertex>& vertices)
{
    if (vertices.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(TextVertex), &vertices.front().x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &vertices.front().s);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Red is the low byte, then green, then blue; the top byte is ignored and alpha is always 255.
void SetColour(uint32_t colour)
{
    glColor4ub(static_cast<GLubyte>(colour & 0xff), static_cast<GLubyte>(colour >> 8 & 0xff),
               static_cast<GLubyte>(colour >> 16 & 0xff), 255);
}

} // namespace

// fontAtlas_ is emptied first, so any failure below leaves FontReady false. On success the texel
// bytes are dropped and only the glyph metrics are kept, which is all that drawing reads. Nearest
// filtering keeps one glyph pixel per texel.
bool LBeamvista::BuildFontTexture(TextureSlot& slot)
{
    fontAtlas_ = FontAtlas{};
    const std::unique_ptr<FontFace> font = OpenAtlasFont();
    FontAtlas atlas;
    if (!font || !BuildFontAtlas(*font, atlas))
        return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Clears errors left by earlier calls, so the check after the upload reports only this upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlas.side, atlas.side, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 atlas.alpha.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    slot.width = slot.contentWidth = atlas.side;
    slot.height = slot.contentHeight = atlas.side;
    slot.depth = slot.contentDepth = 1;
    atlas.alpha.clear();
    fontAtlas_ = std::move(atlas);
    return true;
}

// Every measuring and drawing method checks this first and returns zero or draws nothing without
// it.
bool LBeamvista::FontReady() const
{
    return textures_[kFontTexture].ready && fontAtlas_.side > 0;
}

int32_t LBeamvista::LineHeight() const
{
    return FontReady() ? fontAtlas_.lineHeight : 0;
}

// Measuring and drawing both decide the shadow here, so the widths they use agree.
bool LBeamvista::ShadowDrawn(bool shadow) const
{
    return shadow && livePars_.p0x9008 != 0;
}

TextBlockSize LBeamvista::MeasureText(const XAString& text, bool shadow) const
{
    if (!FontReady())
        return {};
    return MeasureAtlasText(fontAtlas_, AtlasCodes(text.CStr()), ShadowDrawn(shadow));
}

int32_t LBeamvista::DrawnTextWidth(const XAString& text, bool shadow) const
{
    if (!FontReady())
        return 0;
    return DrawnAtlasTextWidth(fontAtlas_, AtlasCodes(text.CStr()), ShadowDrawn(shadow));
}

void LBeamvista::DrawText(float x, float y, const XAString& text, uint32_t colour, bool shadow)
{
    if (!FontReady() || text.IsEmpty())
        return;
    const std::vector<uint8_t> codes = AtlasCodes(text.CStr());
    const float p = pixelSize_;
    // Up to the next pixel; positions that are whole pixels but for float noise stay.
    const float startX = std::ceil(x / p - kSnapTolerance) * p + halfPixelX_;
    const float startY = std::ceil(y / p - kSnapTolerance) * p + halfPixelY_;
    const bool shadowPass = ShadowDrawn(shadow);

    // Read so the caller's blend factors can be restored after the text, which needs ordinary
    // alpha blending.
    GLint source = GL_SRC_ALPHA;
    GLint destination = GL_ONE;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BindTexture(kFontTexture);

    // The shadow pass starts one pixel left and one pixel down, with quads two pixels larger taken
    // from the shadowed atlas rectangle. Both passes advance by the same step, which includes
    // kAtlasShadowAdvance whenever a shadow is drawn, so the shadow stays under its text. CR, LF
    // or a CR LF pair return the pen to the line's start, one lineHeight lower. Codes with no
    // glyph are skipped and do not advance the pen.
    const auto layOut = [&](bool shadowed) {
        std::vector<TextVertex> quads;
        float penX = shadowed ? startX - p : startX;
        float penY = shadowed ? startY - p : startY;
        const float lineStart = penX;
        for (size_t i = 0; i < codes.size(); ++i) {
            const uint8_t code = codes[i];
            if (code == '\r' || code == '\n') {
                if (code == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n')
                    ++i;
                penX = lineStart;
                penY -= static_cast<float>(fontAtlas_.lineHeight) * p;
                continue;
            }
            const AtlasGlyph& g = fontAtlas_.glyphs[code];
            if (!g.present)
                continue;
            const int32_t grow = shadowed ? 2 : 0;
            AddQuad(quads, penX, penY, penX + static_cast<float>(g.width + grow) * p,
                    penY + static_cast<float>(g.height + grow) * p, shadowed ? g.shadowed : g.plain);
            penX += static_cast<float>(g.width + (shadowPass ? kAtlasShadowAdvance : 0)) * p;
        }
        return quads;
    };
    // The black shadow goes first, so the text blends over it.
    if (shadowPass) {
        SetColour(0);
        Submit(layOut(true));
    }
    SetColour(colour);
    Submit(layOut(false));
    glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
}

// px and py are pixels from the top-left corner to the top of the first line. DrawText takes the
// bottom of the first line, so one LineHeight is added: py 0 with LineHeight 12 gives y = aspectY_
// - 12p.
void LBeamvista::DrawTextAt(int32_t px, int32_t py, const XAString& text, uint32_t colour, bool shadow)
{
    const float p = pixelSize_;
    DrawText(-aspectX_ + static_cast<float>(px) * p, aspectY_ - static_cast<float>(py + LineHeight()) * p,
             text, colour, shadow);
}

// py is measured up from the bottom edge to the last line. The first line is raised by (lines - 1)
// × LineHeight: three lines, LineHeight 12 and py 4 put it 28 pixels up.
void LBeamvista::DrawTextUp(int32_t px, int32_t py, const XAString& text, uint32_t colour, bool shadow)
{
    const float p = pixelSize_;
    const int32_t rise = (std::max(CountTextLines(text.CStr()), 1) - 1) * LineHeight();
    DrawText(-aspectX_ + static_cast<float>(px) * p, -aspectY_ + static_cast<float>(py + rise) * p, text,
             colour, shadow);
}

// The block's right edge sits px pixels from the right and its bottom py pixels from the bottom.
// The first line is raised by the block height less one line, using the same shadow choice as the
// drawing.
void LBeamvista::DrawTextRight(int32_t px, int32_t py, const XAString& text, uint32_t colour, bool shadow)
{
    const float p = pixelSize_;
    const TextBlockSize size = MeasureText(text, shadow);
    DrawText(aspectX_ - static_cast<float>(px + size.width) * p,
             -aspectY_ + static_cast<float>(py + size.height - LineHeight()) * p, text, colour, shadow);
}
