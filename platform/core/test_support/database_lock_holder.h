// Another program's connection to a settings database that holds a lock until it goes: sql
// takes it ("BEGIN IMMEDIATE" keeps writers out; "BEGIN EXCLUSIVE" on a database not yet in WAL
// mode keeps readers out too).
#pragma once

#include <filesystem>

struct sqlite3;

class DatabaseLockHolder
{
  public:
    DatabaseLockHolder(const std::filesystem::path& file, const char* sql);
    ~DatabaseLockHolder();
    DatabaseLockHolder(const DatabaseLockHolder&) = delete;
    DatabaseLockHolder& operator=(const DatabaseLockHolder&) = delete;

    bool Held() const { return held_; }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};
