#pragma once
// A path or file name as text to show a person. A Linux name is bytes and need not be UTF-8, while
// every text the toolkit shows must be: a byte that is no part of a valid UTF-8 sequence stands as
// U+FFFD there, so that a name never shows as an empty or broken text. The file itself is always
// opened by its bytes.

#include "foundation/strings/xa_string.h"

#include <string_view>

XAString DisplayName(std::string_view bytes);
// Whether the bytes are UTF-8 throughout (DisplayName would leave them as they are).
bool IsUtf8Text(std::string_view bytes);
