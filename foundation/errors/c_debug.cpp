/*
 * Reports failed checks through one process-wide LDebugReporter, with each call site keeping an
 * int16_t flag that silences it once non-zero. Report replaces null texts, then, by its mode
 * flags, prints to the debugger stream, prints to the output stream (asking at the console unless
 * in file mode), or asks in a message box. The answers can switch modes, disable the site or end
 * the process. A recursive mutex serialises reports.
 */
#include "foundation/errors/c_debug.h"

#include "foundation/strings/text_formatter.h"
#include "platform/core/message_box.h"

#include <cstring>
#include <unistd.h>

namespace {

// Any non-zero flag silences a site; Report returns before any output.
constexpr int16_t kSiteDisabled = 1;
constexpr int kEscape = 27;
constexpr const char* kDotBackslash = ".\\";
constexpr const char* kFailLine = "  --------------------------- FAIL ---------------------------\n";

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

const char* WithoutDotBackslash(const char* file)
{
    // Compares exactly two characters, so a leading dot-backslash is dropped and other paths pass
    // through.
    return std::strncmp(file, kDotBackslash, 2) == 0 ? file + 2 : file;
}

// _exit skips atexit handlers and stdio flushing, hence the explicit fflush of the output stream
// first.
[[noreturn]] void EndAtOnce(std::FILE* output)
{
    std::fflush(output);
    _exit(LDebugReporter::kExitCode);
}

} // namespace

// Each caller passes its own flag by reference; the result is always false.
bool cDEBUG(int16_t& siteFlag, const char* file, int32_t line, const char* cause, const char* detail1,
            const char* detail2)
{
    return ProcessDebugReporter().Report(siteFlag, file, line, cause, detail1, detail2);
}

bool cDEBUGFailT(const char* file, int32_t line, const char* detail)
{
    // One flag for every cDEBUGFailT call, so disabling it silences all of them.
    static int16_t siteFlag = 0;
    return cDEBUG(siteFlag, file, line, "FailT", detail, "");
}

LDebugReporter& ProcessDebugReporter()
{
    // Allocated and never deleted, so it stays usable while other statics are destroyed.
    static LDebugReporter* reporter = new LDebugReporter(stdin, stdout, stderr);
    return *reporter;
}

bool LDebugReporter::Report(int16_t& siteFlag, const char* file, int32_t line, const char* cause,
                            const char* detail1, const char* detail2)
{
    // Recursive, so a report raised on the same thread while one is in progress does not deadlock.
    std::lock_guard<std::recursive_mutex> lock(reporting_);
    if (siteFlag != 0) {
        return false;
    }
    file = WithoutDotBackslash(TextOrEmpty(file));
    cause = TextOrEmpty(cause);
    detail1 = TextOrEmpty(detail1);
    detail2 = TextOrEmpty(detail2);
    // debuggerOutput wins over file and printed modes; the message box is used only when all three
    // are off.
    if (debuggerOutput) {
        PrintToDebugger(file, line, cause, detail1, detail2);
    } else if (fileMode || printedMode) {
        Print(file, line, cause, detail1, detail2);
        if (!fileMode) {
            AskAtConsole(siteFlag);
        }
    } else {
        AskInMessageBox(siteFlag, file, line, cause, detail1, detail2);
    }
    return false;
}

void LDebugReporter::AskInMessageBox(int16_t& siteFlag, const char* file, int32_t line, const char* cause,
                                     const char* detail1, const char* detail2)
{
    char text[kFormatBufferSize];
    FormatString("  File:  %s\r  Line:  %d\r\r  Cause: %s (%s%s)\r\rContinue to report cDEBUG?", text, file,
                 line, cause, detail1, detail2);
    MessageBoxService& box = CurrentMessageBoxService();
    // Yes falls to default and keeps reporting from this site.
    switch (box.Show(text, "System Failure!", MessageBoxIcon::Error, MessageBoxButtons::YesNoCancel)) {
    case MessageBoxAnswer::Cancel:
        // Needs no break, as EndAtOnce never returns.
        EndAtOnce(output_);
    case MessageBoxAnswer::No:
        // Answering yes switches both flags, so later reports print without a box or prompt; any
        // other answer disables this site.
        if (!fileMode && !debuggerOutput &&
            box.Show("Report to c:\\tmp\\printff.log?", "cDEBUG()", MessageBoxIcon::Question,
                     MessageBoxButtons::YesNo) == MessageBoxAnswer::Yes) {
            printedMode = true;
            fileMode = true;
        } else {
            siteFlag = kSiteDisabled;
        }
        break;
    default:
        break;
    }
}

void LDebugReporter::PrintToDebugger(const char* file, int32_t line, const char* cause, const char* detail1,
                                     const char* detail2)
{
    char text[kFormatBufferSize];
    // Flushes after each piece so each line reaches the debugger stream as soon as it is written.
    const auto send = [this, &text] {
        std::fputs(text, debugger_);
        std::fflush(debugger_);
    };
    FormatString("\n", text);
    send();
    FormatString(RuntimeFormat(kFailLine), text);
    send();
    FormatString("  File:  %s\n", text, file);
    send();
    FormatString("  line:  %d\n", text, line);
    send();
    FormatString("\n", text);
    send();
    FormatString("  Cause: %s (%s%s)\n", text, cause, detail1, detail2);
    send();
    FormatString(RuntimeFormat(kFailLine), text);
    send();
}

void LDebugReporter::Print(const char* file, int32_t line, const char* cause, const char* detail1,
                           const char* detail2)
{
    std::fputs("\n", output_);
    std::fputs(kFailLine, output_);
    std::fprintf(output_, "  File:  %s\n", file);
    std::fprintf(output_, "  line:  %d\n", line);
    std::fputs("\n", output_);
    std::fprintf(output_, "  Cause: %s (%s%s)\n", cause, detail1, detail2);
    std::fputs(kFailLine, output_);
    std::fflush(output_);
}

void LDebugReporter::AskAtConsole(int16_t& siteFlag)
{
    std::fputs("  (C)continue, (D)isable, De(B)ug, (F)ile, (E)xit?\r", output_);
    std::fflush(output_);
    // Unknown characters, such as the newline after a letter, are skipped; end of input returns
    // like continue, leaving the site enabled.
    for (int c = std::fgetc(input_); c != EOF; c = std::fgetc(input_)) {
        switch (c) {
        case 'c':
        case 'C':
            return;
        case 'd':
        case 'D':
            siteFlag = kSiteDisabled;
            return;
        case 'b':
        case 'B':
            // This and F change the mode for later reports only; the site stays enabled.
            debuggerOutput = true;
            return;
        case 'f':
        case 'F':
            fileMode = true;
            return;
        case 'e':
        case 'E':
        case kEscape:
            EndAtOnce(output_);
        default:
            break;
        }
    }
}
