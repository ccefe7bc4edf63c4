/*
 * Shows modal message dialogs through wxWidgets. StyleOf turns the icon and button choice into a
 * dialog style, LinesOf evens out line endings, and ShowModal maps the dialog's result back to an
 * answer. Show parents the dialog on the application's top window. ShowOwnedBy parents it on the
 * owner's top-level window when that window still exists, is shown and is not being deleted, and
 * otherwise falls back to the application's top window.
 */
#include "platform/wx/message_box_wx.h"

#include "platform/wx/message_dialog_look_gtk.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

namespace {

// YesNoCancel with Question gives wxYES_NO | wxCANCEL | wxICON_QUESTION.
long StyleOf(MessageBoxIcon icon, MessageBoxButtons buttons)
{
    long style = 0;
    switch (buttons) {
    case MessageBoxButtons::Ok:
        style |= wxOK;
        break;
    case MessageBoxButtons::YesNo:
        style |= wxYES_NO;
        break;
    case MessageBoxButtons::YesNoCancel:
        style |= wxYES_NO | wxCANCEL;
        break;
    }
    switch (icon) {
    case MessageBoxIcon::None:
        style |= wxICON_NONE;
        break;
    case MessageBoxIcon::Information:
        style |= wxICON_INFORMATION;
        break;
    case MessageBoxIcon::Warning:
        style |= wxICON_WARNING;
        break;
    case MessageBoxIcon::Error:
        style |= wxICON_ERROR;
        break;
    case MessageBoxIcon::Question:
        style |= wxICON_QUESTION;
        break;
    }
    return style;
}

// Lines may end in "\r" alone, which GTK would not break.
wxString LinesOf(const char* text)
{
    wxString lines = wxString::FromUTF8(text != nullptr ? text : "");
    // "\r\n" is replaced first; replacing "\r" first would turn each "\r\n" into two line breaks.
    lines.Replace("\r\n", "\n");
    lines.Replace("\r", "\n");
    return lines;
}

// Compares addresses only: an owner named before a box posted for later may be gone by now.
bool IsAmong(const wxWindow* window, const wxWindowList& windows)
{
    // Searches the top-level windows and, recursively, all of their children.
    for (wxWindowList::compatibility_iterator node = windows.GetFirst(); node; node = node->GetNext()) {
        if (node->GetData() == window || IsAmong(window, node->GetData()->GetChildren()))
            return true;
    }
    return false;
}

wxWindow* AppTopWindow()
{
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

// The owner's top-level window, so that the box stacks over it (a full-screen window
// included) instead of raising the application's main window over it.
wxWindow* TopLevelOwner(UiWindowId owner)
{
    const auto* window = static_cast<const wxWindow*>(owner.Handle());
    // A null owner, or one not found among the live windows, falls back to the application's top
    // window.
    if (window == nullptr || !IsAmong(window, wxTopLevelWindows))
        return AppTopWindow();
    wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    return top != nullptr && top->IsShown() && !top->IsBeingDeleted() ? top : AppTopWindow();
}

MessageBoxAnswer ShowModal(wxWindow* parent, const char* text, const char* title, MessageBoxIcon icon,
                           MessageBoxButtons buttons)
{
    // Held for the whole modal call and constructed before the dialog.
    const NextMessageDialogLook look(icon);
    wxMessageDialog dialog(parent, LinesOf(text), wxString::FromUTF8(title != nullptr ? title : ""),
                           StyleOf(icon, buttons));
    switch (dialog.ShowModal()) {
    case wxID_YES:
        return MessageBoxAnswer::Yes;
    case wxID_NO:
        return MessageBoxAnswer::No;
    case wxID_CANCEL:
        return MessageBoxAnswer::Cancel;
    // Any other result, wxID_OK included, counts as Ok.
    default:
        return MessageBoxAnswer::Ok;
    }
}

} // namespace

MessageBoxAnswer WxMessageBox::Show(const char* text, const char* title, MessageBoxIcon icon,
                                    MessageBoxButtons buttons)
{
    return ShowModal(AppTopWindow(), text, title, icon, buttons);
}

MessageBoxAnswer WxMessageBox::ShowOwnedBy(UiWindowId owner, const char* text, const char* title,
                                           MessageBoxIcon icon, MessageBoxButtons buttons)
{
    return ShowModal(TopLevelOwner(owner), text, title, icon, buttons);
}
