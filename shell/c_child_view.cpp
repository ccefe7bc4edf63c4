/*
 * Connects the main frame's menu and input to the preview the view owns. Create starts the engine,
 * makes the preview through the maker into an XABlock and makes its window a child of the view.
 * Every later call reaches the preview through Preview or ChildPreview, so each call also works
 * when there is none. OnCmdMsg tries the inert ids first, then Exit, then the table of view
 * commands. In that table a rule decides both the greyed state on Update and whether Execute runs
 * at all.
 */
#include "shell/c_child_view.h"

#include "platform/core/virtual_keys.h"
#include "platform/ui/native_window.h"
#include "preview/l_beamvista.h"
#include "shell/command_ids.h"
#include "shell/engine_bootstrap.h"

#include <array>

namespace {

using namespace command_id;

// When a command may run. OnCmdMsg checks the rule when the menu is updated and again just before
// the command executes.
enum class Rule {
    Always,
    NotBusy,      // no file dialog or file operation of the preview runs
    WithShows,    // the show list holds an entry
    WithTwoShows, // the show list holds two entries
    WithPicture,  // background picture 1 holds a picture
};

// One row of the command table: the id, its rule, what Execute does and, when present, what the
// check mark shows.
struct ViewCommand
{
    int32_t id;
    Rule rule;
    void (*execute)(LBeamvista& preview);
    // The check mark; null for none.
    bool (*checked)(const LBeamvista& preview) = nullptr;
};

// Bits for Navigate: a direction may be combined with fast or frame, so forward | fast is 4 | 32 =
// 36.
constexpr int32_t kNavigateBeginning = 1;
constexpr int32_t kNavigateEnd = 2;
constexpr int32_t kNavigateForward = 4;
constexpr int32_t kNavigateBackward = 8;
constexpr int32_t kNavigateFast = 32;
constexpr int32_t kNavigateFrame = 64;

// OnCmdMsg searches these in order and acts on the first row whose id matches. Each command name
// appears once here.
const std::array kViewCommands{
    ViewCommand{kOpen, Rule::NotBusy, [](LBeamvista& p) { p.OpenFileDialog(0); }},
    ViewCommand{kClose, Rule::WithShows, [](LBeamvista& p) { p.CloseCurrentEntry(); }},
    ViewCommand{kCloseAll, Rule::WithShows, [](LBeamvista& p) { p.CloseAll(false); }},
    ViewCommand{kCut, Rule::WithPicture, [](LBeamvista& p) { p.CutImage(); }},
    ViewCommand{kCopy, Rule::Always, [](LBeamvista& p) { p.CopyImage(); }},
    ViewCommand{kPaste, Rule::Always, [](LBeamvista& p) { p.PasteImage(); }},
    ViewCommand{kProperties, Rule::Always, [](LBeamvista& p) { p.ShowParameterDialog(); }},
    ViewCommand{kResetFile, Rule::Always,
                [](LBeamvista& p) { p.ResetParameters(true, kBeamvistaFileGroups); }},
    ViewCommand{kResetGeneric, Rule::Always,
                [](LBeamvista& p) { p.ResetParameters(false, kBeamvistaFileGroups); }},
    ViewCommand{kSize320x240, Rule::Always, [](LBeamvista& p) { p.SetClientSize(320, 240); }},
    ViewCommand{kSize640x480, Rule::Always, [](LBeamvista& p) { p.SetClientSize(640, 480); }},
    ViewCommand{kSize800x600, Rule::Always, [](LBeamvista& p) { p.SetClientSize(800, 600); }},
    ViewCommand{kSize1024x768, Rule::Always, [](LBeamvista& p) { p.SetClientSize(1024, 768); }},
    ViewCommand{kInfos, Rule::Always, [](LBeamvista& p) { p.SetShowInfo(!p.ShowInfo()); },
                [](const LBeamvista& p) { return p.ShowInfo(); }},
    ViewCommand{kDisplayTimecode, Rule::Always, [](LBeamvista& p) { p.SetShowTimecode(!p.ShowTimecode()); },
                [](const LBeamvista& p) { return p.ShowTimecode(); }},
    ViewCommand{kDisplayLaserFps, Rule::Always, [](LBeamvista& p) { p.SetShowLaserFps(!p.ShowLaserFps()); },
                [](const LBeamvista& p) { return p.ShowLaserFps(); }},
    ViewCommand{kDisplayPcFps, Rule::Always, [](LBeamvista& p) { p.SetShowPcFps(!p.ShowPcFps()); },
                [](const LBeamvista& p) { return p.ShowPcFps(); }},
    ViewCommand{kPlayPause, Rule::WithShows, [](LBeamvista& p) { p.TogglePlayPause(); },
                [](const LBeamvista& p) { return !p.IsPaused(); }},
    ViewCommand{kMute, Rule::WithShows, [](LBeamvista& p) { p.SetMute(!p.IsMuted()); },
                [](const LBeamvista& p) { return p.IsMuted(); }},
    ViewCommand{kNextFile, Rule::WithTwoShows, [](LBeamvista& p) { p.StepFile(true); }},
    ViewCommand{kPreviousFile, Rule::WithTwoShows, [](LBeamvista& p) { p.StepFile(false); }},
    ViewCommand{kBeginning, Rule::WithShows, [](LBeamvista& p) { p.Navigate(kNavigateBeginning); }},
    ViewCommand{kEnd, Rule::WithShows, [](LBeamvista& p) { p.Navigate(kNavigateEnd); }},
    ViewCommand{kForward, Rule::WithShows, [](LBeamvista& p) { p.Navigate(kNavigateForward); }},
    ViewCommand{kBackward, Rule::WithShows, [](LBeamvista& p) { p.Navigate(kNavigateBackward); }},
    ViewCommand{kFastForward, Rule::WithShows,
                [](LBeamvista& p) { p.Navigate(kNavigateForward | kNavigateFast); }},
    ViewCommand{kFastBackward, Rule::WithShows,
                [](LBeamvista& p) { p.Navigate(kNavigateBackward | kNavigateFast); }},
    ViewCommand{kNextFrame, Rule::WithShows,
                [](LBeamvista& p) { p.Navigate(kNavigateForward | kNavigateFrame); }},
    ViewCommand{kPreviousFrame, Rule::WithShows,
                [](LBeamvista& p) { p.Navigate(kNavigateBackward | kNavigateFrame); }},
};

// Commands of the menu that do nothing in this program; they are removed from the menu, and
// answer here so that nothing else takes them.
constexpr std::array kInertCommands{kSelectDsps, kRecordZyl, kConvertZyl, kWriteAvi};

// Decides a rule for a preview that exists; the final return false is reached only by a value
// outside the enum.
bool RuleHolds(Rule rule, const LBeamvista& preview)
{
    switch (rule) {
    case Rule::Always:
        return true;
    case Rule::NotBusy:
        return !preview.OpenDialogActive();
    case Rule::WithShows:
        return preview.ShowCount() >= 1;
    case Rule::WithTwoShows:
        return preview.ShowCount() >= 2;
    case Rule::WithPicture:
        // Index 0 is the picture the enum's comment calls background picture 1.
        return preview.HasBackgroundPicture(0);
    }
    return false;
}

} // namespace

