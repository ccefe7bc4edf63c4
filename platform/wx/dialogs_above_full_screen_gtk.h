// While a full-screen window of the program is shown, every dialog and box the program shows stands
// above it. A window manager keeps a window above another only while it is transient for that one
// (or for a window that is): a box transient for the program's main window, as the toolkit makes it
// for its parent, sinks behind a full-screen window that a click raised, and the box's modal grab
// then leaves the picture answering nothing. So each dialog that shows while the full screen lasts,
// and each one already shown when it begins, is made transient for the full-screen window unless
// it already stands above it; when the full screen ends, each goes back to the window it was
// transient for. The toolkit's parents do not change: a box is never deleted with a full-screen
// window that goes while the box is open.
//
// GUI thread only.
#pragma once

class wxTopLevelWindow;

// `fullScreen` covers the screen from now on; a window kept before stops being kept.
void KeepDialogsAboveFullScreen(wxTopLevelWindow& fullScreen);
// `fullScreen` is hidden or about to go. Nothing when it is not the window being kept.
void StopKeepingDialogsAboveFullScreen(const wxTopLevelWindow& fullScreen);
