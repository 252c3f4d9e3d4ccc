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

// MP3, FLAC, Ogg Vorbis and Opus: decoded whole into memory first, so that a file that
// turns out unreadable changes nothing; then moved into the slot.
MusikImport DecodeCompressed(const std::string& path, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                             Meldungen& meldungen, LoadProgress& progress) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return MusikImport::NotOpened;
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
  const int64_t estimate = std::min(decoder->estimatedFrames(), kMaxDecodedMusicFrames);
  progress.busyLamp(true);
  progress.show();
  progress.setMinimum(0);
  progress.setMaximum(10);
  std::vector<int16_t> decoded;
  const DecodeEnd end = DecodeWithin(*decoder, st.st_size, decoded, [&](int64_t frames) {
    if (estimate > 0) progress.setPosition(static_cast<int>(std::min<int64_t>(9, frames * 10 / estimate)));
  });
  progress.setPosition(0);
  progress.busyLamp(false);
  progress.hide();
  if (end == DecodeEnd::OutOfMemory) {
    e.setMusikDatei(path);
    music.clear();
    meldungen.zeigen(text::kSpeicherZuKlein);
    return MusikImport::OutOfMemory;
  }
  if (end == DecodeEnd::Implausible) {
    meldungen.zeigen(text::kMeldungMusikdateiUnplausibel.in(e.Sprache));
    return MusikImport::Damaged;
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
  if (end == DecodeEnd::Cut) meldungen.zeigen(text::kMeldungMusikGekuerzt.in(e.Sprache));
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

  File f = OpenRegularFile(path);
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
