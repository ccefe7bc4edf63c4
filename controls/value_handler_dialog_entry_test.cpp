/*
 * Assigning an entry copies its kind, and both entries then share the same text Block().
 */
#include "controls/value_handler_dialog_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueHandlerDialogEntry, CopiesShareTheText)
{
    const ValueHandlerDialogEntry entry(4, "Beamvista.bg0");
    ValueHandlerDialogEntry copy;
    copy = entry;
    EXPECT_EQ(copy.kind, 4);
    EXPECT_EQ(copy.text.Block(), entry.text.Block());
}

} // namespace
