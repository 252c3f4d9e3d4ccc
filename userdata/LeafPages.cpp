#include "userdata/LeafPages.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace sv {

namespace {

constexpr uint8_t kTableLeaf = 0x0D, kTableInterior = 0x05, kIndexLeaf = 0x0A, kIndexInterior = 0x02;
constexpr int64_t kMaxPayload = int64_t{1} << 30;  // SQLite's own limit on a row's size

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}
uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// A span of bytes whose reads are all checked: out of range gives nothing.
struct Bytes {
  const uint8_t* data = nullptr;
  std::size_t size = 0;
  bool has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
  // SQLite's varint: 1 to 9 bytes, big-endian, 7 bits a byte and all 8 of the ninth.
  std::optional<uint64_t> varint(std::size_t& at) const {
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
      if (!has(at, 1)) return std::nullopt;
      const uint8_t b = data[at++];
      if (i == 8) return v << 8 | b;
      v = v << 7 | (b & 0x7f);
      if (!(b & 0x80)) return v;
    }
    return v;
  }
};

// The b-tree page `page` (1-based) of the image: its header's place and its usable bytes.
struct Page {
  Bytes bytes;
  std::size_t header = 0;  // 100 on page 1, after the file header
  uint8_t type() const { return bytes.has(header, 1) ? bytes.data[header] : 0; }
};

class Reader {
 public:
  Reader(std::string_view image, uint32_t pageSize, uint32_t usable)
      : m_image(reinterpret_cast<const uint8_t*>(image.data())),
        m_pageSize(pageSize),
        m_usable(usable),
        m_pages(static_cast<uint32_t>(std::min<std::size_t>(image.size() / pageSize, UINT32_MAX))) {}

  uint32_t pages() const { return m_pages; }

  Page page(uint32_t n) const {
    if (n < 1 || n > m_pages) return {};
    return {{m_image + static_cast<std::size_t>(n - 1) * m_pageSize, m_usable}, n == 1 ? 100u : 0u};
  }

  // The cell pointers of a b-tree page of a known type, each checked to lie in the page after
  // the pointer array; nullopt when the header or a pointer is out of bounds.
  std::optional<std::vector<std::size_t>> cells(const Page& p) const {
    const uint8_t t = p.type();
    if (t != kTableLeaf && t != kTableInterior && t != kIndexLeaf && t != kIndexInterior) return std::nullopt;
    const std::size_t headerSize = (t == kTableLeaf || t == kIndexLeaf) ? 8 : 12;
    if (!p.bytes.has(p.header, headerSize)) return std::nullopt;
    const std::size_t count = Be16(p.bytes.data + p.header + 3);
    const std::size_t array = p.header + headerSize;
    if (!p.bytes.has(array, 2 * count)) return std::nullopt;
    const std::size_t contentFrom = array + 2 * count;
    std::vector<std::size_t> offsets;
    offsets.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = Be16(p.bytes.data + array + 2 * i);
      if (at < contentFrom || !p.bytes.has(at, 4)) return std::nullopt;
      offsets.push_back(at);
    }
    return offsets;
  }

  // The right-most child and the left children of a table interior page.
  std::vector<uint32_t> children(const Page& p) const {
    std::vector<uint32_t> all;
    const auto offsets = cells(p);
    if (!offsets || p.type() != kTableInterior) return all;
    for (const std::size_t at : *offsets) all.push_back(Be32(p.bytes.data + at));
    all.push_back(Be32(p.bytes.data + p.header + 8));
    return all;
  }

  // One cell of a table leaf page: its rowid and its record's bytes (its overflow pages
  // followed, each added to `overflow`); nullopt when any of it lies out of bounds.
  std::optional<std::pair<int64_t, std::string>> leafCell(const Page& p, std::size_t at,
                                                          std::set<uint32_t>& overflow) const {
    const auto size = p.bytes.varint(at);
    const auto rowid = size ? p.bytes.varint(at) : std::nullopt;
    if (!rowid || *size > static_cast<uint64_t>(kMaxPayload)) return std::nullopt;
    const auto payload = static_cast<std::size_t>(*size);
    // How much of the record lies on the page itself (SQLite's rule for table leaves).
    const std::size_t u = m_usable, x = u - 35, m = (u - 12) * 32 / 255 - 23;
    std::size_t local = payload;
    if (payload > x) {
      const std::size_t k = m + (payload - m) % (u - 4);
      local = k <= x ? k : m;
    }
    if (!p.bytes.has(at, local)) return std::nullopt;
    std::string record(reinterpret_cast<const char*>(p.bytes.data + at), local);
    if (local == payload) return std::make_pair(static_cast<int64_t>(*rowid), std::move(record));
    if (!p.bytes.has(at + local, 4)) return std::nullopt;
    uint32_t next = Be32(p.bytes.data + at + local);
    std::set<uint32_t> chain;
    while (record.size() < payload) {
      if (next < 2 || next > m_pages || !chain.insert(next).second) return std::nullopt;
      const Page o = page(next);
      const std::size_t take = std::min(payload - record.size(), u - 4);
      record.append(reinterpret_cast<const char*>(o.bytes.data + 4), take);
      next = Be32(o.bytes.data);
    }
    overflow.insert(chain.begin(), chain.end());
    return std::make_pair(static_cast<int64_t>(*rowid), std::move(record));
  }

 private:
  const uint8_t* m_image;
  uint32_t m_pageSize, m_usable, m_pages;
};

