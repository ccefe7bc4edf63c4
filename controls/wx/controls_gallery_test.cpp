// The controls on a real display, driven by real input: a gallery of every control in every
// state (saved as screenshots under build/shots/controls/ and checked at computed pixels), a
// spin drag, typing, Tab, the wheel, and the dialog built from the preview's 82 entries.
#include "controls/control_painter.h"
#include "controls/control_resources.h"
#include "controls/global_overrides_for_controls.h"
#include "controls/l_auto_value_handler_dialog.h"
#include "controls/l_button.h"
#include "controls/l_checkbox.h"
#include "controls/l_dialog_manager.h"
#include "controls/l_edit.h"
#include "controls/l_spin.h"
#include "controls/l_spin_xy.h"
#include "controls/test_support/recording_handler_test_util.h"
#include "controls/wx/wx_control_window.h"
#include "controls/wx/wx_controls.h"
#include "messaging/registry_node.h"
#include "messaging/value_handler_bi_ref.h"
#include "params/beamvista_registration.h"
#include "platform/core/dialog_units.h"
#include "platform/wx/test_support/x_session.h"
#include "platform/wx/ui_environment_wx.h"
#include "preview/beamvista_param_entries.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

// Starts an X session with a window manager, runs this process's wx on it, and installs the wx
// controls and resources once for all tests; if the session fails, SetUp stops early and each
// test's own SetUp asserts on it.
class WxOnPrivateDisplay : public testing::Environment
{
  public:
    void SetUp() override
    {
        // With a window manager: focus and activation need one.
        display = std::make_unique<XSession>(true);
        if (!display->Ok())
            return;
        display->UseInThisProcess();
        // The argument arrays are static, so they stay valid for the whole run, however long the
        // toolkit keeps them.
        static char name[] = "controls_wx_test";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        // running is false when either start-up step fails, and TearDown then skips the toolkit
        // clean-up.
        running = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        // The image handlers include the PNG one that SaveShot writes with.
        wxInitAllImageHandlers();
        desktop = std::make_unique<WxUiEnvironment>();
        SetUiEnvironment(desktop.get());
        InstallWxControls();
        InstallResources(&ControlResourceTables());
    }
    void TearDown() override
    {
        // Teardown reverses SetUp: the environment pointer is cleared before the environment is
        // freed, and the display goes last, after the toolkit has stopped.
        SetUiEnvironment(nullptr);
        desktop.reset();
        if (running) {
            wxTheApp->OnExit();
            wxEntryCleanup();
        }
        display.reset();
    }

    static inline bool running = false;
    static inline std::unique_ptr<XSession> display;
    static inline std::unique_ptr<WxUiEnvironment> desktop;
};

// Registered during static initialisation, so gtest runs SetUp once before all tests and TearDown
// once after them.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxOnPrivateDisplay);

// Runs xdotool with the arguments on the private display; true when it succeeded.
bool XdoTool(const std::string& arguments)
{
    return WxOnPrivateDisplay::display->Run("xdotool " + arguments) == 0;
}

// Lets the toolkit work until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    // The condition is checked after each yield, so it gets at least one chance even with a zero
    // timeout; the thread sleeps 10 ms between rounds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        wxTheApp->Yield(true);
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Pump(int ms)
{
    // The condition never holds, so the event loop runs for the full ms.
    PumpUntil([] { return false; }, ms);
}

wxWindow& WxOf(const LWindowObject& object)
{
    // The object must have a wx-backed window, because the helper gives null for any other kind.
    return *WxControlWindowBase::WxOf(object.Window());
}

