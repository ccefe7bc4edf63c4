// zylhost's quit while a modal dialog of the control waits to be shown: the first dialog of a
// program is shown only once the window manager has told the toolkit how large its frame will be,
// and its loop runs meanwhile. Here the window manager says it answers such a request and never
// does, so the dialog waits the toolkit's whole limit.
#include "apps/host/wx/test_support/zylhost_fixture.h"

#include <gtest/gtest.h>

#include <string>

// Last: Xlib's macros would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using namespace zylhost_test;

constexpr char kPropertiesTitle[] = "Zyl Player ActiveX Control Properties";

// Claims on the display's root window what a window manager claims that tells a window its frame
// on request, while none runs. The claim lasts while this connection is open: the display forgets
// it once no program is connected.
class SilentWindowManager
{
  public:
    explicit SilentWindowManager(const std::string& display) : connection_(XOpenDisplay(display.c_str()))
    {
        if (connection_ == nullptr) {
            return;
        }
        Window root = DefaultRootWindow(connection_);
        // The root names itself as the window manager's check window, as that window does.
        XChangeProperty(connection_, root, XInternAtom(connection_, "_NET_SUPPORTING_WM_CHECK", False),
                        XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&root), 1);
        Atom request = XInternAtom(connection_, "_NET_REQUEST_FRAME_EXTENTS", False);
        XChangeProperty(connection_, root, XInternAtom(connection_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&request), 1);
        XSync(connection_, False);
    }
    ~SilentWindowManager()
    {
        if (connection_ != nullptr) {
            XCloseDisplay(connection_);
        }
    }
    SilentWindowManager(const SilentWindowManager&) = delete;
    SilentWindowManager& operator=(const SilentWindowManager&) = delete;

    bool Ok() const { return connection_ != nullptr; }

  private:
    ::Display* connection_;
};

class ZylhostQuitGuiTest : public ZylhostFixture
{
  protected:
    ZylhostQuitGuiTest() : ZylhostFixture(DisplayWithoutWindowManager()) {}

    static XSession& DisplayWithoutWindowManager()
    {
        static XSession session(false);
        return session;
    }
};

// A quit sent while the control's Properties dialog waits to be shown waits for the dialog, as it
// waits under a shown one: the container is not taken down beneath the dialog's loop.
TEST_F(ZylhostQuitGuiTest, WaitsForADialogThatIsNotShownYet)
{
    const SilentWindowManager manager(session_.Display());
    ASSERT_TRUE(manager.Ok());
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
              "height=\"240\"></object>\n");
    StartHost();
    const std::string frame = WindowId("zylhost - page.html");
    // Without a window manager the keys go where the focus is put.
    const size_t windows = VisibleWindows();
    session_.Run("xdotool windowfocus --sync " + frame + " key alt+c");
    ASSERT_TRUE(XSession::PollUntil([&] { return VisibleWindows() > windows; }, 10s)) << "no Control menu";
    session_.Run("xdotool key p");
    Send("quit");
    std::string dialog;
    ASSERT_TRUE(XSession::PollUntil([&] { return !(dialog = WindowId(kPropertiesTitle)).empty(); }, 20s))
        << "no Properties dialog; " << OutputLines().size() << " lines out; " << ReadFile(folder_ / "errors");
    EXPECT_FALSE(Answered()) << "answered under the dialog";
    session_.Run("xdotool windowfocus --sync " + dialog + " key Escape");
    EXPECT_EQ(Answer(), "ok");
    EXPECT_EQ(WaitForEnd(), 0) << ReadFile(folder_ / "errors");
}

} // namespace
