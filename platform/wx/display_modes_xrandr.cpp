/*
 * Switches one monitor's CRTC to a mode of a given width and height through XRandR, and later puts
 * the earlier mode back. Change finds the CRTC whose active picture starts at the monitor
 * rectangle's top-left corner. It tries each mode of the requested size until the server accepts
 * one, and records the CRTC and its earlier mode under that corner in saved_. Restore and
 * RestoreAll look the CRTC up again at the same corner and set the recorded mode; the destructor
 * calls RestoreAll. Every operation fetches fresh screen resources and frees them before it
 * returns.
 */
#include "platform/wx/display_modes_xrandr.h"

#include "foundation/errors/c_error.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <gdk/gdkx.h>

#include <vector>

namespace {

// Null when GDK has no default display or runs on a backend other than X11, so callers report an
// error instead of calling Xlib.
Display* X11Display()
{
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display)
                                                             : nullptr;
}

// Screen resources for the time of one operation.
class ScreenResources
{
  public:
    // Fetches the resources of the default screen's root window; a null result is kept, and
    // callers check it through get().
    explicit ScreenResources(Display* display)
        : resources_(XRRGetScreenResources(display, DefaultRootWindow(display)))
    {
    }
    // Frees the resources on every return path of the function that holds the object.
    ~ScreenResources()
    {
        if (resources_ != nullptr)
            XRRFreeScreenResources(resources_);
    }
    XRRScreenResources* get() const { return resources_; }

  private:
    XRRScreenResources* resources_;
};

// The CRTC showing a picture at the rectangle's top-left corner.
RRCrtc CrtcAt(Display* display, XRRScreenResources* resources, const UiRect& rect, RRMode& mode,
              Rotation& rotation, std::vector<RROutput>& outputs)
{
    // Scans the CRTCs in the server's order and stops at the first match.
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr)
            continue;
        // A CRTC whose mode is None is switched off and never matches, even at that corner.
        const bool match = info->mode != None && info->x == rect.left && info->y == rect.top;
        if (match) {
            mode = info->mode;
            rotation = info->rotation;
            // The outputs are copied before the info is freed, because the array belongs to the
            // info.
            outputs.assign(info->outputs, info->outputs + info->noutput);
        }
        // Freed whether or not the CRTC matched, before the match is returned.
        XRRFreeCrtcInfo(info);
        if (match)
            return resources->crtcs[i];
    }
    // None tells callers that no active CRTC starts at that corner.
    return None;
}

bool SetCrtcMode(Display* display, XRRScreenResources* resources, RRCrtc crtc, const UiRect& at, RRMode mode,
                 Rotation rotation, std::vector<RROutput>& outputs)
{
    // Sets the CRTC at its same position with the given rotation and outputs, so only the mode
    // changes.
    const Status status = XRRSetCrtcConfig(display, resources, crtc, CurrentTime, at.left, at.top, mode,
                                           rotation, outputs.data(), static_cast<int>(outputs.size()));
    // XSync waits until the server has handled every request sent so far, so the change has been
    // processed when this returns.
    XSync(display, False);
    return status == RRSetConfigSuccess;
}

} // namespace

XrandrDisplayModes::~XrandrDisplayModes()
{
    RestoreAll();
}

bool XrandrDisplayModes::Change(const UiRect& monitorRect, UiSize size, CError& error)
{
    Display* display = X11Display();
    int eventBase = 0;
    int errorBase = 0;
    // Fails early when there is no X11 display or the server lacks the extension; the two bases
    // are not used further.
    if (display == nullptr || !XRRQueryExtension(display, &eventBase, &errorBase)) {
        error.SetError("The display has no XRandR extension.", 0);
        return false;
    }
    ScreenResources resources(display);
    if (resources.get() == nullptr) {
        error.SetError("XRandR reports no screen resources.", 0);
        return false;
    }
    // CrtcAt fills these with the CRTC's mode, rotation and outputs as they are before the change.
    RRMode current = None;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    const RRCrtc crtc = CrtcAt(display, resources.get(), monitorRect, current, rotation, outputs);
    if (crtc == None) {
        error.SetError("XRandR shows no monitor at that place.", 0);
        return false;
    }
    // Each mode of the requested size is tried in the resources' order. With two 1280 x 1024
    // modes, where the server refuses the first and takes the second, the first failure is skipped
    // and the second is set.
    for (int i = 0; i < resources.get()->nmode; ++i) {
        const XRRModeInfo& mode = resources.get()->modes[i];
        if (static_cast<int32_t>(mode.width) != size.width ||
            static_cast<int32_t>(mode.height) != size.height)
            continue;
        if (!SetCrtcMode(display, resources.get(), crtc, monitorRect, mode.id, rotation, outputs))
            continue;
        const auto key = std::make_pair(monitorRect.left, monitorRect.top);
        // Only the first change at a corner is recorded. After a change to 1024 x 768 and then one
        // to 800 x 600, a restore returns to the mode that was set before both.
        if (!saved_.contains(key))
            saved_[key] = {crtc, current,
                           UiRect::FromSize(monitorRect.left, monitorRect.top, size.width, size.height)};
        return true;
    }
    // Reached both when no mode has that size and when the server refused every mode of that size.
    error.SetError(XAString::Format("The monitor offers no %d x %d mode.", size.width, size.height), 0);
    return false;
}

bool XrandrDisplayModes::RestoreSaved(const Saved& saved)
{
    Display* display = X11Display();
    if (display == nullptr)
        return false;
    ScreenResources resources(display);
    if (resources.get() == nullptr)
        return false;
    RRMode current = None;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
    // When the CRTC at that corner is no longer the recorded one, nothing is set.
    if (CrtcAt(display, resources.get(), saved.changedTo, current, rotation, outputs) != saved.crtc)
        return false;
    // The current rotation and outputs are kept; only the recorded mode is set.
    return SetCrtcMode(display, resources.get(), saved.crtc, saved.changedTo, saved.mode, rotation, outputs);
}

bool XrandrDisplayModes::Restore(const UiRect& monitorRect)
{
    const auto it = saved_.find({monitorRect.left, monitorRect.top});
    if (it == saved_.end())
        return false;
    // The entry is dropped even when restoring fails, so a second Restore of the same corner
    // returns false.
    const bool restored = RestoreSaved(it->second);
    saved_.erase(it);
    return restored;
}

void XrandrDisplayModes::RestoreAll()
{
    // Failures are not reported; every entry is attempted and the map is then emptied.
    for (const auto& [key, saved] : saved_)
        RestoreSaved(saved);
    saved_.clear();
}
