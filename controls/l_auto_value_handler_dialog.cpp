/*
 * Builds a parameter dialog from a flat list of entries. Setup copies the list. Create checks the
 * string resources and the frame template, then makes the hidden frame, the template's separator,
 * an optional toolbar and the panel stack. BuildPanels then turns each heading into a panel and
 * each parameter into a row of controls bound to its key. Close releases every owned control and
 * window, so the object can be created again from the same entries.
 */
#include "controls/l_auto_value_handler_dialog.h"

#include "controls/control_resources.h"
#include "controls/dialog_template.h"
#include "platform/core/resources.h"

#include <cstring>

namespace {

// Row geometry inside a panel, in pixels: a check box spans 15 to 165 and a label 33 to 158. A
// value field starts at 168 and is 70 wide with its spin, or 125 wide for text.
constexpr int32_t kCheckboxX = 15;
constexpr int32_t kCheckboxWidth = 150;
constexpr int32_t kLabelX = 33;
constexpr int32_t kLabelWidth = 125;
constexpr int32_t kFieldX = 168;
constexpr int32_t kSpinFieldWidth = 70;
constexpr int32_t kTextFieldWidth = 125;
constexpr int32_t kRowControlHeight = 20;

int32_t Height(const RasterRect& rect)
{
    return rect.bottom - rect.top;
}

} // namespace

std::string EntryLabel(const XAString& key)
{
    // Cuts at the first dot only: "a.b.c" gives "b.c".
    const std::string_view text = key.View();
    const size_t dot = text.find('.');
    return std::string(dot == std::string_view::npos ? text : text.substr(dot + 1));
}

LAutoValueHandlerDialog::~LAutoValueHandlerDialog()
{
    Close();
}

bool LAutoValueHandlerDialog::Setup(const ValueHandlerDialogEntry* entries, const XAString& title)
{
    if (Window())
        return false;
    title_ = title;
    entries_.clear();
    // The copy ends at the first kEntryEnd entry, or at once for a null list; the terminator
    // itself is not kept.
    for (const ValueHandlerDialogEntry* entry = entries; entry && entry->kind != kEntryEnd; ++entry)
        entries_.push_back(*entry);
    entries_.shrink_to_fit();
    return true;
}

bool LAutoValueHandlerDialog::Create(ControlWindow* parent, int32_t toolbarId)
{
    return CreateFrame(parent, UiWindowId(), toolbarId);
}

bool LAutoValueHandlerDialog::Create(UiWindowId owner, int32_t toolbarId)
{
    return CreateFrame(nullptr, owner, toolbarId);
}

bool LAutoValueHandlerDialog::CreateFrame(ControlWindow* parent, UiWindowId owner, int32_t toolbarId)
{
    if (Window())
        return false;
    const char* check = FindStringResource(kStringResourceCheck);
    const DialogTemplate* frame = FindDialogTemplate(kTemplateFrameDialog);
    // Nothing has been created yet, so a missing frame template, or a check string that is absent
    // or differs from kResourceCheckText, fails without any cleanup.
    if (!check || std::strcmp(check, kResourceCheckText) != 0 || !frame)
        return false;
    ControlWindowSpec spec;
    spec.kind = ControlWindowKind::kDialog;
    // The frame's size comes from the template in dialog units; the window stays hidden until
    // BringToTop shows it.
    spec.rect = DialogUnitsToPixels({0, 0, frame->widthUnits, frame->heightUnits});
    spec.text = title_.CStr();
    spec.visible = false;
    spec.owner = owner;
    if (!CreateWindow(parent, spec))
        return false;
    Window()->SetText(title_.CStr());

    if (const DialogItem* line = FindDialogItem(*frame, kFrameSeparatorId))
        separator_.Attach(CreateControlWindow(Window(), DialogItemWindowSpec(*line), &separator_));

    // Any failure from here on calls Close, which destroys the frame and the child windows made so
    // far, so a failed Create leaves no window.
    if (toolbarId != 0) {
        ControlWindowSpec bar;
        bar.kind = ControlWindowKind::kToolbar;
        bar.resourceId = toolbarId;
        toolbar_ = std::make_shared<LWindowObject>();
        toolbar_->Attach(CreateControlWindow(Window(), bar, toolbar_.get()));
        if (!toolbar_->Window()) {
            Close();
            return false;
        }
    }
    if (!CreatePanelStack()) {
        Close();
        return false;
    }
    // The limits need the stack's preferred width, so they come after the panels exist; the stack
    // hears NotifyOpened only after the layout.
    Window()->SetSizeLimits(stack_->GetPreferredWidth(), kMinimumHeight);
    Layout();
    stack_->NotifyOpened();
    return true;
}