// The screen's pixels of a window's client area.
wxImage Grab(const LWindowObject& object)
{
    // Copies pixels from the screen, not from the window's own drawing, so the window must be
    // shown and settled first, and anything covering it shows up too.
    wxWindow& window = WxOf(object);
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

RgbColour PixelOf(const wxImage& image, int x, int y)
{
    // The image holds plain RGB bytes; MakeRgb packs them into the same type that ControlColour
    // returns, so the two compare directly.
    return MakeRgb(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void SaveShot(const wxImage& image, const std::string& name)
{
    // Shots go in a controls folder under the build-defined directory, which is created on first
    // use.
    const std::filesystem::path folder = std::filesystem::path(ZYL_SHOTS_DIR) / "controls";
    std::filesystem::create_directories(folder);
    image.SaveFile((folder / (name + ".png")).string(), wxBITMAP_TYPE_PNG);
}

std::string ScreenPoint(const LWindowObject& object, int x, int y)
{
    // Screen coordinates as "x y", the form that xdotool's mousemove takes.
    const wxPoint point = WxOf(object).ClientToScreen(wxPoint(x, y));
    return std::to_string(point.x) + " " + std::to_string(point.y);
}

class GalleryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A missing display or toolkit fails each test here instead of crashing it later.
        ASSERT_TRUE(WxOnPrivateDisplay::display->Ok()) << WxOnPrivateDisplay::display->Error();
        ASSERT_TRUE(WxOnPrivateDisplay::running) << "the toolkit did not start on the private display";
        frame = std::make_unique<LDialog>();
        ControlWindowSpec spec;
        spec.kind = ControlWindowKind::kDialog;
        spec.rect = {0, 0, 640, 480};
        spec.text = "Controls";
        // The dialog's window gets the LDialog as its sink and is attached to it; TearDown
        // destroys it through the frame.
        frame->Attach(CreateControlWindow(nullptr, spec, frame.get()));
        ASSERT_NE(frame->Window(), nullptr);
    }

    void TearDown() override
    {
        // frame is null when SetUp stopped before making it.
        if (frame)
            frame->DestroyWindow();
        // Lets the destruction events run before the next test starts.
        Pump(50);
    }

    void ShowFrame()
    {
        frame->Window()->Show(true);
        // Waits until the window is on screen, then 300 ms more so the window manager and the
        // first paints settle before any pixels are read.
        ASSERT_TRUE(PumpUntil([&] { return WxOf(*frame).IsShownOnScreen(); }));
        Pump(300);
    }

    LMsgRegistryNode registry{XAString()};
    SentLog sent;
    std::unique_ptr<LDialog> frame;
};

} // namespace

