// What disabling a top-level window costs under GTK: the widget that held the window's focus loses
// it for good (an insensitive widget cannot keep it) and enabling the window again brings nothing
// back, so the window takes no keys until something gives a widget the focus. The keeper remembers
// the holder before the window is disabled and gives it the focus again once it is enabled; GTK
// keeps that focus for the window while another one is active.
//
// GUI thread only.
#pragma once

class wxWindow;

class TopLevelFocusKeeper
{
  public:
    TopLevelFocusKeeper() = default;
    ~TopLevelFocusKeeper();
    TopLevelFocusKeeper(const TopLevelFocusKeeper&) = delete;
    TopLevelFocusKeeper& operator=(const TopLevelFocusKeeper&) = delete;

    // Remembers the widget that holds the focus of `topLevel` (none when it holds none).
    void Remember(wxWindow& topLevel);
    // Gives the remembered widget the focus of its window again, when it still exists; then
    // forgets it.
    void GiveBack();

  private:
    void Forget();

    // The GTK widget, cleared by GTK when the widget goes.
    void* holder_ = nullptr;
};
