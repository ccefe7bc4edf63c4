/*
 * Checks both choice functions for each switch value, with and without a chosen user file: off
 * draws nothing, 1 draws the user's picture only when a file is chosen, and 2 always draws the
 * show's.
 */
#include "preview/background_picture_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(BackgroundPictureChoice, TheSlotSwitchChoosesBetweenTheUsersAndTheShowsPicture)
{
    struct Case
    {
        int switchValue;
        bool userFile;
        // user and show are the answers expected from DrawsUserPicture and DrawsShowPicture.
        bool user, show;
    };
    const Case cases[] = {
        {0, false, false, false}, {0, true, false, false}, // off: neither
        {1, true, true, false},   {1, false, false, true}, // the user's replaces the show's
        {2, true, false, true},   {2, false, false, true},
    };
    for (const Case& c : cases) {
        const BackgroundSlotState slot{c.switchValue, c.userFile};
        EXPECT_EQ(DrawsUserPicture(slot), c.user) << c.switchValue << c.userFile;
        EXPECT_EQ(DrawsShowPicture(slot), c.show) << c.switchValue << c.userFile;
    }
}

} // namespace
