/*
 * Turns a duration text and a file name into an export, then renders the mix into it block by
 * block. Open checks the duration and creates the file, begin makes it the running export, and
 * repeated ticks render, shape and write until the total is reached; one more tick closes the
 * file. ExportWritten drives the envelope, the progress and the size handed to the writer on
 * closing. The fade, tone factor and source positions live in the mixer's shared state, so live
 * playback must not render meanwhile.
 */
#include "playback/Export.h"

#include <charconv>
#include <cmath>

#include "core/Format.h"
#include "core/Wav.h"
#include "engine/Titles.h"

namespace sv {

std::string DurationFieldBytes(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size() && i < 100; ++i) bytes += static_cast<char>(text[i] & 0xFF);
  return bytes;
}

// Characters that are not kept vanish without splitting the number: "1.5 min" gives 1.5, but "2
// min 30" gives 230.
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
  // A value out of range or text left over after the number is refused as well.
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
  // The cast drops a partial frame; 0.5 minutes gives 1323000 frames.
  return static_cast<uint32_t>(product);
}

namespace {
// The WAV rule's test: exactly "wav" at the end, in lower case, with or without a dot.
bool EndsInWav(const std::string& name) { return name.size() >= 3 && name.compare(name.size() - 3, 3, "wav") == 0; }
}  // namespace

// The format test ignores case but the "wav" test does not: "a.FLAC" and "awav" stay, "a.WAV"
// becomes "a.WAV.wav".
std::string ExportFileNameRule(const std::string& chosen) {
  if (const auto f = ExportFormatOfName(chosen); f && *f != ExportFormat::Wav) return chosen;
  return EndsInWav(chosen) ? chosen : chosen + ".wav";
}

std::string ExportNameForType(const std::string& chosen, ExportFormat type) {
  if (ExportFormatOfName(chosen) || EndsInWav(chosen) || type == ExportFormat::Wav) return chosen;
  return chosen + std::string(ExportExtension(type));
}

ExportFormat ExportFormatOfExportName(const std::string& name) {
  return ExportFormatOfName(name).value_or(ExportFormat::Wav);
}

ExportTags ExportTagsFor(const TEinstellung& e, int sprache, uint32_t frames) {
  // Adding half a second's frames rounds to the nearest second, so 1.5 s is told as 2.
  const uint32_t seconds = (frames + kSampleRate / 2) / kSampleRate;
  return {SessionTitle(e, sprache, e.musikDateiText()), "Sonaveil", SitzungLaengeText(seconds, sprache)};
}

MixExport::~MixExport() {
  if (m_writer) closeFile(false);
}

std::optional<MixExport::Opened> MixExport::Open(const std::string& fileName, std::string_view durationText,
                                                 Meldungen& m, const TEinstellung& e, int sprache, Start* refusal) {
  // The duration is checked before the writer is created, because creating it empties an existing
  // file of that name.
  const auto frames = ExportFrames(durationText);
  if (!frames) {
    m.zeigen(text::kMeldungZeitdauer.in(sprache));
    if (refusal) *refusal = Start::DurationRefused;
    return std::nullopt;
  }
  auto writer =
      CreateExportWriter(fileName, ExportFormatOfExportName(fileName), *frames, ExportTagsFor(e, sprache, *frames));
  if (!writer) {
    m.zeigen(text::kCouldNotWriteFile);
    if (refusal) *refusal = Start::CannotCreate;
    return std::nullopt;
  }
  return Opened{std::move(writer), *frames};
}

// The new file already exists when the old export is stopped here, so a caller reusing the same
// file name must stop the old one before Open.
void MixExport::begin(Opened opened, MixInputs in) {
  stop();
  if (in.state.everNew) in.state.everNew->allocate();  // "Immer neu" may be asked for
  in.state.FadeFactor = 0.0f;
  in.state.resetPositions();
  m_writer = std::move(opened.writer);
  // Widened before use as a 64-bit count of values, two per frame.
  ExportTotal = 2 * int64_t{opened.frames};
  ExportWritten = 0;
  ExportRunning = 1;
  in.state.ToneFactor = 0.0f;
}

MixExport::Start MixExport::start(const std::string& fileName, std::string_view durationText, MixInputs in,
                                  Meldungen& m, int sprache) {
  // Reset before Open, so even a refused start leaves the fade at 0 and the positions at their
  // start.
  in.state.FadeFactor = 0.0f;
  in.state.resetPositions();
  Start refusal = Start::Started;
  auto opened = Open(fileName, durationText, m, in.einstellung, sprache, &refusal);
  if (!opened) return refusal;
  begin(std::move(*opened), in);
  return Start::Started;
}

int MixExport::progress() const {
  if (ExportTotal <= 0) return 0;
  return static_cast<int>(ExportWritten * 1000 / ExportTotal);
}

MixExport::Tick MixExport::tick(MixInputs in, bool& clipped, Meldungen& m) {
  clipped = false;
  if (!m_writer) return Tick::Finished;
  // The file is closed a tick after its last block, so a failure to flush can still be reported as
  // WriteFailed.
  if (ExportWritten >= ExportTotal) {
    ExportRunning = 0;
    if (closeFile(true)) return Tick::Finished;
    m.zeigen(text::kCouldNotWriteFile);  // the last buffered bytes did not reach the disk
    return Tick::WriteFailed;
  }
  MixBlock block;
  RenderSources(block, ToneMode::Export, in);
  float& fade = in.state.FadeFactor;
  float& tone = in.state.ToneFactor;
  const int64_t total = ExportTotal;
  std::array<int16_t, kBlockValues> values;
  std::size_t used = 0;
  for (int k = 0; k < kBlockValues && ExportWritten < total; ++k) {
    const int64_t w = ExportWritten;
    // The steps count values, not frames. The fade rises over 20000 values (20000 * 0.00005 = 1,
    // about 0.23 s) and falls over the last 200000; the tone factor rises over 200000 and falls
    // over the last 400000. In a short export the ramps overlap and their steps add up. The block
    // is already rendered, so a new tone factor can only act from the next one, while the fade
    // acts on each value at once.
    if (w < 20000) fade = static_cast<float>(double{fade} + 0.00005);
    if (w > total - 200000) fade = static_cast<float>(double{fade} - 0.000005);
    if (w < 200000) tone = static_cast<float>(double{tone} + 0.000005);
    if (w > total - 400000) tone = static_cast<float>(double{tone} - 0.0000025);
    values[used++] = ClipSample(fade, block[k], clipped);
    ExportWritten = w + 1;
  }
  if (!m_writer->write(values.data(), used)) {
    // A full disk: stop here and say so, with the file made a valid file of what it holds.
    ExportWritten -= static_cast<int64_t>(used);
    closeFile(false);
    ExportRunning = 0;
    m.zeigen(text::kCouldNotWriteFile);
    return Tick::WriteFailed;
  }
  return Tick::Rendered;
}

void MixExport::stop() {
  // closeFile uses the writer unchecked; a running export has one, as both are set in begin and
  // cleared together.
  if (!running()) return;
  closeFile(false);
  ExportRunning = 0;
}

bool MixExport::closeFile(bool complete) {
  const bool ok = m_writer->finish(complete, ExportWritten);
  m_writer.reset();
  return ok;
}

}  // namespace sv
