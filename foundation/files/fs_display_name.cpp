/*
 * Both functions walk the bytes one valid UTF-8 sequence at a time through ValidSequenceLength.
 * IsUtf8Text stops at the first byte that starts none, while DisplayName replaces that single byte
 * and resumes at the next.
 */
#include "foundation/files/fs_display_name.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when its first byte begins
// none: no overlong forms, no surrogates, nothing above U+10FFFF.
size_t ValidSequenceLength(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // low and high bound the second byte. E0 and F0 raise low to refuse overlong forms, ED lowers
    // high to refuse surrogates, and F4 lowers it to cap at U+10FFFF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

bool IsUtf8Text(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t length = ValidSequenceLength(bytes);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

XAString DisplayName(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t length = ValidSequenceLength(bytes);
        if (length == 0) {
            text += kReplacement;
            // Only one byte is dropped. So "\xE0\x80\xAF" gives three replacements: E0 fails on
            // 80, which is below A0, and then 80 and AF are lone followers.
            bytes.remove_prefix(1);
        } else {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return XAString(text.c_str());
}
