/*
 * Records each box that is shown and answers from the queue, in order.
 */
#include "platform/core/test_support/message_box_fake.h"

MessageBoxAnswer FakeMessageBox::Show(const char* text, const char* title, MessageBoxIcon icon,
                                      MessageBoxButtons buttons)
{
    // A box shown without an owner records a default UiWindowId as its owner.
    return ShowOwnedBy(UiWindowId(), text, title, icon, buttons);
}

MessageBoxAnswer FakeMessageBox::ShowOwnedBy(UiWindowId owner, const char* text, const char* title,
                                             MessageBoxIcon icon, MessageBoxButtons buttons)
{
    shown.push_back({text != nullptr ? text : "", title != nullptr ? title : "", icon, buttons, owner});
    if (answers.empty()) {
        // With no answer queued, a box offering only Ok gets Ok, and any other box gets Yes.
        return buttons == MessageBoxButtons::Ok ? MessageBoxAnswer::Ok : MessageBoxAnswer::Yes;
    }
    const MessageBoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}
