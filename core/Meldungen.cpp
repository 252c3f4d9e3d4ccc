#include "core/Meldungen.h"

namespace sv {

std::string mitPfad(std::string_view text, std::string_view path) {
  std::string out(text);
  if (const auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, path);
  return out;
}

}  // namespace sv
