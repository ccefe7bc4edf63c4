/*
 * Opens without creating the file, runs sql through sqlite3_exec, and closes the connection even
 * when opening failed, since SQLite still hands one back.
 */
#include "platform/core/test_support/database_change.h"

#include <sqlite3.h>

bool ChangeDatabase(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    const bool changed = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return changed;
}
