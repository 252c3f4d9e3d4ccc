// Any bytes as a user database and its write-ahead log: the leaf page reader reads them without
// fault and gives rows only to the tables it was asked for.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "userdata/LeafPages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first two bytes say where the database ends and its log begins.
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t split = size < 2 ? 0 : std::min<std::size_t>(size - 2, (std::size_t{data[0]} << 8 | data[1]) * 64);
  const std::string_view image = all.substr(size < 2 ? size : 2, split), wal = all.substr(std::min(size, 2 + split));
  static const std::vector<sv::TableShape> shapes = {
      {"sessions", "KIiTTI"},    {"minutes", "IIIrrR"},        {"diary", "KIIIiiiiT"}, {"matches", "IIRrr"},
      {"course_lessons", "IIi"}, {"course_exercises", "ITII"}, {"merged", "TI"}};
  for (const std::string_view file : {image, all}) {
    const sv::LeafTables found = sv::ReadLeafTables(file, wal, shapes);
    for (const auto& table : found.rows)
      if (std::none_of(shapes.begin(), shapes.end(), [&](const auto& shape) { return shape.name == table.first; }))
        std::abort();
    if (found.unreadPages < 0 || found.unreadPages > static_cast<int>(found.pages)) std::abort();
  }
  return 0;
}