// The maker is kept and called only by Create, so a test can pass one that builds a TestPreview.
CChildView::CChildView(std::string applicationName, PreviewMaker makePreview)
    : applicationName_(std::move(applicationName)), makePreview_(makePreview)
{
}

LBeamvista* CChildView::MakePreview(XABlock& block)
{
    // Made in the view's own block, with false as its constructor argument; the block's reference
    // is dropped by OnDestroy.
    return block.NewObject<LBeamvista>(false);
}

CChildView::~CChildView()
{
    // Releases the preview even when OnDestroy was never called for this view.
    OnDestroy();
}

bool CChildView::Create(UiWindowId self, const std::vector<std::string>& startupPaths)
{
    BootstrapPreviewEngine(applicationName_.c_str());
    // A null preview leaves the view empty, yet Create still returns true, so the program goes on.
    LBeamvista* preview = makePreview_(preview_);
    if (preview == nullptr)
        return true;
    preview->SetName(applicationName_.c_str());
    // When the window or GL context is refused, the reason is kept for PreviewFailure and the
    // block is released, so Preview returns null from then on.
    if (!preview->CreateAsChild(self)) {
        previewFailure_ = preview->WindowFailure();
        preview_.Release();
        return true;
    }
    // Each start-up path is opened in turn with false as its second argument; the results are not
    // checked.
    for (const std::string& path : startupPaths)
        preview->OpenPath(path.c_str(), false);
    return true;
}

