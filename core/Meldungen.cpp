/*
 * Fills the placeholder in message texts and words a session's length, with separate singular
 * texts for exactly one minute or second.
 */
#include "core/Meldungen.h"

#include <algorithm>

namespace sv {

namespace {

// Replaces the first `marker` of a message text.
std::string ersetzt(std::string_view text, std::string_view marker, std::string_view with) {
  std::string out(text);
  // The search runs once: a text without the marker comes back unchanged, and a "%s" inside an
  // inserted path stays.
  if (const auto at = out.find(marker); at != std::string::npos) out.replace(at, marker.size(), with);
  return out;
}

}  // namespace

std::string mitPfad(std::string_view text, std::string_view path) { return ersetzt(text, "%s", path); }

std::string mitZahl(std::string_view text, int64_t n) { return ersetzt(text, "%d", std::to_string(n)); }

std::string SitzungLaengeText(int64_t seconds, int sprache) {
  seconds = std::max<int64_t>(seconds, 0);
  const bool minutes = seconds >= 60;
  // Adding 30 rounds to the nearest minute: 89 seconds give 1 and the singular text, 90 give 2.
  const int64_t n = minutes ? (seconds + 30) / 60 : seconds;
  if (n == 1)
    return std::string((minutes ? text::kSitzungLaengeEineMinute : text::kSitzungLaengeEineSekunde).in(sprache));
  return mitZahl((minutes ? text::kSitzungLaenge : text::kSitzungLaengeSekunden).in(sprache), n);
}

}  // namespace sv