// The values of a record (its header of serial types, then its body); nullopt when the header
// or a value runs past the record.
std::optional<std::vector<CellValue>> Record(const std::string& record) {
  const Bytes r{reinterpret_cast<const uint8_t*>(record.data()), record.size()};
  std::size_t at = 0;
  const auto headerSize = r.varint(at);
  if (!headerSize || *headerSize < at || *headerSize > r.size) return std::nullopt;
  std::size_t body = static_cast<std::size_t>(*headerSize);
  std::vector<CellValue> values;
  while (at < static_cast<std::size_t>(*headerSize)) {
    const auto type = r.varint(at);
    if (!type || at > *headerSize || *type == 10 || *type == 11) return std::nullopt;
    CellValue v;
    std::size_t n = 0;
    if (*type >= 1 && *type <= 6) {
      static constexpr std::size_t kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
      n = kIntBytes[*type];
      if (!r.has(body, n)) return std::nullopt;
      uint64_t u = (r.data[body] & 0x80) ? ~uint64_t{0} : 0;  // sign-extended
      for (std::size_t i = 0; i < n; ++i) u = u << 8 | r.data[body + i];
      v.kind = CellValue::Integer;
      v.integer = static_cast<int64_t>(u);
    } else if (*type == 7) {
      n = 8;
      if (!r.has(body, n)) return std::nullopt;
      uint64_t u = 0;
      for (std::size_t i = 0; i < n; ++i) u = u << 8 | r.data[body + i];
      v.kind = CellValue::Real;
      std::memcpy(&v.real, &u, sizeof u);
    } else if (*type == 8 || *type == 9) {
      v.kind = CellValue::Integer;
      v.integer = *type == 9 ? 1 : 0;
    } else if (*type >= 12) {
      if (*type - 12 > 2 * static_cast<uint64_t>(r.size)) return std::nullopt;
      n = static_cast<std::size_t>((*type - 12) / 2);
      if (!r.has(body, n)) return std::nullopt;
      v.kind = *type % 2 ? CellValue::Text : CellValue::Blob;
      v.bytes.assign(record, body, n);
    }
    body += n;
    values.push_back(std::move(v));
  }
  return values;
}

// The WAL's frames applied to a copy of the image, up to its last commit whose checksums and
// salts hold (as SQLite reads it).
std::string WithLog(std::string_view image, std::string_view wal, uint32_t& pageSize) {
  std::string patched(image);
  const Bytes w{reinterpret_cast<const uint8_t*>(wal.data()), wal.size()};
  if (!w.has(0, 32)) return patched;
  const uint32_t magic = Be32(w.data);
  if (magic != 0x377f0682 && magic != 0x377f0683) return patched;
  const bool bigEndian = magic & 1;
  const uint32_t size = Be32(w.data + 8);
  if (size < 512 || size > 65536 || (size & (size - 1))) return patched;
  uint32_t s0 = 0, s1 = 0;
  auto sum = [&](const uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      uint32_t a = 0, b = 0;
      std::memcpy(&a, p + i, 4);
      std::memcpy(&b, p + i + 4, 4);
      if (bigEndian) {
        a = Be32(p + i);
        b = Be32(p + i + 4);
      }
      s0 += a + s1;
      s1 += b + s0;
    }
  };
  sum(w.data, 24);
  if (s0 != Be32(w.data + 24) || s1 != Be32(w.data + 28)) return patched;
  pageSize = size;
  std::map<uint32_t, std::size_t> pending, committed;  // page to its newest frame's data
  uint32_t committedPages = 0;
  for (std::size_t at = 32; w.has(at, 24 + std::size_t{size}); at += 24 + size) {
    const uint8_t* frame = w.data + at;
    if (std::memcmp(frame + 8, w.data + 16, 8) != 0) break;  // salts of an older log
    sum(frame, 8);
    sum(frame + 24, size);
    if (s0 != Be32(frame + 16) || s1 != Be32(frame + 20)) break;
    const uint32_t pageNo = Be32(frame);
    if (pageNo == 0) break;
    pending[pageNo] = at + 24;
    if (const uint32_t pagesAfter = Be32(frame + 4)) {
      for (const auto& [n, data] : pending) committed[n] = data;
      pending.clear();
      committedPages = pagesAfter;
    }
  }
  if (committed.empty()) return patched;
  patched.resize(static_cast<std::size_t>(committedPages) * size, '\0');
  for (const auto& [n, data] : committed)
    if (n <= committedPages) patched.replace(static_cast<std::size_t>(n - 1) * size, size, wal.substr(data, size));
  return patched;
}

