// Status texts drawn over the picture stay readable in a narrow preview: what a text says comes
// last (a download's reason for failing, its percentage and buffered time, a show's place in the
// list and its state), so the window's edge must not be what shortens it. A line too wide breaks
// between words; a parenthesised part moves as one word while it fits on a line, and breaks at
// its blanks when it does not. Only a word still too wide for a line of its own (an address, a
// folder path) loses its middle to "...".
#pragma once

#include "foundation/strings/xa_string.h"

#include <cstdint>
#include <functional>
#include <string_view>

// The width in pixels a line of text takes.
using StatusTextWidth = std::function<int32_t(std::string_view line)>;

// The text with every line no wider than width, lines separated by "\r" ("\r\n", "\r" and "\n"
// break lines on the way in). A text that fits, and any text for a width below 1, comes back
// as it is.
XAString FitStatusText(const XAString& text, int32_t width, const StatusTextWidth& measure);
