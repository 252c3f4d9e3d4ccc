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

// The rows of `table` as SQLite counts them; -1 when it cannot.
inline int64_t RowCount(const std::string& file, const char* table) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  int64_t n = -1;
  {
    Statement st(db, (std::string("SELECT count(*) FROM ") + table).c_str());
    if (st && sqlite3_step(st.s) == SQLITE_ROW) n = sqlite3_column_int64(st.s, 0);
  }
  sqlite3_close(db);
  return n;
}

// The page size and a table's root page as SQLite reads them (before any damage).
inline int64_t PageSizeOf(const std::string& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  int64_t size = 0;
  {
    Statement st(db, "PRAGMA page_size");
    if (st && sqlite3_step(st.s) == SQLITE_ROW) size = sqlite3_column_int64(st.s, 0);
  }
  sqlite3_close(db);
  return size;
}

inline int64_t RootPageOf(const std::string& file, const char* table) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  int64_t root = 0;
  {
    Statement st(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1");
    sqlite3_bind_text(st.s, 1, table, -1, SQLITE_STATIC);
    if (st && sqlite3_step(st.s) == SQLITE_ROW) root = sqlite3_column_int64(st.s, 0);
  }
  sqlite3_close(db);
  return root;
}

// A leaf page of `table` in the middle of it and the number of rows SQLite counts on it.
inline std::pair<int64_t, int64_t> MiddleLeafOf(const std::string& file, const char* table) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::pair<int64_t, int64_t>> leaves;
  {
    Statement st(db, "SELECT pageno, ncell FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno");
    sqlite3_bind_text(st.s, 1, table, -1, SQLITE_STATIC);
    while (st && sqlite3_step(st.s) == SQLITE_ROW)
      leaves.emplace_back(sqlite3_column_int64(st.s, 0), sqlite3_column_int64(st.s, 1));
  }
  sqlite3_close(db);
  return leaves.empty() ? std::pair<int64_t, int64_t>{0, 0} : leaves[leaves.size() / 2];
}

// Overwrites the bytes [from, to) of the file with junk.
inline void DamageBytes(const std::string& file, int64_t from, int64_t to) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(from);
  const std::string junk(static_cast<std::size_t>(to - from), '\x5a');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

}  // namespace sv::test
