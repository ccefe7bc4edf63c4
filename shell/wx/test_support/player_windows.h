// What the player's gui tests ask of the display: its windows by title, a window that covers the
// screen, the active window and how it closes, popup menus, the stacking of windows, the preview
// inside a frame and a window's pixels, read with zylshot.
#pragma once

#include "foundation/pictures/h_image.h"
#include "foundation/pictures/png_reader.h"
#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// The ids of the shown top-level windows with exactly this title.
inline std::vector<std::string> WindowsTitled(const XSession& session, const std::string& wanted)
{
    return session.WindowsTitled(ZYLSHOT, wanted);
}

// The first shown top-level window with exactly this title; empty when there is none.
inline std::string WindowTitled(const XSession& session, const std::string& wanted)
{
    const std::vector<std::string> ids = WindowsTitled(session, wanted);
    return ids.empty() ? std::string() : ids.front();
}

// The viewable windows of a program's window class ("ZylPlayer", "zylhost"): its frames, boxes
// and dialogs, and each open popup menu, which is a window of its own; not its tooltips, which
// come and go with the pointer in their own time (a busy player shows one late, and a click takes
// it away as it opens a popup).
inline std::vector<std::string> WindowsOfClass(const XSession& session, const std::string& windowClass)
{
    return session.WindowsOfClass(ZYLSHOT, windowClass);
}

// Whether a shown window of a program's window class covers the whole screen.
inline bool CoversTheScreen(const XSession& session, const std::string& windowClass)
{
    std::string screen;
    session.Run("xdotool getdisplaygeometry", &screen);
    for (const std::string& id : WindowsOfClass(session, windowClass)) {
        std::string size;
        session.Run("xdotool getwindowgeometry --shell " + id +
                        " | grep -E '^(WIDTH|HEIGHT)=' | cut -d= -f2 | paste -sd' '",
                    &size);
        if (!size.empty() && size == screen)
            return true;
    }
    return false;
}

// A window and its size.
struct ShownWindow
{
    std::string id;
    int32_t width = 0;
    int32_t height = 0;
};

// The largest mapped child of a window (the preview inside the player's frame); none: width 0.
inline ShownWindow LargestChild(const XSession& session, const std::string& window)
{
    std::string children;
    session.Run(std::string(ZYLSHOT) + " children " + window, &children);
    std::istringstream lines(children);
    ShownWindow largest;
    ShownWindow child;
    while (lines >> child.id >> child.width >> child.height) {
        if (child.width * child.height > largest.width * largest.height)
            largest = child;
    }
    return largest;
}

// A window's pixels as they are on the screen now, read back from zylshot's PNG file, or a
// picture the player wrote.
class WindowPixels
{
  public:
    bool LoadBmp(const std::string& file)
    {
        picture_ = HImageRef();
        return !HImage::LoadBmpFile(picture_, file.c_str(), true, false).Failed() && !picture_.IsEmpty();
    }
    bool LoadPng(const std::string& file)
    {
        picture_ = HImageRef();
        LPngReader reader(false);
        return !reader.Read(file.c_str(), nullptr, picture_).Failed() && !picture_.IsEmpty();
    }
    // `file`: where zylshot may write the picture.
    bool Grab(const XSession& session, const std::string& window, const std::string& file)
    {
        picture_ = HImageRef();
        return session.Run(std::string(ZYLSHOT) + " png " + file + " " + window) == 0 && LoadPng(file);
    }
    int32_t Width() const { return picture_->Width(); }
    int32_t Height() const { return picture_->Height(); }
    // Red, green, blue of a pixel, row y from the top; black outside the picture.
    std::array<int, 3> At(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= Width() || y >= Height())
            return {0, 0, 0};
        const HMemRef pixels = picture_->LockPixels();
        const auto* p = static_cast<const uint8_t*>(pixels.GetData()) +
                        static_cast<size_t>(y) * picture_->Pitch() + 4 * static_cast<size_t>(x);
        return {p[2], p[1], p[0]};
    }

  private:
    HImageRef picture_;
};

// Whether the shown window with exactly this title is the active one.
inline bool IsActiveWindowTitled(const XSession& session, const std::string& title)
{
    std::string active;
    const std::string window = WindowTitled(session, title);
    return !window.empty() && session.Run("xdotool getactivewindow", &active) == 0 &&
           std::strtoul(active.c_str(), nullptr, 0) == std::strtoul(window.c_str(), nullptr, 0);
}

// A window that a command opened becomes the active one by itself and stays it, as a user sees it:
// a key pressed then, sent to no window in particular, reaches it and closes it (the window
// manager's close key closes it, not the window it was opened from). False, with a failure added,
// when it never became the active one, lost the activation a moment later, or did not close.
inline bool CloseActiveWindowByKey(const XSession& session, const std::string& title, const std::string& key,
                                   std::chrono::milliseconds limit)
{
    if (!XSession::PollUntil([&] { return IsActiveWindowTitled(session, title); }, limit)) {
        ADD_FAILURE() << title << " never became the active window";
        return false;
    }
    // A window that only takes the activation back later (a frame whose popup's grab made it lose
    // and regain the activation) does so within this moment.
    session.Run("sleep 1");
    if (!IsActiveWindowTitled(session, title)) {
        ADD_FAILURE() << title << " lost the activation";
        return false;
    }
    session.Run("xdotool key " + key);
    if (XSession::PollUntil([&] { return WindowTitled(session, title).empty(); }, limit))
        return true;
    ADD_FAILURE() << key << " did not close " << title;
    return false;
}

// Whether a popup menu is on the screen: GTK gives its window that type. A search that failed (a
// window vanished while it was read) is made again, never read as no menu. (A shell of its own,
// since the session puts the display before the command.)
inline bool PopupMenuShown(const XSession& session)
{
    const std::string types =
        session.Listing("sh -c 'windows=$(xdotool search --onlyvisible --classname .) || exit 1; "
                        "for w in $windows; do xprop -id $w _NET_WM_WINDOW_TYPE 2>/dev/null; done; exit 0'");
    return types.find("_NET_WM_WINDOW_TYPE_POPUP_MENU") != std::string::npos;
}

// Whether the window manager stacks the window `upper` above the window `lower`, both named by
// their ids.
inline bool StackedAbove(const XSession& session, const std::string& upper, const std::string& lower)
{
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x...", from the bottom up.
    std::string list;
    if (session.Run("xprop -root _NET_CLIENT_LIST_STACKING", &list) != 0 ||
        list.find('#') == std::string::npos)
        return false;
    std::istringstream ids(list.substr(list.find('#') + 1));
    const unsigned long upperId = std::strtoul(upper.c_str(), nullptr, 0);
    const unsigned long lowerId = std::strtoul(lower.c_str(), nullptr, 0);
    bool lowerSeen = false;
    for (std::string id; std::getline(ids, id, ',');) {
        const unsigned long number = std::strtoul(id.c_str(), nullptr, 0);
        if (number == upperId)
            return lowerSeen;
        lowerSeen = lowerSeen || number == lowerId;
    }
    return false;
}
