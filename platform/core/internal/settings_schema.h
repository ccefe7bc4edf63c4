// The settings database's tables: what a file holds, told from its schema, and the making of the
// tables in a new file or the bringing up of a file the store wrote in its former schema.
//
// The store tells its own file from another program's by the statements that made the tables, word
// for word, and by the file's user_version, so that it never writes into a database it did not
// make. Each version's statements therefore stay here as they were written.
//
// Version 2 numbers keys with AUTOINCREMENT: a deleted key's number is never given to another key,
// so a program that still holds it reaches nothing. Version 1 gave the largest number again.
//
// A file with the present statements word for word at a higher version is the store's own, as a
// newer version of the program left it: what that version changed is not known here, so it is left
// as it is, as another program's file is, but the words name it for what it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

// The two roots are fixed rows, so that every key has a parent row to hang from.
constexpr int64_t kSettingsCurrentUserRow = 1;
constexpr int64_t kSettingsClassesRootRow = 2;

enum class SettingsSchema {
    Empty,   // a new file: no schema objects, version 0
    Current, // ours, as the store makes it now
    Former,  // ours, as the store made it before: to be brought up
    Newer,   // ours, the present tables at a higher version: left as it is
    Foreign, // another program's, or unreadable: left as it is
};

// The schema of a file with that user_version and these statements of its schema objects, in the
// order of their names.
SettingsSchema SettingsSchemaOf(int64_t version, const std::vector<std::string>& statements);

// A file of that schema is neither written nor read here (Newer, Foreign).
bool IsSettingsSchemaLeftAlone(SettingsSchema schema);
// Why a file of a schema left alone is not used, in words for the user.
std::string SettingsSchemaRefusal(SettingsSchema schema);

// Both run inside the caller's write transaction, which keeps all or nothing of them; false when a
// statement failed.
// Makes the current tables and the roots in an empty file.
bool MakeSettingsSchema(sqlite3* db);
// Brings a file of the former schema up to the current one: every key keeps its number, parent and
// name, every value stays as it is. Call it with foreign keys off: the former key table is dropped
// under its values, and foreign keys would delete them with it.
bool BringSettingsSchemaUp(sqlite3* db);
