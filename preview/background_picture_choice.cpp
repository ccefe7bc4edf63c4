/*
 * Picks a slot's picture from its switch; switch 1 without a chosen file falls back to the show's
 * picture.
 */
#include "preview/background_picture_choice.h"

bool DrawsUserPicture(const BackgroundSlotState& slot)
{
    return slot.switchValue == 1 && slot.userFileChosen;
}

bool DrawsShowPicture(const BackgroundSlotState& slot)
{
    return slot.switchValue != 0 && !DrawsUserPicture(slot);
}
