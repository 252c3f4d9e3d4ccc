#include "sources/MusicFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/FileIo.h"
#include "core/LittleEndian.h"
#include "core/Wav.h"
#include "sources/AudioDecoder.h"
#include "sources/Descrambler.h"

namespace sv {

namespace {

// At most what a WAV file's 32-bit sizes can describe, as for the program's own format.
constexpr int64_t kMaxMusicFrames = (int64_t{0xFFFFFFFF} - 36) / 4;

// MP3, FLAC, Ogg Vorbis and Opus: decoded whole into memory first, so that a file that
// turns out unreadable changes nothing; then moved into the slot.
MusikImport DecodeCompressed(const std::string& path, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                             Meldungen& meldungen, LoadProgress& progress) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return MusikImport::NotOpened;
  auto decoder = AudioDecoder::Open(path);
  if (!decoder) {
    meldungen.zeigen(text::kMeldungWavFormat.in(e.Sprache));
    return MusikImport::FormatRefused;
  }
  // The path is checked now and stored once the file has proved readable.
  if (TEinstellung probe; !probe.setMusikDatei(path)) {
    meldungen.zeigen(text::kMeldungPfadZuLang.in(e.Sprache));
    return MusikImport::PathTooLong;
  }
  const int64_t estimate = std::min(decoder->estimatedFrames(), kMaxMusicFrames);
  progress.busyLamp(true);
  progress.show();
  progress.setMinimum(0);
  progress.setMaximum(10);
  auto done = [&] {
    progress.setPosition(0);
    progress.busyLamp(false);
    progress.hide();
  };
  std::vector<int16_t> decoded;
  bool tooLong = false;
  try {
    // Room for what the header announces, but no more than the file can plausibly hold (16
    // bytes of sound for each byte of file, well above MP3's ratio): a damaged header must
    // not make us reserve gigabytes. A longer stream grows the buffer as it decodes.
    const int64_t plausible = static_cast<int64_t>(st.st_size) * 4;
    decoded.reserve(2 * static_cast<std::size_t>(std::min(estimate, plausible)) + 2 * 65536);
    while (decoder->read(decoded, 16384)) {
      const int64_t frames = static_cast<int64_t>(decoded.size() / 2);
      if (frames > kMaxMusicFrames) {
        tooLong = true;
        break;
      }
      if (estimate > 0) progress.setPosition(static_cast<int>(std::min<int64_t>(9, frames * 10 / estimate)));
    }
  } catch (const std::bad_alloc&) {
    tooLong = true;
  } catch (const std::length_error&) {
    tooLong = true;
  }
  done();
  if (tooLong) {
    e.setMusikDatei(path);
    music.clear();
    meldungen.zeigen(text::kSpeicherZuKlein);
    return MusikImport::OutOfMemory;
  }
  const auto frames = static_cast<int64_t>(decoded.size() / 2);
  // A stream that breaks off early keeps what came before the break, as a short WAV file
  // does; one that breaks off before half of its announced length is called damaged.
  if (frames == 0 || (decoder->error() && 2 * frames < estimate)) {
    meldungen.zeigen(frames == 0 ? text::kMeldungWavFormat.in(e.Sprache)
                                 : text::kMeldungMusikdateiBeschaedigt.in(e.Sprache));
    return frames == 0 ? MusikImport::FormatRefused : MusikImport::Damaged;
  }
  e.setMusikDatei(path);
  music.samples = std::move(decoded);
  music.frames = static_cast<int32_t>(frames);
  musikPos = 0;
  e.MusikNr = 10;
  return MusikImport::Loaded;
}

}  // namespace

MusikImport MusikDateiLaden(const std::string& path, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                            Meldungen& meldungen, LoadProgress& progress) {
  auto refuse = [&](MusikImport why = MusikImport::FormatRefused) {
    meldungen.zeigen(text::kMeldungWavFormat.in(e.Sprache));
    return why;
  };
  if (IsCompressedMusicName(path)) return DecodeCompressed(path, music, musikPos, e, meldungen, progress);
  const char last = path.empty() ? '\0' : path.back();
  const bool plain = last == 'v' || last == 'V';
  const bool scrambled = last == 's' || last == 'S';
  if (!plain && !scrambled) return refuse(MusikImport::KindRefused);

  File f = OpenFile(path, "rb");
  if (!f) return MusikImport::NotOpened;
  uint8_t raw[kWavHeaderBytes];
  struct stat st {};
  if (std::fread(raw, 1, sizeof raw, f.get()) != sizeof raw || ::fstat(::fileno(f.get()), &st) != 0) return refuse();
  const WavHeaderFields h = ParseWavHeader(raw);
  if (h.rate != kSampleRate || h.bits != 16 || h.channels != 2 || h.blockAlign == 0) return refuse();

  // frame count = (RIFF size - 36) / block align. A file shorter than its header claims
  // plays silence for the rest, but a header is believed only up to twice the data the
  // file really holds: a damaged header must not make us reserve gigabytes.
  const int64_t claimedBytes = int64_t{h.riffSize} - 36;
  const int64_t frames = claimedBytes / h.blockAlign;
  const int64_t present = st.st_size - kWavHeaderBytes;
  if (frames < 0) return refuse();
  if (4 * frames > 2 * present + 4) {
    meldungen.zeigen(text::kMeldungMusikdateiBeschaedigt.in(e.Sprache));
    return MusikImport::Damaged;
  }

  if (!e.setMusikDatei(path)) {
    meldungen.zeigen(text::kMeldungPfadZuLang.in(e.Sprache));
    return MusikImport::PathTooLong;
  }
  if (!music.reserve(static_cast<int32_t>(frames))) {
    meldungen.zeigen(text::kSpeicherZuKlein);
    return MusikImport::OutOfMemory;
  }
  music.frames = 0;  // the slot is given its length once all samples are in

  progress.busyLamp(true);
  progress.show();
  progress.setMinimum(0);
  progress.setMaximum(10);
  const std::size_t words = 2 * static_cast<std::size_t>(frames);
  const std::size_t chunk = words / 10;
  int16_t* w = music.samples.data();
  std::size_t at = 0, got = 0;
  auto read = [&](std::size_t n) {
    const std::size_t r = std::fread(w + at, 2, n, f.get());  // a short file leaves zeros
    if (got == at) got += r;                                  // words read without a gap from the start
    at += n;
  };
  for (int i = 0; i < 10; ++i) {
    progress.setPosition(i);
    read(chunk);
  }
  read(words - 10 * chunk);
  // Only what was read is decoded: the missing tail stays silent, for *.vas as for *.wav
  // (a half word at the end of the file is dropped too).
  std::fill(w + got, w + words, int16_t{0});
  if (scrambled) {
    DescrambleWords(w, got, 0);
  } else {
    for (std::size_t i = 0; i < got; ++i) w[i] = static_cast<int16_t>(le::get16(reinterpret_cast<uint8_t*>(w + i)));
  }
  progress.setPosition(0);
  progress.busyLamp(false);
  music.frames = static_cast<int32_t>(frames);
  musikPos = 0;
  e.MusikNr = 10;
  progress.hide();
  return MusikImport::Loaded;
}

}  // namespace sv