bool LooksLikePage(const Reader& r, uint32_t n) {
  const auto offsets = r.cells(r.page(n));
  return offsets && !offsets->empty();
}

// The page size: the header's where it is one, else the one under which most pages read as
// b-tree pages.
uint32_t PageSizeOf(std::string_view image, uint32_t fromLog) {
  const auto* h = reinterpret_cast<const uint8_t*>(image.data());
  if (image.size() >= 100) {
    const uint32_t stated = Be16(h + 16) == 1 ? 65536 : Be16(h + 16);
    if (stated >= 512 && !(stated & (stated - 1)) && std::memcmp(h, "SQLite format 3", 16) == 0) return stated;
  }
  if (fromLog) return fromLog;
  uint32_t best = 4096;
  std::size_t bestCount = 0;
  for (uint32_t size = 512; size <= 65536; size *= 2) {
    const Reader r(image, size, size);
    std::size_t count = 0;
    for (uint32_t n = 2; n <= r.pages() && n <= 4096; ++n) count += LooksLikePage(r, n);
    if (count > bestCount) best = size, bestCount = count;
  }
  return best;
}

constexpr const char* kSchemaShape = "TTTIt";  // type, name, tbl_name, rootpage, sql

}  // namespace

bool FitsShape(const std::vector<CellValue>& values, const std::string& columns) {
  if (values.size() > columns.size() || values.empty()) return false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const char c = columns[i];
    const bool nullable = c >= 'a' && c <= 'z';
    if (i >= values.size()) {
      if (!nullable) return false;
      continue;
    }
    const CellValue::Kind k = values[i].kind;
    if (c == 'K') {
      if (k != CellValue::Null) return false;
      continue;
    }
    if (k == CellValue::Null) {
      if (!nullable) return false;
      continue;
    }
    switch (c) {
      case 'I':
      case 'i':
        if (k != CellValue::Integer) return false;
        break;
      case 'R':
      case 'r':
        if (k != CellValue::Real && k != CellValue::Integer) return false;
        break;
      case 'T':
      case 't':
        if (k != CellValue::Text) return false;
        break;
      case 'B':
      case 'b':
        if (k != CellValue::Blob) return false;
        break;
      default:
        return false;
    }
  }
  return true;
}

