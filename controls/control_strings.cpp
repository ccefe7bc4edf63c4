/*
 * Finds a tooltip's string resource by id and cuts it to at most 79 UTF-8 characters without
 * splitting one; an id of 0 or an unknown id gives false and leaves text as it was.
 */
#include "controls/control_strings.h"

#include "platform/core/resources.h"

namespace {

constexpr size_t kToolTipCharacters = 79;

bool IsContinuationByte(char c)
{
    // Bytes of the form 10xxxxxx continue a multi-byte character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

bool ToolTipText(int32_t id, std::string& text)
{
    const char* found = id != 0 ? FindStringResource(id) : nullptr;
    if (!found)
        return false;
    const std::string whole = found;
    // Cut after whole UTF-8 characters.
    size_t characters = 0;
    size_t end = 0;
    // Each pass takes one lead byte and its continuation bytes: "é!" is 3 bytes but 2 characters.
    while (end < whole.size() && characters < kToolTipCharacters) {
        ++end;
        while (end < whole.size() && IsContinuationByte(whole[end]))
            ++end;
        ++characters;
    }
    text = whole.substr(0, end);
    return true;
}
