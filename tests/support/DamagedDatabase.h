// A database with one damaged page, for the tests of what still reads.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "userdata/Database.h"

namespace sv::test {

// Overwrites one leaf page of `table` in the middle of it (the database closed, its log written
// back), as a bad sector or a stray write would.
inline void DamageALeafOf(const std::string& file, const char* table) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  std::vector<int64_t> leaves;
  {
    Statement st(
        db, (std::string("SELECT pageno FROM dbstat WHERE name='") + table + "' AND pagetype='leaf' ORDER BY pageno")
                .c_str());
    while (st && sqlite3_step(st.s) == SQLITE_ROW) leaves.push_back(sqlite3_column_int64(st.s, 0));
  }
  Statement size(db, "PRAGMA page_size");
  ASSERT_EQ(sqlite3_step(size.s), SQLITE_ROW);
  const int64_t pageSize = sqlite3_column_int64(size.s, 0);
  sqlite3_finalize(size.s);
  size.s = nullptr;
  sqlite3_close(db);
  ASSERT_GE(leaves.size(), 3u) << table;
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((leaves[leaves.size() / 2] - 1) * pageSize);
  const std::string junk(static_cast<std::size_t>(pageSize), '\x5a');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

}  // namespace sv::test
