// Another program's change to a settings database, made while a store has it open: sql runs on a
// connection of its own and is committed before this returns. A store looks at its tables only
// when it opens, so a trigger added so makes its later writes fail where a test wants them to.
#pragma once

#include <filesystem>

// True when every statement of sql ran.
bool ChangeDatabase(const std::filesystem::path& file, const char* sql);
