/*
 * Opens a settings database read-only and turns every key under the classes root into a text line.
 * A recursive query builds backslash-joined key paths and pairs each path with its values. The
 * rows become sorted lines of the form path|name=value, or the bare path for a key with no values.
 */
#include "activex/test_support/classes_root_dump.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

// Paths of every key below the classes root (row 2), and their text values.
constexpr char kDump[] = R"(
WITH RECURSIVE tree(id, path) AS (
    SELECT id, name FROM setting_keys WHERE parent = 2
    UNION ALL SELECT k.id, tree.path || '\' || k.name FROM setting_keys k JOIN tree ON k.parent = tree.id)
SELECT tree.path, v.name, v.type, v.data FROM tree LEFT JOIN setting_values v ON v.key = tree.id)";

} // namespace

std::vector<std::string> DumpClassesRoot(const std::string& databasePath)
{
    std::vector<std::string> lines;
    sqlite3* db = nullptr;
    // On a failed open the handle is still closed, and the result is an empty list.
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return lines;
    }
    sqlite3_stmt* statement = nullptr;
    // If preparing fails, no rows are read, but the finalize and close below still run.
    if (sqlite3_prepare_v2(db, kDump, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string line = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // Column 1 is null for a key that has no values (the left join), which leaves only the
            // path on the line.
            if (sqlite3_column_type(statement, 1) != SQLITE_NULL) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 3));
                std::string text(data != nullptr ? data : "",
                                 static_cast<size_t>(sqlite3_column_bytes(statement, 3)));
                // A text value ends in one zero byte.
                if (!text.empty() && text.back() == '\0') {
                    text.pop_back();
                }
                // Appended piece by piece: GCC 12 warns falsely of overlapping copies (-Wrestrict)
                // in an inlined `"|" + std::string`.
                line.append("|")
                    .append(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)))
                    .append("=")
                    .append(sqlite3_column_int(statement, 2) == 1 ? text : "<binary>");
            }
            lines.push_back(line);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // Sorting makes the result independent of the order in which the query returns rows.
    std::sort(lines.begin(), lines.end());
    return lines;
}
