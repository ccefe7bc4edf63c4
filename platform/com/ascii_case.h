// Names of members, PARAMs and values compare without regard to the case of ASCII letters.
#pragma once

#include <string>
#include <string_view>

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
// The form in which such names are equal when they compare so: a key for looking them up.
std::string FoldAsciiCase(std::string_view text);
