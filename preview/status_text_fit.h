// Status texts drawn over the picture stay readable in a narrow preview: what a text says comes
// last (a download's reason for failing, its percentage and buffered time, a show's place in the
// list and its state), so the window's edge must not be what shortens it. A line too wide loses
// the middle of its path (the word holding a '/' or '\', an address or a folder path) to "...";
// when that is not enough, the line breaks between words (never inside parentheses), and a word
// too wide for a line of its own loses its middle too.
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
