// A reader of SQLite's table b-tree leaf pages that needs nothing above them: the rows a damaged
// database still holds, found page by page whatever its header, its schema page or the interior
// pages of its b-trees say, and told apart by the shape of their columns. It reads damaged bytes:
// every offset is checked against the page and the file before it is used.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// One value of a record as the file holds it.
struct CellValue {
  enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
  int64_t integer = 0;
  double real = 0;
  std::string bytes;  // text or blob
};

struct LeafRow {
  int64_t rowid = 0;
  std::vector<CellValue> values;
};

// The columns of a table as its records hold them, one letter a column: K the integer primary
// key (kept as the rowid, written as NULL), I an integer, R a real (an integer too: SQLite keeps
// whole reals so), T text, B a blob; lower case where NULL may stand. A record with fewer columns
// fits when the missing ones may be NULL (a column added later).
struct TableShape {
  std::string name;
  std::string columns;
};
bool FitsShape(const std::vector<CellValue>& values, const std::string& columns);

struct LeafTables {
  std::map<std::string, std::vector<LeafRow>> rows;  // by table name, in page order
  // The tables the schema rows name (ours and others), where a schema row could be read.
  std::vector<std::string> schemaTables;
  std::optional<int64_t> userVersion;  // the header's, where the header reads as SQLite's
  uint32_t pageSize = 0, pages = 0;
  // Pages that are no b-tree, overflow or free page that could be told, and may have held rows;
  // cells that could not be read whole; leaf pages no b-tree reaches whose rows fit none of the
  // shapes or more than one.
  int unreadPages = 0, unreadCells = 0, unplacedPages = 0;
  bool complete() const { return unreadPages == 0 && unreadCells == 0 && unplacedPages == 0; }
};

// Every row on the table leaf pages of the database `image` (the file's bytes) with the
// write-ahead log `wal` applied (its committed frames whose checksums hold), each given to the
// table of `shapes` it belongs to: the one whose b-tree leads to its page where the schema and
// the interior pages read, else the one shape that fits all its page's records. Rows of tables
// the schema names that are not in `shapes` are left out.
LeafTables ReadLeafTables(std::string_view image, std::string_view wal, const std::vector<TableShape>& shapes);

}  // namespace sv
