// Any text in the export's duration field, typed (UTF-16) or given to sonaveil-render
// (UTF-8): a number of frames that fits the WAV header, or a refusal; never a fault.
#include <cstdlib>
#include <string>

#include "core/Format.h"
#include "playback/Export.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string units = sv::Utf8ToUtf16(bytes);
  const std::string field = sv::DurationFieldBytes(units);
  if (field.size() > 100) std::abort();
  for (const std::string_view text : {bytes, std::string_view(field)}) {
    const auto minutes = sv::ReadDurationMinutes(text);
    const auto frames = sv::ExportFrames(text);
    if (frames && (!minutes || *frames == 0 || *frames > (4294967295u - 36) / 4)) std::abort();
  }
  std::u16string raw(size / 2, u'\0');
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  (void)sv::ExportFrames(sv::DurationFieldBytes(raw));
  return 0;
}
