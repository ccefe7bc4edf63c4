/*
 * Connects OpenGL rendering to a wxWidgets canvas on X11 in two ways. ChooseWindowGlAttributes
 * picks a GLX framebuffer config for the canvas from the display's configs, using the shared
 * format rules. WindowGlSurface then owns a wxGLContext on that canvas; the context is created
 * under an X error trap, so a refused context becomes an error message instead of ending the
 * program. XWindowPresenter takes frames rendered elsewhere as BGRA bytes, converts them to the
 * window's true colour pixels and draws them with XPutImage. CreateWindowGlSurface opens the
 * window context first, and can swap it for a presenting surface built on that presenter.
 */
#include "platform/wx/gl_surface_wx.h"

#include "foundation/errors/c_error.h"
#include "platform/gl/generic_rendering.h"
#include "platform/gl/gl_offscreen.h"
#include "platform/wx/native_window_wx.h"

#include <GL/glx.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/glcanvas.h>

#include <bit>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Buffer size for an X error's text; XGetErrorText cuts longer texts to fit.
constexpr int kXErrorTextSize = 256;

Display* X11Display()
{
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display)
                                                             : nullptr;
}

// The value starts at 0 and the query's status is ignored.
int ConfigAttribute(Display* display, GLXFBConfig config, int attribute)
{
    int value = 0;
    glXGetFBConfigAttrib(display, config, attribute, &value);
    return value;
}

