/*
 * Tests the in-memory clipboard's rules for opening, closing and refusing, and how the service is
 * chosen. The process clipboard is the default, SetClipboardService returns what it replaces, and
 * scoped overrides nest and restore in order.
 */
#include "platform/core/clipboard.h"
#include "platform/core/clipboard_memory.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryClipboard, HoldsTheLastDibBetweenOpenAndClose)
{
    MemoryClipboard clipboard;
    // The clipboard copies the bytes as they are, so any five bytes do.
    const uint8_t dib[] = {40, 0, 0, 0, 7};
    ClipboardPicture picture;
    // SetDib before Open stores nothing, which the empty GetPicture below confirms.
    EXPECT_FALSE(clipboard.SetDib(dib, sizeof dib)) << "closed";
    ASSERT_TRUE(clipboard.Open());
    EXPECT_FALSE(clipboard.Open()) << "already open";
    EXPECT_FALSE(clipboard.GetPicture(picture)) << "empty";
    ASSERT_TRUE(clipboard.SetDib(dib, sizeof dib));
    ASSERT_TRUE(clipboard.GetPicture(picture));
    EXPECT_EQ(picture.format, ClipboardPictureFormat::Dib);
    EXPECT_EQ(picture.bytes, std::vector<uint8_t>(dib, dib + sizeof dib));
    clipboard.Close();
    // After Close the picture is still held but cannot be read until the next Open.
    EXPECT_FALSE(clipboard.GetPicture(picture)) << "closed";
}

TEST(MemoryClipboard, RefusesWhenToldTo)
{
    MemoryClipboard clipboard;
    clipboard.SetOpenFails(true);
    EXPECT_FALSE(clipboard.Open());
    clipboard.SetOpenFails(false);
    clipboard.SetPutFails(true);
    // Open still succeeds; only SetDib is made to fail.
    ASSERT_TRUE(clipboard.Open());
    const uint8_t dib[] = {1};
    EXPECT_FALSE(clipboard.SetDib(dib, 1));
    clipboard.Close();
}

TEST(ClipboardService, DefaultsToTheProcessMemoryClipboard)
{
    MemoryClipboard other;
    EXPECT_EQ(&CurrentClipboardService(), &ProcessMemoryClipboard());
    // Nothing was installed yet, so the replaced pointer is null, not the process clipboard.
    EXPECT_EQ(SetClipboardService(&other), nullptr);
    EXPECT_EQ(&CurrentClipboardService(), &other);
    // Putting null back restores the default, so later tests see the process clipboard.
    EXPECT_EQ(SetClipboardService(nullptr), &other);
    EXPECT_EQ(&CurrentClipboardService(), &ProcessMemoryClipboard());
}

TEST(ClipboardService, ScopedOverridesNestAndPutThePreviousBack)
{
    MemoryClipboard outer;
    MemoryClipboard inner;
    {
        ScopedClipboardService useOuter(&outer);
        {
            ScopedClipboardService useInner(&inner);
            EXPECT_EQ(&CurrentClipboardService(), &inner);
        }
        EXPECT_EQ(&CurrentClipboardService(), &outer);
    }
    // With both scopes gone the installed pointer is null again, so the process clipboard is back.
    EXPECT_EQ(&CurrentClipboardService(), &ProcessMemoryClipboard());
}

} // namespace
