/*
 * Checks the toolkit's resource tables once installed: template kinds and sizes, the frame
 * dialog's separator, the check string and the drag cursor's glyph rows. It also checks how dialog
 * items map to window specs in pixels. ScopedResources installs the tables only for its own scope,
 * which the first assertion relies on to find nothing beforehand.
 */
#include "controls/control_resources.h"

#include "controls/dialog_template.h"
#include "platform/core/glyph_palette.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ControlResourcesTest, TemplatesStringAndCursorOfTheToolkit)
{
    // Must run before `scope` is made; afterwards the template would be found.
    EXPECT_EQ(FindDialogTemplate(kTemplatePanelStack), nullptr) << "nothing until installed";
    ScopedResources scope(ControlResourceTables());
    struct Expected
    {
        int32_t id;
        ControlWindowKind kind;
        int32_t width;
        int32_t height;
    };
    for (const Expected& e : {Expected{2006, ControlWindowKind::kPanelStack, 199, 290},
                              Expected{2134, ControlWindowKind::kPanel, 186, 95},
                              Expected{2149, ControlWindowKind::kDialog, 200, 279}}) {
        const DialogTemplate* dialog = FindDialogTemplate(e.id);
        ASSERT_NE(dialog, nullptr) << e.id;
        EXPECT_EQ(dialog->kind, e.kind);
        EXPECT_EQ(dialog->widthUnits, e.width);
        EXPECT_EQ(dialog->heightUnits, e.height);
    }
    const DialogItem* line = FindDialogItem(*FindDialogTemplate(2149), 2152);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->kind, DialogItemKind::kSeparator);
    EXPECT_EQ(line->place.width, 199);
    // Asking for kNoItemId gives null, even when items carry that id.
    EXPECT_EQ(FindDialogItem(*FindDialogTemplate(2149), kNoItemId), nullptr);
    EXPECT_STREQ(FindStringResource(2132), "This is a test string");

    const PictureResource* cursor = FindPictureResource(ResourceKind::Cursor, kCursorDragScroll);
    ASSERT_NE(cursor, nullptr);
    ASSERT_FALSE(cursor->glyph.empty());
    // Every row must be as long as the first, and each letter must be a space or one GlyphColour
    // maps to a colour.
    const int32_t width = static_cast<int32_t>(std::strlen(cursor->glyph[0]));
    for (const char* row : cursor->glyph) {
        EXPECT_EQ(static_cast<int32_t>(std::strlen(row)), width);
        for (const char* letter = row; *letter; ++letter)
            EXPECT_TRUE(*letter == ' ' || GlyphColour(*letter)) << row;
    }
    // The hot spot must lie within the glyph's width and its number of rows.
    EXPECT_LT(cursor->hotSpotX, width);
    EXPECT_LT(cursor->hotSpotY, static_cast<int32_t>(cursor->glyph.size()));
}

TEST(ControlResourcesTest, ItemsBecomeWindowsOfTheirKind)
{
    // Place x 60, width 40 in dialog units; with the dialog font the expected pixel edges are 105
    // and 175. The final true makes it read-only.
    const DialogItem edit{7, DialogItemKind::kEdit, {60, 5, 40, 12}, "", true};
    const ControlWindowSpec field = DialogItemWindowSpec(edit);
    EXPECT_EQ(field.kind, ControlWindowKind::kEdit);
    EXPECT_TRUE(field.readOnly);
    EXPECT_TRUE(field.tabStop);
    EXPECT_EQ(field.rect.left, 105);
    EXPECT_EQ(field.rect.right, 175);
    const DialogItem spin{8, DialogItemKind::kSpin, {100, 5, 8, 12}, ""};
    EXPECT_FALSE(DialogItemWindowSpec(spin).tabStop) << "Tab passes spins by";
    const DialogItem label{kNoItemId, DialogItemKind::kLabel, {20, 7, 1, 8}, "Line Width:"};
    const ControlWindowSpec text = DialogItemWindowSpec(label);
    EXPECT_EQ(text.kind, ControlWindowKind::kLabel);
    // A 1-unit-wide place is widened to fit "Line Width:", to more than 7 pixels.
    EXPECT_GT(text.rect.right - text.rect.left, 7) << "a label is at least as wide as its text";
}

} // namespace
