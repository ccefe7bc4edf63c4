/*
 * Opens the file, creating it if needed, and runs sql. Whatever lock that takes lasts until the
 * destructor closes the connection.
 */
#include "platform/core/test_support/database_lock_holder.h"

#include <sqlite3.h>

DatabaseLockHolder::DatabaseLockHolder(const std::filesystem::path& file, const char* sql)
{
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    held_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

DatabaseLockHolder::~DatabaseLockHolder()
{
    sqlite3_close(db_);
}