LeafTables ReadLeafTables(std::string_view image, std::string_view wal, const std::vector<TableShape>& shapes) {
  LeafTables found;
  uint32_t logPageSize = 0;
  const std::string patched = WithLog(image, wal, logPageSize);
  image = patched;
  const auto* h = reinterpret_cast<const uint8_t*>(image.data());
  const bool header = image.size() >= 100 && std::memcmp(h, "SQLite format 3", 16) == 0;
  const uint32_t pageSize = PageSizeOf(image, logPageSize);
  // The bytes each page keeps for extensions (the header's, where it reads).
  const uint32_t reserved = header && h[20] < pageSize - 480 ? h[20] : 0;
  const Reader r(image, pageSize, pageSize - reserved);
  found.pageSize = pageSize;
  found.pages = r.pages();
  if (header) found.userVersion = static_cast<int32_t>(Be32(h + 60));

  // Pages known for what they are; the rest may be damaged.
  std::vector<bool> told(std::size_t{r.pages()} + 1, false);
  auto tell = [&](uint32_t n) {
    if (n >= 1 && n <= r.pages()) told[n] = true;
  };
  tell(1);  // the schema's root: never a page of our rows
  // The free pages, from the list the header begins.
  if (header) {
    uint32_t trunk = Be32(h + 32);
    for (uint32_t steps = 0; trunk >= 2 && trunk <= r.pages() && !told[trunk] && steps < r.pages(); ++steps) {
      tell(trunk);
      const Page t = r.page(trunk);
      const uint32_t leaves = Be32(t.bytes.data + 4);
      for (uint32_t i = 0; i < leaves && t.bytes.has(8 + 4 * std::size_t{i}, 4); ++i)
        tell(Be32(t.bytes.data + 8 + 4 * std::size_t{i}));
      trunk = Be32(t.bytes.data);
    }
  }
  std::vector<bool> free = told;  // page 1 and the free list: their cells are no rows

  // Every cell of every table leaf page.
  struct LeafPage {
    uint32_t page = 0;
    std::vector<LeafRow> rows;
  };
  std::map<uint32_t, LeafPage> leaves;
  std::set<uint32_t> overflow;
  for (uint32_t n = 1; n <= r.pages(); ++n) {
    const Page p = r.page(n);
    const auto offsets = r.cells(p);
    if (!offsets) continue;
    if (p.type() != kTableLeaf) {
      tell(n);
      continue;
    }
    if (n != 1 && free[n]) continue;
    tell(n);
    LeafPage leaf{n, {}};
    for (const std::size_t at : *offsets) {
      const auto cell = r.leafCell(p, at, overflow);
      const auto values = cell ? Record(cell->second) : std::nullopt;
      if (!values) {
        ++found.unreadCells;
        continue;
      }
      leaf.rows.push_back({cell->first, std::move(*values)});
    }
    leaves[n] = std::move(leaf);
  }
  for (const uint32_t n : overflow) tell(n);

  // The schema's rows, from the pages its b-tree reaches from page 1.
  auto reach = [&](uint32_t root) {
    std::set<uint32_t> seen, leafPages;
    std::vector<uint32_t> todo{root};
    while (!todo.empty()) {
      const uint32_t n = todo.back();
      todo.pop_back();
      if (n < 1 || n > r.pages() || !seen.insert(n).second) continue;
      const Page p = r.page(n);
      if (p.type() == kTableLeaf) leafPages.insert(n);
      for (const uint32_t c : r.children(p)) todo.push_back(c);
    }
    return leafPages;
  };
  std::map<uint32_t, std::string> owner;  // a leaf page reached from a table's root
  std::map<std::string, uint32_t> roots;
  for (const uint32_t n : reach(1)) {
    const auto it = leaves.find(n);
    if (it == leaves.end()) continue;
    for (const LeafRow& row : it->second.rows) {
      if (!FitsShape(row.values, kSchemaShape) || row.values[0].bytes != "table") continue;
      found.schemaTables.push_back(row.values[1].bytes);
      if (row.values[3].integer > 1 && row.values[3].integer <= r.pages())
        roots[row.values[1].bytes] = static_cast<uint32_t>(row.values[3].integer);
    }
    owner[n] = "sqlite_master";
  }
  for (const auto& [name, root] : roots)
    for (const uint32_t n : reach(root)) owner.emplace(n, name);

  // Each leaf page to its table: the one whose b-tree reaches it (whatever types its values
  // have: SQLite keeps what it is given), else the one shape all its rows fit.
  std::set<std::string> placed;
  for (auto& [n, leaf] : leaves) {
    if (leaf.rows.empty() || n == 1) continue;
    const auto o = owner.find(n);
    if (o != owner.end()) {
      const bool ours =
          std::any_of(shapes.begin(), shapes.end(), [&](const TableShape& t) { return t.name == o->second; });
      if (!ours) continue;  // a table of another program, or the schema's
      placed.insert(o->second);
      auto& rows = found.rows[o->second];
      for (LeafRow& row : leaf.rows) rows.push_back(std::move(row));
      continue;
    }
    // Where two shapes fit, the one whose every column each record holds (a record lacks
    // columns only when they were added to its table later).
    const TableShape* table = nullptr;
    int fitting = 0, whole = 0;
    const TableShape* wholeTable = nullptr;
    for (const TableShape& shape : shapes) {
      const bool fits = std::all_of(leaf.rows.begin(), leaf.rows.end(),
                                    [&](const LeafRow& row) { return FitsShape(row.values, shape.columns); });
      if (!fits) continue;
      ++fitting;
      if (!table) table = &shape;
      if (std::all_of(leaf.rows.begin(), leaf.rows.end(),
                      [&](const LeafRow& row) { return row.values.size() == shape.columns.size(); }))
        ++whole, wholeTable = &shape;
    }
    if (fitting > 1 && whole == 1) {
      table = wholeTable;
      fitting = 1;
    }
    // A page no b-tree reaches that fits no shape or more than one: told as not read (its
    // rows may be ours).
    if (fitting != 1) {
      ++found.unplacedPages;
      continue;
    }
    placed.insert(table->name);
    auto& rows = found.rows[table->name];
    for (LeafRow& row : leaf.rows) rows.push_back(std::move(row));
  }

  // A damaged page that was a table's root while other leaves of the table were found was an
  // interior page: it held no rows.
  for (const auto& [name, root] : roots)
    if (placed.count(name) && !told[root] && reach(root).empty()) tell(root);
  for (uint32_t n = 2; n <= r.pages(); ++n)
    if (!told[n]) ++found.unreadPages;
  return found;
}

}  // namespace sv
