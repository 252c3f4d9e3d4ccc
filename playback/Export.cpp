#include "playback/Export.h"

#include <charconv>
#include <cmath>

#include "core/LittleEndian.h"
#include "core/Wav.h"

namespace sv {

std::string DurationFieldBytes(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size() && i < 100; ++i) bytes += static_cast<char>(text[i] & 0xFF);
  return bytes;
}

std::optional<long double> ReadDurationMinutes(std::string_view text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size() && i < 100; ++i) {
    auto c = static_cast<char>(static_cast<unsigned char>(text[i]) & 0xFF);
    if (c == '.') c = ',';
    if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '+') kept += c;
  }
  if (kept.empty()) return 0.0L;
  // [sign] digits [, digits] with at least one digit; converted with '.' as separator.
  std::size_t at = (kept[0] == '-' || kept[0] == '+') ? 1 : 0;
  const bool negative = kept[0] == '-';
  std::string number;
  bool comma = false, digit = false;
  for (; at < kept.size(); ++at) {
    const char c = kept[at];
    if (c == ',' && !comma) {
      comma = true;
      number += '.';
    } else if (c >= '0' && c <= '9') {
      digit = true;
      number += c;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  long double value = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
  if (r.ec != std::errc{} || r.ptr != number.data() + number.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<uint32_t> ExportFrames(std::string_view text) {
  const auto minutes = ReadDurationMinutes(text);
  if (!minutes) return std::nullopt;
  const long double product = *minutes * 44100 * 60;
  // 36 + 4N must fit the header's unsigned 32-bit RIFF size.
  constexpr long double kMaxFrames = (4294967295.0L - 36) / 4;
  if (!(product >= 1) || product >= kMaxFrames + 1) return std::nullopt;
  return static_cast<uint32_t>(product);
}

std::string ExportFileNameRule(const std::string& chosen) {
  if (chosen.size() >= 3 && chosen.compare(chosen.size() - 3, 3, "wav") == 0) return chosen;
  return chosen + ".wav";
}

MixExport::~MixExport() {
  if (m_file) closeFile(true);
}

std::optional<MixExport::Opened> MixExport::Open(const std::string& fileName, std::string_view durationText,
                                                 Meldungen& m, int sprache, Start* refusal) {
  const auto frames = ExportFrames(durationText);
  if (!frames) {
    m.zeigen(text::kMeldungZeitdauer.in(sprache));
    if (refusal) *refusal = Start::DurationRefused;
    return std::nullopt;
  }
  std::FILE* f = std::fopen(fileName.c_str(), "wb");
  if (!f || !WriteWavHeader(f, 2, kSampleRate, 16, *frames)) {
    if (f) std::fclose(f);
    m.zeigen(text::kCouldNotWriteFile);
    if (refusal) *refusal = Start::CannotCreate;
    return std::nullopt;
  }
  return Opened{f, *frames};
}

void MixExport::begin(Opened opened, MixInputs in) {
  stop();
  in.state.FadeFactor = 0.0f;
  in.state.resetPositions();
  m_file = opened.file;
  ExportTotal = 2 * int64_t{opened.frames};
  ExportWritten = 0;
  ExportRunning = 1;
  in.state.ToneFactor = 0.0f;
}

MixExport::Start MixExport::start(const std::string& fileName, std::string_view durationText, MixInputs in,
                                  Meldungen& m, int sprache) {
  in.state.FadeFactor = 0.0f;
  in.state.resetPositions();
  Start refusal = Start::Started;
  auto opened = Open(fileName, durationText, m, sprache, &refusal);
  if (!opened) return refusal;
  begin(*opened, in);
  return Start::Started;
}

int MixExport::progress() const {
  if (ExportTotal <= 0) return 0;
  return static_cast<int>(ExportWritten * 1000 / ExportTotal);
}

MixExport::Tick MixExport::tick(MixInputs in, bool& clipped, Meldungen& m) {
  clipped = false;
  if (!m_file) return Tick::Finished;
  if (ExportWritten >= ExportTotal) {
    ExportRunning = 0;
    if (closeFile(false)) return Tick::Finished;
    m.zeigen(text::kCouldNotWriteFile);  // the last buffered bytes did not reach the disk
    return Tick::WriteFailed;
  }
  MixBlock block;
  RenderSources(block, ToneMode::Export, in);
  float& fade = in.state.FadeFactor;
  float& tone = in.state.ToneFactor;
  const int64_t total = ExportTotal;
  std::array<uint8_t, 2 * kBlockValues> bytes;
  std::size_t used = 0;
  for (int k = 0; k < kBlockValues && ExportWritten < total; ++k) {
    const int64_t w = ExportWritten;
    if (w < 20000) fade = static_cast<float>(double{fade} + 0.00005);
    if (w > total - 200000) fade = static_cast<float>(double{fade} - 0.000005);
    if (w < 200000) tone = static_cast<float>(double{tone} + 0.000005);
    if (w > total - 400000) tone = static_cast<float>(double{tone} - 0.0000025);
    le::put16(&bytes[used], static_cast<uint16_t>(ClipSample(fade, block[k], clipped)));
    used += 2;
    ExportWritten = w + 1;
  }
  if (std::fwrite(bytes.data(), 1, used, m_file) != used) {
    // A full disk: stop here and say so, with the file made a valid WAV of what it holds.
    ExportWritten -= static_cast<int64_t>(used / 2);
    closeFile(true);
    ExportRunning = 0;
    m.zeigen(text::kCouldNotWriteFile);
    return Tick::WriteFailed;
  }
  return Tick::Rendered;
}

void MixExport::stop() {
  if (!running()) return;
  closeFile(true);
  ExportRunning = 0;
}

bool MixExport::closeFile(bool rewriteSizes) {
  bool ok = std::fflush(m_file) == 0;
  if (rewriteSizes) {
    const auto frames = static_cast<uint32_t>(ExportWritten / 2);
    const auto header = MakeWavHeader(2, kSampleRate, 16, frames);
    ok = std::fseek(m_file, 4, SEEK_SET) == 0 && std::fwrite(header.data() + 4, 1, 4, m_file) == 4 && ok;
    ok = std::fseek(m_file, 40, SEEK_SET) == 0 && std::fwrite(header.data() + 40, 1, 4, m_file) == 4 && ok;
  }
  ok = std::fclose(m_file) == 0 && ok;
  m_file = nullptr;
  return ok;
}

}  // namespace sv