void CChildView::OnDestroy()
{
    preview_.Release();
}

LBeamvista* CChildView::Preview() const
{
    return preview_.As<LBeamvista>();
}

// Also null while the preview is in its own full-screen window, whose kind is not Child; size, key
// and wheel events then do not reach it through the view.
LBeamvista* CChildView::ChildPreview() const
{
    LBeamvista* preview = Preview();
    if (preview == nullptr || !preview->HasWindow() || preview->Window()->Kind() != NativeWindowKind::Child)
        return nullptr;
    return preview;
}

void CChildView::OnSize(int32_t width, int32_t height)
{
    // The child is placed at the view's origin with the new size, so OnSize(800, 600) gives the
    // rect {0, 0, 800, 600}.
    if (LBeamvista* preview = ChildPreview())
        preview->Window()->SetRectInParent({0, 0, width, height});
}

bool CChildView::OnKeyDown(const UiKeyEvent& key)
{
    LBeamvista* preview = ChildPreview();
    return preview != nullptr && preview->HandleKey(key);
}

bool CChildView::LeavesSystemCharToDefault(const UiKeyEvent& key)
{
    // Alt alone or with Shift counts as a system key; Alt with Ctrl does not.
    const bool systemKey = (key.modifiers & kUiAlt) != 0 && (key.modifiers & kUiCtrl) == 0;
    // Alt+Enter is excluded, so its character is not passed on to the default handling.
    return systemKey && key.virtualKey != vk::kReturn;
}

bool CChildView::OnMouseWheel(int32_t rotation, uint32_t modifiers, UiPoint screenPoint)
{
    LBeamvista* preview = ChildPreview();
    // The preview takes the arguments in another order, modifiers before rotation.
    return preview != nullptr && preview->HandleMouseWheel(modifiers, rotation, screenPoint);
}

bool CChildView::IsFullScreen() const
{
    const LBeamvista* preview = Preview();
    return preview != nullptr && preview->IsFullScreen();
}

bool CChildView::SetFullScreen(bool on)
{
    LBeamvista* preview = Preview();
    // Without a preview the request fails and the call returns false.
    return preview != nullptr && preview->SetFullScreen(on);
}

bool CChildView::OnCmdMsg(int32_t id, UiCommandCode code, UiCommandUpdate* update)
{
    // Inert ids are claimed for both Update and Execute without writing to update.
    for (int32_t inert : kInertCommands) {
        if (id == inert)
            return true;
    }
    // Only Update of kExit is handled here; its Execute matches no table row, so OnCmdMsg returns
    // false for it.
    if (id == kExit && code == UiCommandCode::Update) {
        // Exit itself belongs to the application; the view only greys it while a file dialog runs.
        const LBeamvista* preview = Preview();
        update->enabled = preview == nullptr || !preview->OpenDialogActive();
        return true;
    }
    for (const ViewCommand& command : kViewCommands) {
        if (command.id != id)
            continue;
        LBeamvista* preview = Preview();
        if (code == UiCommandCode::Update) {
            // Without a preview every table command is greyed and unchecked.
            update->enabled = preview != nullptr && RuleHolds(command.rule, *preview);
            update->checked = preview != nullptr && command.checked != nullptr && command.checked(*preview);
        } else if (preview != nullptr && RuleHolds(command.rule, *preview)) {
            command.execute(*preview);
        }
        // A matched id returns true even when nothing ran.
        return true;
    }
    return false;
}
