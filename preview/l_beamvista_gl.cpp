// The preview's OpenGL context: making and releasing it, the viewport and projection, the GL
// state that follows the parameters, and what InitGL learns of the driver.
#include "preview/l_beamvista.h"

#include "foundation/errors/c_error.h"
#include "platform/gl/gl_format.h"
#include "platform/gl/gl_surface.h"
#include "preview/gl_info_lines.h"
#include "preview/preview_projection.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

XAString GlString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // A null result from glGetString becomes an empty string, so the info lines are still built.
    return XAString(text != nullptr ? text : "");
}

void EnableIf(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

GLenum Quality(bool nicest)
{
    return nicest ? GL_NICEST : GL_FASTEST;
}

} // namespace

bool LBeamvista::CreateGLContext()
{
    // The old context is released first, so a second call builds a fresh one. Every failure path
    // releases again and leaves its message in windowFailure_; success clears that message.
    ReleaseGLContext();
    if (!HasWindow())
        return false;
    CError error;
    surface_ = window_->CreateGlSurface(error);
    if (!surface_ || !surface_->MakeCurrent()) {
        windowFailure_ =
            surface_ ? "The preview's OpenGL context cannot be made current." : error.Text().CStr();
        ReleaseGLContext();
        return false;
    }
    const UiRect client = window_->ClientRect();
    // The viewport is set before InitGL.
    SetViewport(client.Width(), client.Height());
    if (!InitGL()) {
        windowFailure_ = "OpenGL could not be set up for the preview.";
        ReleaseGLContext();
        return false;
    }
    windowFailure_.clear();
    return true;
}

void LBeamvista::ReleaseGLContext()
{
    // The timer is stopped even when there is no surface.
    StopTimer();
    if (!surface_)
        return;
    // Textures are deleted only when the context can still be made current. The slot records are
    // cleared either way.
    if (surface_->MakeCurrent()) {
        BeforeGLContextRelease();
        DeleteTextures();
    }
    glReady_ = false;
    textures_.fill(TextureSlot{});
    surface_->Release();
    surface_.reset();
}

bool LBeamvista::MakeCurrent()
{
    if (!surface_ || !surface_->MakeCurrent())
        return false;
    // A pending rebuild runs only after InitGL has set glReady_, never during a half-made context.
    if (rebuildPending_ && glReady_)
        RunPendingRebuild();
    return true;
}

void LBeamvista::SetViewport(int32_t width, int32_t height)
{
    if (!MakeCurrent())
        return;
    // A minimised window reports no area; the projection still needs one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Stamped on every resize. SaveSnapshotAtSize puts the old stamp back after its temporary
    // viewport.
    sizeShownAt_ = NowCs();
    viewportWidth_ = width;
    viewportHeight_ = height;
    glViewport(0, 0, width, height);
    const PreviewProjection projection = ComputePreviewProjection(width, height);
    LoadPreviewProjection(projection);
    aspectX_ = projection.aspectX;
    aspectY_ = projection.aspectY;
    pixelSize_ = projection.pixelSize;
    // An odd size shifts drawing by half a pixel on that axis. A width of 641 gives pixelSize_ /
    // 2, and 640 gives 0.
    halfPixelX_ = width % 2 != 0 ? pixelSize_ / 2 : 0;
    halfPixelY_ = height % 2 != 0 ? pixelSize_ / 2 : 0;
}

void LBeamvista::ApplyGLState()
{
    const LBeamvistaPars& p = livePars_;
    glClearColor(0, 0, 0, 0.5f);
    glClearDepth(10);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // With o_no_blending set, the source is blended over the destination; otherwise it is added to
    // it.
    glBlendFunc(GL_SRC_ALPHA, p.o_no_blending ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    glLineWidth(p.o_line_width);
    EnableIf(GL_POINT_SMOOTH, p.p0x10099 != 0);
    EnableIf(GL_LINE_SMOOTH, p.p0x10098 != 0);
    EnableIf(GL_POLYGON_SMOOTH, p.o_polygon_smooth != 0);
    // The quality hints are set only when p0x10100 is set; otherwise they keep their earlier
    // values.
    if (p.p0x10100) {
        glHint(GL_POINT_SMOOTH_HINT, Quality(p.p0x10110 != 0));
        glHint(GL_LINE_SMOOTH_HINT, Quality(p.p0x10120 != 0));
        glHint(GL_POLYGON_SMOOTH_HINT, Quality(p.p0x10130 != 0));
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, Quality(p.p0x10140 != 0));
    }
}

bool LBeamvista::InitGL()
{
    glVendor_ = GlString(GL_VENDOR);
    glRenderer_ = GlString(GL_RENDERER);
    glVersion_ = GlString(GL_VERSION);
    glExtensions_ = GlString(GL_EXTENSIONS);
    glInfoLine1_ = glVendor_ + " " + glRenderer_ + " " + glVersion_;
    glInfoLine2_ = PackExtensionLines(glExtensions_.CStr());
    if (!driverDefaultsDone_) {
        // Set before they run, so the re-creation they may cause does not run them again.
        driverDefaultsDone_ = true;
        RunStartupDriverDefaults();
    }
    ApplyGLState();
    // glReady_ is set before BuildAllTextures. A MakeCurrent during texture building may then run
    // a pending rebuild.
    glReady_ = true;
    BuildAllTextures();
    return true;
}

void LBeamvista::RunStartupDriverDefaults()
{
    ApplyDriverDefaults();
    // The driver defaults are applied before the OpenGL defaults are loaded.
    LoadOpenGlDefaults(false);
}
