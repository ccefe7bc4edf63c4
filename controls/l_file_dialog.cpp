/*
 * LFileDialog turns its constructor arguments and setters into one UiFileDialogRequest, runs the
 * current UI environment's chooser and keeps the chosen paths for GetSelectedFiles and
 * GetPathName. An open dialog takes whatever the chooser returns. For a save, the first path gets
 * the default extension; when the overwrite flag is set and that file exists, the message box
 * service asks whether to replace it, and a No reopens the chooser at that name. PromptFileName
 * wraps one dialog to ask for a single path, and PromptParameterFile fixes its filter and
 * extension.
 */
#include "controls/l_file_dialog.h"

#include "controls/file_filter.h"
#include "foundation/files/fs_name.h"
#include "platform/core/message_box.h"
#include "platform/ui/ui_environment.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kSaveTitle = "Save As";
constexpr const char* kReplaceQuestion = " already exists.\nDo you want to replace it?";
constexpr const char* kParameterFilter = "Zyl Parameter Files |*.zyp|All Files (*.*)|*.*||";
constexpr const char* kParameterExtension = "zyp";
// The open flags carry kOfnFileMustExist, so DoModal sets mustExist; the save flags carry
// kOfnOverwritePrompt, so MayWrite asks before replacing.
constexpr uint32_t kOpenFlags = kOfnHideReadOnly | kOfnNoChangeDir | kOfnPathMustExist | kOfnFileMustExist |
                                kOfnExplorer | kOfnEnableSizing;
constexpr uint32_t kSaveFlags = kOfnOverwritePrompt | kOfnHideReadOnly | kOfnNoChangeDir | kOfnPathMustExist |
                                kOfnExplorer | kOfnEnableSizing;

// The folder part of a path without its trailing separators; empty when it has none.
XAString FolderOf(const XAString& path)
{
    // As the tests show, "/home/user/settings/fog.zyp" gives "/home/user/settings", "/fog.zyp"
    // keeps the root "/", and a bare "fog.zyp" gives "".
    return XAFsName(XAFsName(path).DirectoryPart()).StripTrailingSlashes();
}

bool Exists(const XAString& path)
{
    // The error_code overload reports an unreadable path as not existing instead of throwing, so
    // MayWrite then allows the write without asking.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path.CStr()), error);
}

} // namespace

// Null pointers become empty strings, so later CStr and IsEmpty calls need no null checks.
LFileDialog::LFileDialog(bool openDialog, const char* defaultExtension, const char* fileName, uint32_t flags,
                         const char* filter, UiWindowId parent)
    : openDialog_(openDialog), defaultExtension_(defaultExtension != nullptr ? defaultExtension : ""),
      fileName_(fileName != nullptr ? fileName : ""), flags_(flags), filter_(filter != nullptr ? filter : ""),
      parent_(parent)
{
}

int32_t LFileDialog::DoModal()
{
    UiFileDialogRequest request;
    request.save = !openDialog_;
    // Multiple selection and mustExist are only passed for open dialogs; a save dialog given
    // kOfnFileMustExist still sends mustExist false.
    request.multiple = openDialog_ && (flags_ & kOfnAllowMultiSelect) != 0;
    request.mustExist = openDialog_ && (flags_ & kOfnFileMustExist) != 0;
    request.title = title_.CStr();
    request.filter = ChooserFilterText(filter_.CStr());
    // A folder from SetInitialFolder takes precedence over the folder part of the initial name.
    request.folder = (folder_.IsEmpty() ? FolderOf(fileName_) : folder_).CStr();
    request.fileName = XAFsName(fileName_).FileNamePart().CStr();
    request.owner = parent_;
    // The list is cleared before the chooser runs, so after a cancel GetPathName returns empty.
    chosen_.clear();
    for (;;) {
        UiFileDialogResult result;
        if (!CurrentUiEnvironment().RunFileDialog(request, result))
            return kIdCancel;
        std::vector<XAString> chosen;
        for (const std::string& path : result.paths)
            chosen.emplace_back(path.c_str());
        // Open results and empty results are taken as they are, with no extension added and no
        // replace question.
        if (openDialog_ || chosen.empty()) {
            chosen_ = std::move(chosen);
            return kIdOk;
        }
        // Only the first path counts for a save; in the tests "fog" becomes "fog.zyp" and
        // "new.txt" stays as it is.
        const XAString path = WithDefaultExtension(chosen.front(), defaultExtension_.CStr());
        if (MayWrite(path)) {
            chosen_.assign(1, path);
            return kIdOk;
        }
        // Not replaced: the chooser comes back with the name the user gave.
        request.folder = FolderOf(path).CStr();
        request.fileName = XAFsName(path).FileNamePart().CStr();
        // The filter index is kept so the reopened chooser shows the filter the user had picked.
        request.filterIndex = result.filterIndex;
    }
}

bool LFileDialog::MayWrite(const XAString& path) const
{
    // Without the prompt flag, or when the file does not exist, the write is allowed without a
    // question.
    if ((flags_ & kOfnOverwritePrompt) == 0 || !Exists(path))
        return true;
    const XAString question = path + kReplaceQuestion;
    // With no title set, the question box uses "Save As" as its caption.
    const char* caption = title_.IsEmpty() ? kSaveTitle : title_.CStr();
    return CurrentMessageBoxService().Show(question.CStr(), caption, MessageBoxIcon::Warning,
                                           MessageBoxButtons::YesNo) == MessageBoxAnswer::Yes;
}

bool LFileDialog::GetSelectedFiles(std::vector<XAString>& files) const
{
    // This always returns true and replaces the caller's list instead of appending to it.
    files = chosen_;
    return true;
}

XAString LFileDialog::GetPathName() const
{
    return chosen_.empty() ? XAString() : chosen_.front();
}

bool PromptFileName(XAString& path, bool save, UiWindowId parent, const char* title, const char* filter,
                    const char* defaultExtension)
{
    LFileDialog dialog(!save, defaultExtension, path.CStr(), save ? kSaveFlags : kOpenFlags, filter, parent);
    if (title != nullptr)
        dialog.SetTitle(title);
    // A cancel, or a chooser that could not run, leaves path unchanged.
    if (dialog.DoModal() != LFileDialog::kIdOk)
        return false;
    const XAString chosen = dialog.GetPathName();
    // An OK with no paths chosen also counts as failure and leaves path unchanged.
    if (chosen.IsEmpty())
        return false;
    path = chosen;
    return true;
}

bool PromptParameterFile(XAString& path, bool save, UiWindowId parent, const char* title)
{
    return PromptFileName(path, save, parent, title, kParameterFilter, kParameterExtension);
}