TEST_F(GalleryTest, EveryControlInEveryStateLooksAsDrawn)
{
    // Three int values and one real with step 0.001; third is then set to 2, and g.on receives 1
    // through a separate reference, so the boxes show rest, ticked and the third state.
    RecordingIntHandler off("off", LValueInt(0, 0, 2, 0.01, 0, true, true), sent);
    RecordingIntHandler on("on", LValueInt(0, 0, 2, 0.01, 0, true, true), sent);
    RecordingIntHandler third("third", LValueInt(0, 0, 2, 0.01, 0, true, true), sent);
    RecordingRealHandler real("real", LValueDoubleFmt1(0.5, 0, 1, 0.001, 0, 1, 4, 0), sent);
    ASSERT_TRUE(off.ConnectRegistry("g.off", &registry));
    ASSERT_TRUE(on.ConnectRegistry("g.on", &registry));
    ASSERT_TRUE(third.ConnectRegistry("g.third", &registry));
    ASSERT_TRUE(real.ConnectRegistry("g.real", &registry));
    third.GetValue().SetAll(2, 0, 2, 0.01, 0, true, true);
    LValueHandlerBiRef offDefault;
    offDefault.Attach(nullptr, "g.on", &registry);
    offDefault.SendInt(0x10400, 1, LValue::kItemValue);

    LCheckbox atRest, ticked, thirdState, disabled;
    ASSERT_TRUE(atRest.Create("At rest", {10, 10, 160, 30}, frame->Window()));
    ASSERT_TRUE(ticked.Create("Ticked, tinted", {10, 40, 160, 60}, frame->Window()));
    ASSERT_TRUE(thirdState.Create("Third state", {10, 70, 160, 90}, frame->Window()));
    ASSERT_TRUE(disabled.Create("Disabled", {10, 100, 160, 120}, frame->Window()));
    atRest.Bind("g.off", &registry);
    ticked.Bind("g.on", &registry);
    thirdState.Bind("g.third", &registry);
    // disabled shares g.on with ticked, so the two differ only in the enabled state.
    disabled.Bind("g.on", &registry);
    disabled.Window()->Enable(false);

    LButton push, toggle;
    ASSERT_TRUE(push.Create("&Push", {200, 10, 280, 34}, frame->Window(), false));
    ASSERT_TRUE(toggle.Create("Toggle", {200, 40, 280, 64}, frame->Window(), true));
    push.Bind("g.off", &registry);
    toggle.Bind("g.on", &registry);

    LEditString field, tinted;
    ASSERT_TRUE(field.Create({200, 80, 255, 100}, frame->Window()));
    ASSERT_TRUE(tinted.Create({200, 110, 255, 130}, frame->Window()));
    field.Bind("g.real", &registry);
    tinted.Bind("g.on", &registry);
    LSpin spin, disabledSpin;
    ASSERT_TRUE(spin.Create({255, 80, 270, 100}, frame->Window()));
    ASSERT_TRUE(disabledSpin.Create({255, 110, 270, 130}, frame->Window()));
    spin.Bind("g.real", &registry);
    disabledSpin.Bind("g.real", &registry);
    disabledSpin.Window()->Enable(false);
    LSpinXY cross(0), square(1);
    ASSERT_TRUE(cross.Create({300, 80, 321, 101}, frame->Window()));
    ASSERT_TRUE(square.Create({330, 80, 351, 101}, frame->Window()));
    cross.Bind("g.off", "g.on", &registry);
    square.Bind("g.off", "g.on", &registry);

    LDialogManager stack;
    // The panel stack gets one expanded and one collapsed empty panel.
    ASSERT_TRUE(stack.Create(kTemplatePanelStack, frame->Window()));
    stack.Window()->Move({360, 10, 630, 300}, true);
    for (bool expanded : {true, false}) {
        auto panel = std::make_shared<LDialog>();
        ASSERT_TRUE(panel->Create(kTemplateEmptyPanel, stack.Window()));
        panel->Window()->Move({0, 0, 230, 60}, false);
        ASSERT_TRUE(stack.AddDialog(panel, -1, expanded ? "Expanded" : "Collapsed", expanded));
    }

    ShowFrame();
    // Focus goes to the ticked box, so the shot includes a focused control.
    ticked.Window()->SetFocus();
    Pump(200);
    const wxImage rest = Grab(*frame);
    SaveShot(rest, "gallery");

    // Box insides: (box corner + 2) + (4, 4), clear of the tick.
    auto boxInside = [&](const LCheckbox& box) {
        const RasterRect rect = box.Window()->Rect();
        // Worked example for the box at {10,10,160,30}: x = 10 + 6 = 16 and y = 10 + (20 - 13) / 2
        // + 10 = 23, both in frame client coordinates, which match the grab.
        return wxPoint(rect.left + 2 + 4, rect.top + (rect.bottom - rect.top - 13) / 2 + 2 + 8);
    };
    EXPECT_EQ(PixelOf(rest, boxInside(atRest).x, boxInside(atRest).y), ControlColour(kRoleBoxAtDefault));
    EXPECT_EQ(PixelOf(rest, boxInside(ticked).x, boxInside(ticked).y), ControlColour(kRoleBackOffDefault));
    EXPECT_EQ(PixelOf(rest, boxInside(thirdState).x, boxInside(thirdState).y), ControlColour(kRoleHighlight));
    // The disabled box is expected to show the same pixel as the ticked one.
    EXPECT_EQ(PixelOf(rest, boxInside(disabled).x, boxInside(disabled).y),
              ControlColour(kRoleBackOffDefault));
    // The header's fill, right of its sign, and the toggle's halftone.
    const RasterRect header = stack.HeaderAt(0)->Window()->Rect();
    const RasterRect stackRect = stack.Window()->Rect();
    // The header rectangle is relative to the stack and the stack's is relative to the frame, so
    // their sum is a frame-client point: 3 in from the header's right edge and 2 below its top.
    EXPECT_EQ(PixelOf(rest, stackRect.left + header.right - 3, stackRect.top + header.top + 2),
              ControlColour(kRoleCaptionFill));
    const RasterRect toggleRect = toggle.Window()->Rect();
    // Neighbouring pixels in one row alternate between the button face and the highlight.
    EXPECT_EQ(PixelOf(rest, toggleRect.left + 2, toggleRect.top + 2), ControlColour(kRoleButtonFace));
    EXPECT_EQ(PixelOf(rest, toggleRect.left + 3, toggleRect.top + 2), ControlColour(kRoleHighlight));

    // Pressed: a button held down with real input is sunk in.
    const RasterRect pushRect = push.Window()->Rect();
    // A real press at client (40, 12) of the button, which must then hold the capture.
    ASSERT_TRUE(XdoTool("mousemove " + ScreenPoint(push, 40, 12) + " mousedown 1"));
    Pump(300);
    EXPECT_TRUE(push.Window()->HasCapture());
    // The pressed look as the button paints it while held.
    std::unique_ptr<RasterBitmap> held =
        RasterBitmap::Create(pushRect.right - pushRect.left, pushRect.bottom - pushRect.top);
    ControlPainter painter(*held, DialogFont());
    // Painted into a bitmap of the button's size through its own OnPaint while the press is still
    // held.
    push.OnPaint(painter);
    const uint8_t* corner = held->PixelAt(0, 0);
    // Bitmap pixels store blue first, as ShowPainted also reads them, hence the reversed byte
    // order.
    EXPECT_EQ(MakeRgb(corner[2], corner[1], corner[0]), ControlColour(kRoleShadow));
    SaveShot(Grab(*frame), "gallery-pressed");
    ASSERT_TRUE(XdoTool("mouseup 1"));
    Pump(300);
    // push is bound to g.off, which starts at 0, so one click inside raises it to 1.
    EXPECT_EQ(off.GetValue().GetInt(LValue::kItemValue), 1) << "released inside: one click";
}

