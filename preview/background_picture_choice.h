#pragma once
// Which background pictures are drawn: the user's picture of a slot, or the open show's own.
// A slot's switch: 0 off, 1 the user's picture (when one is chosen), 2 the show's picture.
// Shows carry no override of the slot switches, so the switch alone decides.

struct BackgroundSlotState
{
    int switchValue = 2;
    bool userFileChosen = false; // the slot's file-name parameter is not empty
};

bool DrawsUserPicture(const BackgroundSlotState& slot);
bool DrawsShowPicture(const BackgroundSlotState& slot);
