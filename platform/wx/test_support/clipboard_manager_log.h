// What the stub clipboard manager (platform/wx/test_programs/clipboard_manager.cpp) has written in
// its log so far: a line for each thing it did, "ready" once it owns the manager's selection.
#pragma once

#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> ClipboardManagerSaid(const std::string& log)
{
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