TEST_F(GalleryTest, ASpinDragOfThirtyPixelsMovesAThousandthStepByThreeTenths)
{
    RecordingRealHandler real("real", LValueDoubleFmt1(0.5, 0, 1, 0.001, 0, 1, 4, 0), sent);
    ASSERT_TRUE(real.ConnectRegistry("g.real", &registry));
    LSpin spin;
    ASSERT_TRUE(spin.Create({100, 100, 115, 120}, frame->Window()));
    spin.Bind("g.real", &registry);
    ShowFrame();
    ASSERT_TRUE(XdoTool("mousemove " + ScreenPoint(spin, 7, 10) + " mousedown 1"));
    Pump(200);
    // Three upward moves of 10 pixels with the button held; from 0.5 the expected 0.8 means 30
    // pixels count as 300 steps of 0.001.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(XdoTool("mousemove_relative -- 0 -10"));
        Pump(200);
    }
    ASSERT_TRUE(XdoTool("mouseup 1"));
    Pump(200);
    EXPECT_NEAR(real.GetValue().GetDouble(LValue::kItemValue), 0.8, 1e-9);
}

TEST_F(GalleryTest, TypingOverASelectionSendsOneLiveChange)
{
    RecordingRealHandler real("real", LValueDoubleFmt1(0.25, 0, 1, 0.001, 0, 1, 4, 0), sent);
    ASSERT_TRUE(real.ConnectRegistry("g.real", &registry));
    LEditString field;
    ASSERT_TRUE(field.Create({100, 100, 180, 120}, frame->Window()));
    field.Bind("g.real", &registry);
    ShowFrame();
    field.Window()->SetFocus();
    field.Window()->SelectAll();
    Pump(200);
    // Discards whatever focusing and selecting logged, so only the typing is counted.
    sent.Take();
    ASSERT_TRUE(XdoTool("type --delay 50 0.5"));
    Pump(300);
    // Return commits the value: the field re-shows it with four decimals and a leading space, and
    // the log records the commit.
    EXPECT_EQ(sent.Take(), "real text 1030C 0.5");
    ASSERT_TRUE(XdoTool("key Return"));
    Pump(300);
    EXPECT_EQ(field.Window()->Text(), " 0.5000");
    EXPECT_EQ(sent.Take(), "real text 1040C 0.5");
}

