// The keys, as xdotool names them, that choose an item of an open popup menu: Down counts the
// items from the top, Up from the bottom, passing over greyed ones as the menu does.
#pragma once

#include <string>

// `items` presses of one key, each followed by a space.
inline std::string KeySteps(const std::string& key, int items)
{
    std::string keys;
    for (int i = 0; i < items; ++i)
        keys += key + " ";
    return keys;
}

inline std::string ItemFromTop(int items)
{
    return KeySteps("Down", items) + "Return";
}

inline std::string ItemFromBottom(int items)
{
    return KeySteps("Up", items) + "Return";
}
