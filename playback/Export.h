// playback: the output stream logic, timed playback and the export of the mix.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Meldungen.h"
#include "engine/Mixer.h"
#include "playback/ExportWriter.h"

namespace sv {

// What the duration field's rule reads of its text: the low 8 bits of each of its first
// 100 UTF-16 units (so U+0131 reads as the digit 1, and U+00BD is dropped later).
std::string DurationFieldBytes(std::u16string_view text);

// The duration text as minutes: at most 100 characters, a period read as a comma, only
// digits, commas and signs kept; nothing kept gives 0. nullopt when the kept text is
// still not a number (two commas, a sign after a digit).
std::optional<long double> ReadDurationMinutes(std::string_view text);

// Frames of an export of `text` minutes: trunc(minutes * 44100 * 60). nullopt when that
// is 0, negative, not a number, or too long for the header's 32-bit sizes.
std::optional<uint32_t> ExportFrames(std::string_view text);

// The export file name rule: a name ending in .flac, .mp3 or .opus (in any case) is kept;
// otherwise ".wav" is appended unless the name ends in exactly "wav".
std::string ExportFileNameRule(const std::string& chosen);
// The save dialog's choice of type: a name without one of the four extensions gets the
// chosen type's; the WAV type leaves it to ExportFileNameRule.
std::string ExportNameForType(const std::string& chosen, ExportFormat type);
// The format an export name (after ExportFileNameRule) is written in.
ExportFormat ExportFormatOfExportName(const std::string& name);

// The tags of an encoded export: the setting in words, "Sonaveil", its length.
ExportTags ExportTagsFor(const TEinstellung& e, int sprache, uint32_t frames);

// The export of the mix into a file, driven one block per tick by the window's timer (or
// by a loop in the command-line renderer). One rendering path for every format: the
// writer behind ExportWriter only stores the values.
class MixExport {
 public:
  enum class Start { Started, DurationRefused, CannotCreate };
  enum class Tick { Rendered, Finished, WriteFailed };

  ~MixExport();

  // A new export's file, created with its header, before anything else changes.
  struct Opened {
    std::unique_ptr<ExportWriter> writer;
    uint32_t frames = 0;
  };
  // Checks the duration and creates the file: the duration message or "Could not write
  // the file!" on failure, with nothing else changed (a running export goes on).
  // The format follows the name (ExportFormatOfExportName); the tags come from `e`.
  static std::optional<Opened> Open(const std::string& fileName, std::string_view durationText, Meldungen& m,
                                    const TEinstellung& e, int sprache, Start* refusal = nullptr);
  // Makes `opened` the running export (a running one is stopped first).
  void begin(Opened opened, MixInputs in);

  // The export's start: factors and positions reset, the frame count, the file and its
  // header. Shows the duration message or "Could not write the file!" on failure.
  Start start(const std::string& fileName, std::string_view durationText, MixInputs in, Meldungen& m, int sprache);
  // One tick: renders and writes one block with the envelope; `clipped` tells whether any
  // value of it was clipped. After the last block the next tick closes the file.
  Tick tick(MixInputs in, bool& clipped, Meldungen& m);
  // Stops a running export: the file keeps what was written, with its sizes made to match.
  void stop();

  bool running() const { return ExportRunning != 0; }
  // trunc(ExportWritten * 1000 / ExportTotal)
  int progress() const;

  int32_t ExportRunning = 0;
  int64_t ExportTotal = 0;    // 16-bit values to write in all (2 per frame)
  int64_t ExportWritten = 0;  // 16-bit values written so far

 private:
  bool closeFile(bool complete);

  std::unique_ptr<ExportWriter> m_writer;
};

}  // namespace sv