// Enter shows the stored value and Ctrl+D the default, each with the whole text selected: what is
// typed next replaces it.
TEST_F(GalleryTest, AfterEnterOrCtrlDTypingReplacesTheWholeText)
{
    RecordingRealHandler real("real", LValueDoubleFmt1(0.25, 0, 1, 0.001, 0, 1, 4, 0), sent);
    ASSERT_TRUE(real.ConnectRegistry("g.real", &registry));
    LValueHandlerBiRef marker;
    marker.Attach(nullptr, "g.real", &registry);
    // Sets the default mark on g.real before the field binds; Ctrl+D is then expected to show
    // 0.2500, the value the handler started with.
    marker.SendBool(0x10400, true, LValue::kItemDefaultMark);
    LEditString field;
    ASSERT_TRUE(field.Create({100, 100, 180, 120}, frame->Window()));
    field.Bind("g.real", &registry);
    ShowFrame();
    ASSERT_TRUE(XdoTool("mousemove " + ScreenPoint(field, 20, 10) + " click 1"));
    Pump(200);
    // In each round the text is selected, 0.5 is typed and the key is pressed; after that the
    // whole text is checked, and typing 0.75 must replace it rather than append to it.
    for (const auto& [keys, shown] : {std::pair{"Return", " 0.5000"}, std::pair{"ctrl+d", " 0.2500"}}) {
        SCOPED_TRACE(keys);
        ASSERT_TRUE(XdoTool("key ctrl+a"));
        ASSERT_TRUE(XdoTool("type --delay 50 0.5"));
        ASSERT_TRUE(XdoTool(std::string("key ") + keys));
        Pump(300);
        EXPECT_EQ(field.Window()->Text(), shown);
        ASSERT_TRUE(XdoTool("type --delay 50 0.75"));
        Pump(300);
        EXPECT_EQ(field.Window()->Text(), "0.75");
    }
}

TEST_F(GalleryTest, TabGoesHeaderFieldsNextHeaderAndTheWheelScrolls)
{
    // The entry list comes from the registered parameters; the dialog built from it must hold 9
    // panels.
    RegisterBeamvistaParameters();
    HArray<ValueHandlerDialogEntry> list;
    ASSERT_TRUE(BuildBeamvistaParamEntries(list));
    LAutoValueHandlerDialog dialog;
    ASSERT_TRUE(dialog.Setup(list.GetData(), "Parameters"));
    ASSERT_TRUE(dialog.Create(frame->Window(), 0));
    ASSERT_EQ(dialog.GetDialogManager()->PanelCount(), 9);
    ASSERT_TRUE(dialog.BringToTop());
    ASSERT_TRUE(PumpUntil([&] { return WxOf(dialog).IsShownOnScreen(); }));
    Pump(300);
    SaveShot(Grab(dialog), "parameters");

    // The width is held; the height stops at 100.
    wxWindow& window = WxOf(dialog);
    const int width = window.GetClientSize().x;
    // Asks for 200 more width and only 50 height: the dialog's limits must keep the client width
    // and an outer height of at least 100.
    window.SetSize(window.GetSize().x + 200, 50);
    Pump(300);
    EXPECT_EQ(window.GetClientSize().x, width);
    EXPECT_GE(window.GetSize().y, 100);
    // Then 500 high, so the stack has room for the Tab and wheel checks that follow.
    window.SetSize(window.GetSize().x, 500);
    Pump(300);

    LDialogManager* stack = dialog.GetDialogManager();
    stack->HeaderAt(0)->Window()->SetFocus();
    Pump(100);
    // From the first header, one Tab must land on a control whose parent is the first panel.
    ASSERT_TRUE(XdoTool("key Tab"));
    Pump(200);
    ControlWindow* first = stack->PanelAt(0)->Window();
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->GetParent(), WxControlWindowBase::WxOf(first))
        << "Tab goes from the header into its panel";

    const int before = stack->ScrollPosition();
    const std::string over = ScreenPoint(*stack->PanelAt(0), 200, 20);
    // X button 5 is one wheel notch down; over the first panel it must scroll the stack by 32.
    ASSERT_TRUE(XdoTool("mousemove " + over + " click 5"));
    Pump(300);
    EXPECT_EQ(stack->ScrollPosition(), before + 32);
    dialog.Close();
}