GlFormatCandidate Describe(Display* display, GLXFBConfig config)
{
    GlFormatCandidate c;
    // A config counts as drawing to a window only if it has the window bit and an X visual to
    // create the window with.
    c.drawToWindow = (ConfigAttribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0 &&
                     ConfigAttribute(display, config, GLX_VISUAL_ID) != 0;
    c.openGl = true;
    c.rgba = (ConfigAttribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
    c.doubleBuffer = ConfigAttribute(display, config, GLX_DOUBLEBUFFER) != 0;
    // Configs that carry the slow caveat count as generic.
    c.generic = ConfigAttribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
    c.colourBits = ConfigAttribute(display, config, GLX_BUFFER_SIZE);
    c.alphaBits = ConfigAttribute(display, config, GLX_ALPHA_SIZE);
    // Summed over the four channels, so 16 bits each gives 64.
    c.accumBits = ConfigAttribute(display, config, GLX_ACCUM_RED_SIZE) +
                  ConfigAttribute(display, config, GLX_ACCUM_GREEN_SIZE) +
                  ConfigAttribute(display, config, GLX_ACCUM_BLUE_SIZE) +
                  ConfigAttribute(display, config, GLX_ACCUM_ALPHA_SIZE);
    c.depthBits = ConfigAttribute(display, config, GLX_DEPTH_SIZE);
    c.stencilBits = ConfigAttribute(display, config, GLX_STENCIL_SIZE);
    return c;
}

// GDK's trap for X errors, popped on every way out: one left pushed by a request that threw would
// take every later X error of the program for its own, and no fault would ever be seen.
class XErrorTrap
{
  public:
    // Pushes on construction. The pop happens either through Pop or in the destructor, never both,
    // because Pop clears display_.
    explicit XErrorTrap(GdkDisplay* display) : display_(display)
    {
        gdk_x11_display_error_trap_push(display_);
    }
    ~XErrorTrap()
    {
        // Reached with display_ still set only when Pop was never called, for example after the
        // request threw; those errors are then dropped.
        if (display_ != nullptr)
            gdk_x11_display_error_trap_pop_ignored(display_);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server's answers to everything asked so far: the first error's code, or 0.
    int Pop() { return gdk_x11_display_error_trap_pop(std::exchange(display_, nullptr)); }

  private:
    GdkDisplay* display_;
};

// Runs `request` with the X errors it causes collected, instead of left to GDK's handler, which
// ends the program for any: a GL driver that cannot load makes the X server refuse the context.
// The first error's text, or empty.
std::string XErrorOf(const std::function<void()>& request)
{
    GdkDisplay* display = gdk_display_get_default();
    // Without an X11 display there is no trap to push, so the request runs without one and no
    // error text comes back.
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        request();
        return {};
    }
    XErrorTrap trap(display);
    request();
    // Pop is called before the text is read so that the request's errors are known; the destructor
    // then does nothing.
    const int code = trap.Pop();
    if (code == 0)
        return {};
    char text[kXErrorTextSize] = "";
    XGetErrorText(gdk_x11_display_get_xdisplay(display), code, text, sizeof text);
    return text;
}

class WindowGlSurface final : public GlSurface
{
  public:
    // Only a reference to the window is kept, so the window must outlive the surface.
    explicit WindowGlSurface(WxNativeWindow& window) : window_(window) {}
    ~WindowGlSurface() override { Release(); }

    bool Open(CError& error)
    {
        wxGLCanvas* canvas = window_.Canvas();
        // The context can be current only on a realised canvas, which a hidden window is not yet.
        gtk_widget_realize(canvas->GetHandle());
        // The context is made inside the trap, so an X error raised while it is created comes back
        // as text.
        const std::string refused = XErrorOf([&] { context_ = std::make_unique<wxGLContext>(canvas); });
        if (!refused.empty()) {
            error.SetError(
                ("The X server refused the OpenGL context of the preview window: " + refused + ".").c_str(),
                0);
            // A context object can exist even when the server refused it, so it is dropped before
            // failing.
            context_.reset();
            return false;
        }
        // Reached when no X error came but the toolkit still reports the context as unusable.
        if (!context_->IsOK()) {
            error.SetError("The OpenGL context of the preview window cannot be created.", 0);
            context_.reset();
            return false;
        }
        return true;
    }

    bool MakeCurrent() override
    {
        // Fails before Open has succeeded, after Release, or when the window is gone.
        if (!context_ || !window_.Exists())
            return false;
        wxGLCanvas* canvas = window_.Canvas();
        // A canvas that has no X window yet cannot take the context; current_ records the outcome
        // for IsCurrent.
        current_ = canvas->GetXWindow() != 0 && context_->SetCurrent(*canvas);
        return current_;
    }
    // Also requires that GLX has some context current on this thread.
    bool IsCurrent() const override { return context_ && current_ && glXGetCurrentContext() != nullptr; }
    bool Present() override { return window_.Exists() && window_.Canvas()->SwapBuffers(); }
    void Release() override
    {
        context_.reset();
        current_ = false;
    }
    UiSize Size() const override
    {
        const UiRect client = window_.ClientRect();
        // Clamped to at least 1 x 1, so a client area of 0 x 0 reports 1 x 1.
        return {std::max(client.Width(), 1), std::max(client.Height(), 1)};
    }
    std::string Describe() const override { return "window"; }
    GlProc GetProcAddress(const char* name) const override
    {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    }

  private:
    WxNativeWindow& window_;
    std::unique_ptr<wxGLContext> context_;
    bool current_ = false;
};

// Puts frames rendered elsewhere into the canvas's X window, converted to the window's visual.
class XWindowPresenter final : public GlFramePresenter
{
  public:
    // display_ is read once; without an X11 display it is null and every present fails.
    explicit XWindowPresenter(WxNativeWindow& window) : window_(window), display_(X11Display()) {}
    ~XWindowPresenter() override
    {
        // The GC was created on display_, so it is freed with that same display.
        if (gc_ != nullptr)
            XFreeGC(display_, gc_);
    }

    UiSize TargetSize() const override { return window_.ClientRect().Size(); }
    bool PresentPixels(const uint8_t* pixels, UiSize size) override;

  private:
    // The window's pixel value of a blue, green, red byte triple; false for visuals that are not
    // true colour.
    bool LearnVisual(const XWindowAttributes& attributes);
    bool GcFor(Window window);

    WxNativeWindow& window_;
    Display* display_;
    GC gc_ = nullptr;
    Window gcWindow_ = 0;
    int redShift_ = 0;
    int greenShift_ = 0;
    int blueShift_ = 0;
    std::vector<uint32_t> converted_;
};

bool XWindowPresenter::LearnVisual(const XWindowAttributes& attributes)
{
    const Visual* visual = attributes.visual;
    // Visuals other than TrueColor and depths below 24 are refused before any mask is read.
    if (visual == nullptr || visual->c_class != TrueColor || attributes.depth < 24)
        return false;
    // Eight bits a channel: a channel's byte sits at the top of its mask.
    const auto shiftOf = [](unsigned long mask) { return std::bit_width(mask) - 8; };
    // A red mask of 0xFF0000 has a bit_width of 24, so its shift is 16; green 0xFF00 gives 8 and
    // blue 0xFF gives 0.
    redShift_ = shiftOf(visual->red_mask);
    greenShift_ = shiftOf(visual->green_mask);
    blueShift_ = shiftOf(visual->blue_mask);
    // A mask narrower than eight bits, such as 0x1F, gives a negative shift, and the visual is
    // refused.
    return redShift_ >= 0 && greenShift_ >= 0 && blueShift_ >= 0;
}

bool XWindowPresenter::GcFor(Window window)
{
    // The GC is kept across frames and replaced only when the canvas's X window changes.
    if (gc_ != nullptr && gcWindow_ == window)
        return true;
    if (gc_ != nullptr)
        XFreeGC(display_, gc_);
    gc_ = XCreateGC(display_, window, 0, nullptr);
    gcWindow_ = window;
    return gc_ != nullptr;
}

bool XWindowPresenter::PresentPixels(const uint8_t* pixels, UiSize size)
{
    if (display_ == nullptr || !window_.Exists())
        return false;
    // Zero while the canvas has no X window; the attributes and visual are read again for each
    // frame.
    const Window window = window_.Canvas()->GetXWindow();
    XWindowAttributes attributes;
    if (window == 0 || !XGetWindowAttributes(display_, window, &attributes) || !LearnVisual(attributes) ||
        !GcFor(window))
        return false;
    // Both sides are widened to size_t before multiplying, so the product is not computed in int;
    // 160 x 120 gives 19200 pixels.
    const size_t count = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    // converted_ keeps its storage between frames, so a frame of the same size reuses it.
    converted_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The input has four bytes a pixel, in the order blue, green, red, alpha, with rows packed
        // back to back; alpha is dropped.
        const uint8_t* bgra = pixels + i * 4;
        // With the shifts above, the bytes B 0x10, G 0x20 and R 0x30 become the pixel 0x302010.
        converted_[i] = (uint32_t{bgra[2]} << redShift_) | (uint32_t{bgra[1]} << greenShift_) |
                        (uint32_t{bgra[0]} << blueShift_);
    }
    // Rows are size.width * 4 bytes apart at 32 bits a pixel, which matches the layout of
    // converted_.
    XImage* image =
        XCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                     reinterpret_cast<char*>(converted_.data()), static_cast<unsigned>(size.width),
                     static_cast<unsigned>(size.height), 32, size.width * 4);
    if (image == nullptr)
        return false;
    // The words are in this machine's order.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    // Drawn at the window's origin at the frame's own size, without scaling.
    XPutImage(display_, window, gc_, image, 0, 0, 0, 0, static_cast<unsigned>(size.width),
              static_cast<unsigned>(size.height));
    image->data = nullptr; // ours, not Xlib's to free
    XDestroyImage(image);
    // Sends the queued requests without waiting for the server.
    XFlush(display_);
    return true;
}

