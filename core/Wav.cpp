/*
 * Builds and reads WAV headers and whole 16-bit stereo files. Numbers pass through the
 * little-endian helpers, so the result does not depend on the machine's byte order. Both writers
 * take their header from MakeWavHeader, which keeps the layout in one place. ReadStereoWav walks
 * the chunks instead of relying on the fixed offsets of ParseWavHeader, and so accepts files with
 * extra chunks.
 */
#include "core/Wav.h"

#include <cstring>
#include <fstream>

#include "core/LittleEndian.h"

namespace sv {

// Checks neither the tags nor the values; the caller must supply at least 36 readable bytes and
// judge the fields itself.
WavHeaderFields ParseWavHeader(const uint8_t* h) {
  WavHeaderFields f;
  f.riffSize = static_cast<int32_t>(le::get32(h + 4));
  f.channels = le::get16(h + 22);
  f.rate = static_cast<int32_t>(le::get32(h + 24));
  f.blockAlign = le::get16(h + 32);
  f.bits = le::get16(h + 34);
  return f;
}

std::array<uint8_t, kWavHeaderBytes> MakeWavHeader(int channels, int rate, int bits, uint32_t frames) {
  // Bits are rounded up to whole bytes: 12 bits take 2 bytes, so a stereo frame takes 4.
  const uint32_t bytesPerSample = bits <= 8 ? 1u : bits <= 16 ? 2u : bits <= 24 ? 3u : 4u;
  const uint32_t bytesPerFrame = bytesPerSample * static_cast<uint32_t>(channels);
  if (rate == 0) rate = 11025;
  std::array<uint8_t, kWavHeaderBytes> h{};
  uint8_t* p = h.data();
  auto tag = [&p](const char* t) { std::memcpy(p, t, 4), p += 4; };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 bytes. 1000 frames of 16-bit
  // stereo give 4000 data bytes and 4036 here.
  p = le::put32(p, 36u + bytesPerFrame * frames);
  tag("WAVE");
  tag("fmt ");
  p = le::put32(p, 16);
  p = le::put16(p, 1);
  p = le::put16(p, static_cast<uint16_t>(channels));
  p = le::put32(p, static_cast<uint32_t>(rate));
  p = le::put32(p, static_cast<uint32_t>(rate) * bytesPerFrame);
  p = le::put16(p, static_cast<uint16_t>(bytesPerFrame));
  p = le::put16(p, static_cast<uint16_t>(bits));
  tag("data");
  le::put32(p, bytesPerFrame * frames);
  return h;
}

bool WriteWavHeader(std::FILE* file, int channels, int rate, int bits, uint32_t frames) {
  const auto h = MakeWavHeader(channels, rate, bits, frames);
  return std::fwrite(h.data(), 1, h.size(), file) == h.size();
}

std::optional<StereoPcm> ReadStereoWav(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  uint8_t riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = path + " is not a RIFF/WAVE file";
    return std::nullopt;
  }
  bool haveFormat = false;
  // One chunk per pass. Each break, the end of the file included, leads to the shared error below
  // the loop.
  for (;;) {
    uint8_t chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
    const uint32_t size = le::get32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      if (le::get16(fmt) != 1 || le::get16(fmt + 2) != 2 || le::get32(fmt + 4) != kSampleRate ||
          le::get16(fmt + 14) != 16) {
        error = path + " is not 16-bit stereo PCM at 44100 Hz";
        return std::nullopt;
      }
      haveFormat = true;
      // Skips what a longer format chunk holds beyond 16 bytes, plus the pad byte after an odd
      // size, because chunks start at even offsets. A size of 18 skips 2.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) break;
      StereoPcm pcm;
      // Counts whole frames only: a size of 10 gives 4 samples, and the last 2 bytes are not read.
      pcm.samples.resize(size / 4 * 2);
      const auto want = static_cast<std::streamsize>(pcm.samples.size() * 2);
      in.read(reinterpret_cast<char*>(pcm.samples.data()), want);
      if (in.gcount() != want) {
        error = path + " ends inside its data chunk";
        return std::nullopt;
      }
      // The file's bytes were read straight into the samples; this turns each pair into the
      // machine's own order in place.
      for (auto& s : pcm.samples) {
        const auto* b = reinterpret_cast<const uint8_t*>(&s);
        s = static_cast<int16_t>(le::get16(b));
      }
      return pcm;
    } else {
      // An unknown chunk is passed over with its padding: a size of 5 moves on by 6.
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  error = path + " has no format and data chunk";
  return std::nullopt;
}

bool WriteStereoWav(const std::string& path, const int16_t* samples, std::size_t frames) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = WriteWavHeader(f, 2, kSampleRate, 16, static_cast<uint32_t>(frames));
  std::vector<uint8_t> bytes(frames * 4);
  for (std::size_t i = 0; i < frames * 2; ++i) le::put16(&bytes[2 * i], static_cast<uint16_t>(samples[i]));
  ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes the buffer, so a full disk may show only here. fclose stands first so that the
  // file is closed even when an earlier write failed.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace sv