void LAutoValueHandlerDialog::Close()
{
    if (stack_)
        stack_->NotifyClosed();
    toolbar_.reset();
    stack_.reset();
    checkboxes_.clear();
    edits_.clear();
    spins_.clear();
    labels_.clear();
    separator_.DestroyWindow();
    DestroyWindow();
}

bool LAutoValueHandlerDialog::BringToTop()
{
    if (!Window())
        return false;
    Window()->Raise();
    Window()->Show(true);
    if (stack_)
        stack_->RestoreFocus();
    return true;
}

void LAutoValueHandlerDialog::SetListener(LDialogManagerListener* listener)
{
    // Before Create or after Close there is no stack, and the listener is dropped; it is not
    // stored, so it must be set after each Create.
    if (stack_)
        stack_->SetListener(listener);
}

bool LAutoValueHandlerDialog::CreatePanelStack()
{
    stack_ = std::make_shared<LDialogManager>();
    if (!stack_->Create(kTemplatePanelStack, Window()))
        return false;
    return BuildPanels();
}

bool LAutoValueHandlerDialog::BuildPanels()
{
    if (!stack_ || !stack_->Window())
        return false;
    PanelUnderConstruction current;
    std::shared_ptr<LDialog> firstPanel;
    for (const ValueHandlerDialogEntry& entry : entries_) {
        const std::string label = EntryLabel(entry.text);
        ControlWindow* panel = current.panel ? current.panel->Window() : nullptr;
        bool made = true;
        switch (entry.kind) {
        case kEntryPage:
        case kEntryGroup:
            // A heading closes the panel in progress and opens a new one: a page starts expanded,
            // a group collapsed, both with the first row at 8. Two headings in a row make an empty
            // panel 8 + 4 = 12 high.
            if (current.panel && !FinishPanel(current))
                return false;
            current = {std::make_shared<LDialog>(), entry.text, entry.kind == kEntryPage, kFirstRowY};
            if (!current.panel->Create(kTemplateEmptyPanel, stack_->Window()))
                return false;
            if (!firstPanel)
                firstPanel = current.panel;
            continue;
        // Rows before the first heading find no panel: they make no control and do not move y.
        case kEntrySwitch:
            if (panel)
                made = AddCheckbox(panel, entry.text, label, current.y);
            break;
        case kEntryInt:
        case kEntryReal:
            if (panel)
                made = AddLabel(panel, label,
                                {kLabelX, current.y, kLabelX + kLabelWidth, current.y + kRowControlHeight}) &&
                       AddEditWithSpin(
                           panel, entry.text,
                           {kFieldX, current.y, kFieldX + kSpinFieldWidth, current.y + kRowControlHeight});
            break;
        case kEntryText:
            if (panel)
                made =
                    AddLabel(panel, label,
                             {kLabelX, current.y, kLabelX + kLabelWidth, current.y + kRowControlHeight}) &&
                    AddEdit(panel, entry.text,
                            {kFieldX, current.y, kFieldX + kTextFieldWidth, current.y + kRowControlHeight});
            break;
        // Unknown kinds are skipped without a row.
        default:
            continue;
        }
        // A failed control aborts the whole build; the caller's Close then removes what was made.
        if (!made)
            return false;
        if (panel)
            current.y += kRowHeight;
    }
    if (current.panel && !FinishPanel(current))
        return false;
    if (firstPanel && firstPanel->Window())
        firstPanel->Window()->SetFocus();
    return true;
}

bool LAutoValueHandlerDialog::FinishPanel(PanelUnderConstruction& current)
{
    ControlWindow* window = current.panel->Window();
    if (!window)
        return false;
    const RasterRect rect = window->Rect();
    // The panel is 310 wide and as high as its rows plus a 4 pixel margin: three rows give 8 + 3 ×
    // 25 + 4 = 87.
    window->Move({rect.left, rect.top, rect.left + kPanelWidth, rect.top + current.y + kPanelBottomMargin},
                 false);
    const bool added = stack_->AddDialog(current.panel, -1, current.title.CStr(), current.expanded);
    current.panel.reset();
    return added;
}

