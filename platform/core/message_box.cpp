/*
 * Holds the process-wide message box slot and the headless box. CurrentMessageBoxService returns
 * whatever SetMessageBoxService last put there, and falls back to a headless box on standard error
 * when the slot is null. The headless box prints the title in brackets, then each line of the
 * text, and answers with the first button offered.
 */
#include "platform/core/message_box.h"

#include "platform/core/gui_thread.h"

#include <atomic>

namespace {

constinit std::atomic<MessageBoxService*> replacement{nullptr};

// Lines end in "\n" on the stream, whatever separated them in the text.
void WriteLines(std::FILE* output, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r') {
            std::fputc('\n', output);
            // A "\r\n" pair is one break: the "\n" is skipped, so "two\r\nthree" writes two lines,
            // not three.
            if (p[1] == '\n') {
                ++p;
            }
        } else {
            std::fputc(*p, output);
        }
    }
    std::fputc('\n', output);
}

MessageBoxAnswer FirstButton(MessageBoxButtons buttons)
{
    // YesNo and YesNoCancel both start with Yes.
    return buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::Yes;
}

} // namespace

MessageBoxAnswer HeadlessMessageBox::Show(const char* text, const char* title, MessageBoxIcon,
                                          MessageBoxButtons buttons)
{
    std::fprintf(output_, "[%s]\n", title != nullptr ? title : "");
    WriteLines(output_, text != nullptr ? text : "");
    std::fflush(output_);
    return FirstButton(buttons);
}

MessageBoxService& CurrentMessageBoxService()
{
    static HeadlessMessageBox* headless = new HeadlessMessageBox;
    MessageBoxService* service = replacement.load(std::memory_order_acquire);
    return service != nullptr ? *service : *headless;
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service)
{
    ZYL_GUI_THREAD_ONLY("SetMessageBoxService");
    return replacement.exchange(service, std::memory_order_acq_rel);
}
