/*
 * Writes 16-bit stereo samples to disk in scrambled form, either as a container with a header and
 * length table or behind a WAV header. Both writers share one scrambling helper and treat a failed
 * close as a failed write.
 */
#include "tools/LibraryWriter.h"

#include <cstdio>
#include <memory>

#include "core/FileIo.h"
#include "core/LittleEndian.h"
#include "core/Wav.h"
#include "sources/Descrambler.h"
#include "sources/SoundLibrary.h"

namespace sv {

namespace {

// The key starts afresh on each call, so no container entry depends on those before it. An empty
// block writes nothing and succeeds.
bool writeScrambled(std::FILE* f, const std::vector<int16_t>& samples) {
  Descrambler key;
  key.reset();
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) le::put16(&bytes[2 * i], key.scramble(samples[i]));
  return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

}  // namespace

// The whole list is checked before the file is opened, so a rejected list leaves an existing file
// untouched.
std::string WriteLibrary(const std::string& path, const std::vector<LibraryEntry>& entries) {
  int counts[3] = {0, 0, 0};
  int lastGroup = 0;
  for (const auto& e : entries) {
    const int g = static_cast<int>(e.group);
    if (g < lastGroup) return "entries must come in the order noise, nature, music";
    lastGroup = g;
    ++counts[g];
    if (e.samples.size() % 2 != 0 || e.samples.size() / 2 > 0x7FFFFFFF) return "an entry has a bad length";
  }
  if (counts[0] > kNoisePlaces) return "more than 100 noise entries";
  if (entries.size() > static_cast<std::size_t>(kLibraryTableEntries)) return "more than 10100 entries";

  std::vector<uint8_t> header(kLibraryHeaderBytes, 0);
  le::put32(header.data(), static_cast<uint32_t>(counts[0]));
  le::put32(header.data() + 4, static_cast<uint32_t>(counts[1]));
  // The table counts stereo frames: 88200 samples are stored as 44100. Slots past the last entry
  // stay zero.
  for (std::size_t k = 0; k < entries.size(); ++k)
    le::put32(header.data() + 8 + kLibraryUninterpretedBytes + 4 * k,
              static_cast<uint32_t>(entries[k].samples.size() / 2));
  File f = OpenFile(path, "wb");
  if (!f) return "cannot create " + path;
  bool ok = std::fwrite(header.data(), 1, header.size(), f.get()) == header.size();
  for (const auto& e : entries) ok = ok && writeScrambled(f.get(), e.samples);
  // The close stands first so that it runs even after a failed write; it flushes buffered data and
  // can itself fail.
  ok = std::fclose(f.release()) == 0 && ok;
  return ok ? std::string{} : "cannot write " + path;
}

bool WriteScrambledWav(const std::string& path, const std::vector<int16_t>& samples) {
  File f = OpenFile(path, "wb");
  if (!f) return false;
  bool ok = WriteWavHeader(f.get(), 2, kSampleRate, 16, static_cast<uint32_t>(samples.size() / 2));
  ok = ok && writeScrambled(f.get(), samples);
  return std::fclose(f.release()) == 0 && ok;
}

}  // namespace sv
