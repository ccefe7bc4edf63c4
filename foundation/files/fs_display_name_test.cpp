/*
 * Checks DisplayName on valid names and on each kind of invalid sequence, and checks that
 * IsUtf8Text agrees with it.
 */
#include "foundation/files/fs_display_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(DisplayNameTest, EveryByteOutsideAValidSequenceShowsAsTheReplacementCharacter)
{
    const std::string r = "\xEF\xBF\xBD";
    // A rejected lead gives one replacement per byte, since its followers then stand alone, so the
    // four-byte case gives four.
    const std::pair<std::string, std::string> cases[] = {
        {"show.zyl", "show.zyl"},
        {"", ""},
        {"sh\xC3\xB6w \xE2\x82\xAC \xF0\x9F\x8E\x86.zyl", "sh\xC3\xB6w \xE2\x82\xAC \xF0\x9F\x8E\x86.zyl"},
        {"a\xFF"
         "b.zyl",
         "a" + r + "b.zyl"},
        {"\xC3", r},                                                  // cut short at the end
        {"\xC3(", r + "("},                                           // a lead byte without its follower
        {"\xC0\xAF", r + r},                                          // overlong '/'
        {"\xE0\x80\xAF", r + r + r},                                  // overlong, three bytes
        {"\xED\xA0\x80", r + r + r},                                  // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},                          // above U+10FFFF
        {"\x80show", r + "show"},                                     // a lone follower
        {"/home/\xE9t\xE9/x.zyl", "/home/" + r + "t" + r + "/x.zyl"}, // Latin-1
    };
    for (const auto& [bytes, shown] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(std::string(DisplayName(bytes).View()), shown);
        // IsUtf8Text must be true exactly when DisplayName leaves the bytes unchanged.
        EXPECT_EQ(IsUtf8Text(bytes), bytes == shown);
    }
}

} // namespace
