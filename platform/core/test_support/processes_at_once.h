// Child processes for tests of what several programs do to one settings database: each body runs
// in a process of its own, with connections of its own (SQLite's connections must not cross a
// fork, so the parent opens none of the stores its children use before they are done).
#pragma once

#include <functional>
#include <vector>

// Runs body in a child process and answers whether it returned true there.
bool RunInChild(const std::function<bool()>& body);
// Runs every body in a child process of its own, all let go at the same moment, and answers how
// many returned true.
int RunAtOnce(const std::vector<std::function<bool()>>& bodies);
