// Any bytes as a programme file: read without fault; what reads as a programme has a valid name
// and ranges, and survives a write and a read back unchanged.
#include <cstdlib>
#include <string_view>

#include "userdata/Programme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sv::ProgrammeRead read = sv::ParseProgramme(std::string_view(reinterpret_cast<const char*>(data), size));
  if (read.programme.has_value() != (read.problem == sv::ProgrammeRead::Problem::None)) std::abort();
  if (!read.programme) return 0;
  const sv::Programme& p = *read.programme;
  if (sv::ProgrammeName(p.name) != p.name) std::abort();
  if (p.lengthMinutes < 0 || p.lengthMinutes > sv::kProgrammeLongestMinutes) std::abort();
  if (p.fadeSeconds < 0 || p.fadeSeconds > sv::kProgrammeLongestFadeSeconds) std::abort();
  if (sv::ParseProgramme(sv::ProgrammeText(p)).programme != p) std::abort();
  if (sv::ProgrammeFileName(p.name).find('/') != std::string::npos) std::abort();
  return 0;
}