bool LAutoValueHandlerDialog::AddCheckbox(ControlWindow* panel, const XAString& key, const std::string& label,
                                          int32_t y)
{
    auto box = std::make_shared<LCheckbox>();
    if (!box->Create(label, {kCheckboxX, y, kCheckboxX + kCheckboxWidth, y + kRowControlHeight}, panel))
        return false;
    box->Bind(key, nullptr);
    checkboxes_.push_back(box);
    return true;
}

bool LAutoValueHandlerDialog::AddLabel(ControlWindow* panel, const std::string& text, const RasterRect& rect)
{
    auto label = std::make_shared<LStaticText>();
    if (!label->Create(text, rect, panel))
        return false;
    labels_.push_back(label);
    return true;
}

bool LAutoValueHandlerDialog::AddEdit(ControlWindow* panel, const XAString& key, const RasterRect& rect)
{
    auto edit = std::make_shared<LEditString>();
    if (!edit->Create(rect, panel))
        return false;
    edit->Bind(key, nullptr);
    edits_.push_back(edit);
    return true;
}

bool LAutoValueHandlerDialog::AddEditWithSpin(ControlWindow* panel, const XAString& key,
                                              const RasterRect& cell)
{
    // The spin takes three quarters of the cell height at the cell's right. For a 70 by 20 cell at
    // 168, the edit spans 168 to 223 and the spin 223 to 238.
    const int32_t fieldRight = cell.right - (3 * Height(cell)) / 4;
    if (!AddEdit(panel, key, {cell.left, cell.top, fieldRight, cell.bottom}))
        return false;
    auto spin = std::make_shared<LSpin>();
    if (!spin->Create({fieldRight, cell.top, cell.right, cell.bottom}, panel))
        return false;
    spin->Bind(key, nullptr);
    spins_.push_back(spin);
    return true;
}

void LAutoValueHandlerDialog::Layout()
{
    if (!Window() || !stack_ || !stack_->Window())
        return;
    // With a toolbar, the bar spans the client width at its own height, the separator follows
    // below it, and the stack starts 3 pixels lower. Without one, the stack fills the client from
    // the top and the separator stays where the template put it.
    const RasterRect client = Window()->ClientRect();
    int32_t stackTop = 0;
    if (ControlWindow* bar = Toolbar()) {
        const int32_t barHeight = Height(bar->Rect());
        bar->Move({0, 0, client.right, barHeight}, true);
        int32_t lineHeight = 0;
        if (ControlWindow* line = Separator()) {
            lineHeight = Height(line->Rect());
            line->Move({0, barHeight, client.right, barHeight + lineHeight}, true);
        }
        stackTop = barHeight + lineHeight + kStackTopGap;
    }
    stack_->Window()->Move({0, stackTop, client.right, client.bottom}, true);
}

void LAutoValueHandlerDialog::OnSize()
{
    Layout();
}

void LAutoValueHandlerDialog::OnCommand(int32_t id)
{
    if (id == kIdOk)
        OnOK();
}

void LAutoValueHandlerDialog::OnCloseRequest()
{
    if (!Window())
        return;
    // Restored before hiding so that a minimised dialog comes back at normal size when shown
    // again; the window is hidden, not destroyed.
    Window()->Restore();
    Window()->Show(false);
}

void LAutoValueHandlerDialog::OnActivate(bool starting)
{
    // The stack auto-scrolls only when starting is false.
    if (stack_)
        stack_->SetAutoScroll(!starting);
}

bool LAutoValueHandlerDialog::OnKeyDown(int32_t key, bool ctrl)
{
    // Enter goes through the same command path as kIdOk, and Escape acts like a close request.
    // Both count as handled; any other key is left unhandled.
    if (key == kKeyReturn) {
        OnCommand(kIdOk);
        return true;
    }
    if (key != kKeyEscape)
        return false;
    OnCloseRequest();
    return true;
}

void LAutoValueHandlerDialog::OnWindowDestroyed()
{
    // Base handling runs first, then Close, so a window destroyed by its parent leaves no stale
    // controls or stack and Create may be called again.
    LWindowObject::OnWindowDestroyed();
    Close();
}
