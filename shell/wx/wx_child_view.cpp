/*
 * Hosts view_ in a borderless wx window: the constructor binds the events, Bootstrap creates the
 * view on this window with the startup paths, and each handler hands its event to view_, skipping
 * on to wx what the view does not take.
 */
#include "shell/wx/wx_child_view.h"

#include "platform/wx/virtual_keys_wx.h"
#include "preview/l_beamvista.h"

#include <wx/cursor.h>
#include <wx/dcclient.h>

WxChildView::WxChildView(wxWindow* parent, const std::string& applicationName)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE),
      view_(applicationName)
{
    // With this style wx erases nothing itself, so OnPaint alone covers the client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A window without a cursor of its own shows its parent's: the frame's sizing arrows, last set
    // at its border, would stay over the view and the preview inside it.
    SetCursor(wxCursor(wxCURSOR_ARROW));
    Bind(wxEVT_PAINT, &WxChildView::OnPaint, this);
    Bind(wxEVT_SIZE, &WxChildView::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &WxChildView::OnKeyDown, this);
    Bind(wxEVT_CHAR, &WxChildView::OnChar, this);
    Bind(wxEVT_MOUSEWHEEL, &WxChildView::OnMouseWheel, this);
    Bind(wxEVT_DESTROY, &WxChildView::OnDestroy, this);
}

void WxChildView::Bootstrap(const std::vector<std::string>& startupPaths)
{
    view_.Create(UiWindowId(static_cast<wxWindow*>(this)), startupPaths);
}

void WxChildView::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // With a child preview present nothing is painted; only without one is the area cleared to
    // black.
    if (view_.ChildPreview() != nullptr)
        return;
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
}

void WxChildView::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    view_.OnSize(size.x, size.y);
    event.Skip();
}

void WxChildView::OnKeyDown(wxKeyEvent& event)
{
    const UiKeyEvent key = KeyEventFromWx(event);
    // The key filter sees a key before view_; a key it takes never reaches view_.
    if (key.virtualKey != 0 && keyFilter_ && keyFilter_(key)) {
        // Alt+E toggles the playback strip and opens the menu bar's Edit menu too.
        if (CChildView::LeavesSystemCharToDefault(key))
            event.Skip();
        return;
    }
    if (key.virtualKey != 0 && view_.OnKeyDown(key))
        return;
    event.Skip();
}

void WxChildView::OnChar(wxKeyEvent& event)
{
    if (event.AltDown() && view_.SwallowsSystemChar(static_cast<int32_t>(event.GetUnicodeKey())))
        return;
    event.Skip();
}

void WxChildView::OnMouseWheel(wxMouseEvent& event)
{
    // The view takes the wheel's point in screen coordinates.
    const wxPoint screen = ClientToScreen(event.GetPosition());
    const bool vertical = event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL;
    // A horizontal turn, or one the view declines, goes on to wx.
    if (!vertical ||
        !view_.OnMouseWheel(event.GetWheelRotation(), ModifiersFromWx(event), {screen.x, screen.y}))
        event.Skip();
}

void WxChildView::OnDestroy(wxWindowDestroyEvent& event)
{
    // Only this window's own destruction tells the view.
    if (event.GetEventObject() == this)
        view_.OnDestroy();
    event.Skip();
}
