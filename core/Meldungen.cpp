#include "core/Meldungen.h"

#include <algorithm>

namespace sv {

namespace {

// Replaces the one %d of a message text.
std::string mitZahl(std::string_view text, int64_t n) {
  std::string out(text);
  if (const auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(n));
  return out;
}

}  // namespace

std::string mitPfad(std::string_view text, std::string_view path) {
  std::string out(text);
  if (const auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, path);
  return out;
}

std::string SitzungLaengeText(int64_t seconds, int sprache) {
  seconds = std::max<int64_t>(seconds, 0);
  const bool minutes = seconds >= 60;
  const int64_t n = minutes ? (seconds + 30) / 60 : seconds;
  if (n == 1)
    return std::string((minutes ? text::kSitzungLaengeEineMinute : text::kSitzungLaengeEineSekunde).in(sprache));
  return mitZahl((minutes ? text::kSitzungLaenge : text::kSitzungLaengeSekunden).in(sprache), n);
}

}  // namespace sv
