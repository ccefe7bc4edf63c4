// NextMessageDialogLook: what our boxes show beyond the toolkit's message dialog. GTK no longer
// draws an icon by a message's kind, so the box gets the standard picture of its kind; and a text
// such as a long path, which would make the box wider or taller than the screen, breaks anywhere
// and is cut short in its middle.
#pragma once

#include "platform/core/message_box.h"

class NextMessageDialogLook
{
  public:
    // The next message dialog the toolkit makes while this lives gets the look of a box of this
    // kind.
    explicit NextMessageDialogLook(MessageBoxIcon icon);
    ~NextMessageDialogLook();
    NextMessageDialogLook(const NextMessageDialogLook&) = delete;
    NextMessageDialogLook& operator=(const NextMessageDialogLook&) = delete;

    MessageBoxIcon Icon() const { return icon_; }

  private:
    MessageBoxIcon icon_;
    // The look that waited for its dialog when this one was made.
    NextMessageDialogLook* outer_;
};
