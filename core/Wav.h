// Canonical 44-byte PCM WAV headers and whole 16-bit stereo WAV files: one module for
// the music-file reader, the library tool and the export.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sv {

inline constexpr int kWavHeaderBytes = 44;
inline constexpr int kSampleRate = 44100;

// The header fields the music reader uses, read from the first 44 bytes as they stand.
struct WavHeaderFields {
  int32_t riffSize = 0;     // offset 4
  uint16_t channels = 0;    // offset 22
  int32_t rate = 0;         // offset 24
  uint16_t blockAlign = 0;  // offset 32
  uint16_t bits = 0;        // offset 34
};
WavHeaderFields ParseWavHeader(const uint8_t* header44);

// The canonical header for `frames` frames. Bytes per sample follow the bits (8 gives 1
// ... 32 gives 4); a rate of 0 means 11025. Sizes are 32-bit and wrap as the format does.
std::array<uint8_t, kWavHeaderBytes> MakeWavHeader(int channels, int rate, int bits, uint32_t frames);
// Writes that header at the stream's current position; false on a write error.
bool WriteWavHeader(std::FILE* file, int channels, int rate, int bits, uint32_t frames);

// A 16-bit stereo 44100 Hz WAV file with its chunks searched properly (for tools and
// tests; the music reader follows its own fixed-header rule). Samples interleaved L, R.
struct StereoPcm {
  std::vector<int16_t> samples;
  std::size_t frames() const { return samples.size() / 2; }
};
// nullopt with `error` set when the file cannot be read or is not 16-bit stereo 44100 Hz.
std::optional<StereoPcm> ReadStereoWav(const std::string& path, std::string& error);
bool WriteStereoWav(const std::string& path, const int16_t* samples, std::size_t frames);

}  // namespace sv
