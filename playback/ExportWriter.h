// The file formats of the export: the WAV file of our own, and FLAC, MP3 and Opus through
// libsndfile. The mix is rendered once; a writer only stores its 16-bit stereo values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sv {

enum class ExportFormat { Wav, Flac, Mp3, Opus };

// The format a file name asks for by its extension (.wav .flac .mp3 .opus, in any case);
// nullopt for any other name.
std::optional<ExportFormat> ExportFormatOfName(std::string_view name);
// ".wav", ".flac", ".mp3", ".opus"
std::string_view ExportExtension(ExportFormat f);

// What the encoded formats carry as tags.
struct ExportTags {
  std::string title;    // the setting in words
  std::string artist;   // "Sonaveil"
  std::string comment;  // the length
};

class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  // Stores `count` interleaved stereo values; false when they could not be written (the
  // writer then takes nothing more, and finish() still leaves a playable file).
  virtual bool write(const int16_t* values, std::size_t count) = 0;
  // Closes the file. `complete`: every announced value was written; otherwise the file is
  // made a valid file of the `valuesWritten` values it holds. False when the last bytes did
  // not reach the disk.
  virtual bool finish(bool complete, int64_t valuesWritten) = 0;
};

// Creates the file for `frames` frames at 44100 Hz; nullptr when it cannot be created.
std::unique_ptr<ExportWriter> CreateExportWriter(const std::string& path, ExportFormat format, uint32_t frames,
                                                 const ExportTags& tags);

}  // namespace sv