// The renderer of the current context.
std::string CurrentRenderer()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when no context is current; that becomes an empty name.
    return renderer != nullptr ? renderer : "";
}

} // namespace

bool ChooseWindowGlAttributes(const GlFormatRequest& request, wxGLAttributes& attributes, CError& error)
{
    Display* display = X11Display();
    if (display == nullptr) {
        error.SetError("OpenGL windows need an X11 display.", 0);
        return false;
    }
    int errorBase = 0;
    int eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) {
        error.SetError("The X server offers no OpenGL: it lacks the GLX extension.", 0);
        return false;
    }
    // The display's own order of suitable configs stands for the driver's choice.
    const int wanted[] = {GLX_X_RENDERABLE,
                          True,
                          GLX_DRAWABLE_TYPE,
                          GLX_WINDOW_BIT,
                          GLX_RENDER_TYPE,
                          GLX_RGBA_BIT,
                          GLX_RED_SIZE,
                          1,
                          GLX_GREEN_SIZE,
                          1,
                          GLX_BLUE_SIZE,
                          1,
                          None};
    int count = 0;
    // Each config returned is X-renderable, draws to windows, renders RGBA and has at least one
    // bit each of red, green and blue.
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    std::vector<GlFormatCandidate> candidates;
    for (int i = 0; i < count; ++i)
        candidates.push_back(Describe(display, configs[i]));
    // A negative index means that no candidate suits the request.
    const int32_t chosen = ChooseGlFormat(request, candidates);
    // The id is read here because configs[chosen] cannot be used after the XFree below.
    const int id = chosen >= 0 ? ConfigAttribute(display, configs[chosen], GLX_FBCONFIG_ID) : 0;
    if (configs != nullptr)
        XFree(configs);
    if (chosen < 0) {
        error.SetError("The display offers no OpenGL pixel format for the preview.", 0);
        return false;
    }
    // The canvas is then created from exactly that config through its id; EndList closes the
    // attribute list.
    attributes.AddAttribute(GLX_FBCONFIG_ID);
    attributes.AddAttribute(id);
    attributes.EndList();
    return true;
}

std::unique_ptr<GlSurface> CreateWindowGlSurface(WxNativeWindow& window, bool forceGeneric, CError& error)
{
    auto surface = std::make_unique<WindowGlSurface>(window);
    // When Open fails, its reason is left in error and no surface is returned.
    if (!surface->Open(error))
        return nullptr;
    // The window surface is kept unless generic rendering is forced, its context becomes current,
    // and the renderer calls for offscreen rendering.
    if (!forceGeneric || !surface->MakeCurrent() || !RendersOffscreenForGeneric(true, CurrentRenderer()))
        return surface;
    // The window context is released before the presenting surface takes over the same window.
    surface->Release();
    // The software attempt's error is not passed on; only the fallback's error reaches the caller.
    // The recursive call passes false, so it returns at the check above.
    CError softwareError;
    std::unique_ptr<GlSurface> software = CreatePresentingWindowGlSurface(window, softwareError);
    if (software)
        return software;
    // Without Mesa's software device the window's own driver still draws.
    return CreateWindowGlSurface(window, false, error);
}

std::unique_ptr<GlSurface> CreatePresentingWindowGlSurface(WxNativeWindow& window, CError& error)
{
    // The presenter's ownership passes to CreatePresentingGlSurface.
    return CreatePresentingGlSurface(std::make_unique<XWindowPresenter>(window), error);
}
