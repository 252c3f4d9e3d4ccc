#include "sources/MusicFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "core/FileIo.h"
#include "core/LittleEndian.h"
#include "core/Wav.h"
#include "sources/AudioDecoder.h"
#include "sources/Descrambler.h"

namespace sv {

namespace {

// MP3, FLAC, Ogg Vorbis and Opus through the window's progress bar, as the other kinds load.
MusikImport DecodeCompressed(const std::string& path, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                             Meldungen& meldungen, LoadProgress& progress) {
  bool shown = false;
  DecodedMusic d = DecodeMusicFile(path, e.Sprache, [&](double done) {
    if (!shown) {
      progress.busyLamp(true);
      progress.show();
      progress.setMinimum(0);
      progress.setMaximum(10);
      shown = true;
    }
    progress.setPosition(static_cast<int>(std::min(9.0, done * 10)));
    return true;
  });
  if (shown) {
    progress.setPosition(0);
    progress.busyLamp(false);
    progress.hide();
  }
  return TakeDecodedMusic(std::move(d), music, musikPos, e, meldungen);
}

}  // namespace

DecodedMusic DecodeMusicFile(const std::string& path, int32_t sprache,
                             const std::function<bool(double done)>& progress) {
  DecodedMusic d;
  d.path = path;
  auto say = [&](std::string_view text) { d.messages.zeigen(text); };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return d;  // NotOpened
  auto decoder = AudioDecoder::Open(path);
  if (!decoder) {
    say(text::kMeldungKeineKlangdatei.in(sprache));
    d.result = MusikImport::FormatRefused;
    return d;
  }
  // The path is checked now and stored once the file has proved readable.
  if (TEinstellung probe; !probe.setMusikDatei(path)) {
    say(text::kMeldungPfadZuLang.in(sprache));
    d.result = MusikImport::PathTooLong;
    return d;
  }
  const int64_t estimate = std::min(decoder->estimatedFrames(), kMaxDecodedMusicFrames);
  if (!progress(0.0)) {
    d.result = MusikImport::Cancelled;
    return d;
  }
  const DecodeEnd end = DecodeWithin(*decoder, st.st_size, d.samples, [&](int64_t frames) {
    return progress(estimate > 0 ? std::min(1.0, static_cast<double>(frames) / static_cast<double>(estimate)) : 0.0);
  });
  switch (end) {
    case DecodeEnd::Cancelled:
      d.result = MusikImport::Cancelled;
      return d;
    case DecodeEnd::OutOfMemory:
      say(text::kSpeicherZuKlein);
      d.result = MusikImport::OutOfMemory;
      return d;
    case DecodeEnd::Implausible:
      say(text::kMeldungMusikdateiUnplausibel.in(sprache));
      d.result = MusikImport::Damaged;
      return d;
    case DecodeEnd::Whole:
    case DecodeEnd::Cut:
      break;
  }
  const auto frames = static_cast<int64_t>(d.samples.size() / 2);
  // A stream that breaks off early keeps what came before the break, as a short WAV file
  // does; one that breaks off before half of its announced length is called damaged.
  if (frames == 0 || (decoder->error() && 2 * frames < estimate)) {
    say(frames == 0 ? text::kMeldungKeineKlangdatei.in(sprache) : text::kMeldungMusikdateiBeschaedigt.in(sprache));
    d.result = frames == 0 ? MusikImport::FormatRefused : MusikImport::Damaged;
    d.samples = {};
    return d;
  }
  if (end == DecodeEnd::Cut) say(text::kMeldungMusikGekuerzt.in(sprache));
  d.result = MusikImport::Loaded;
  return d;
}

MusikImport TakeDecodedMusic(DecodedMusic&& d, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                             Meldungen& meldungen) {
  if (d.result == MusikImport::OutOfMemory) {
    e.setMusikDatei(d.path);
    music.clear();
  }
  if (d.result == MusikImport::Loaded) {
    e.setMusikDatei(d.path);
    music.frames = static_cast<int32_t>(d.samples.size() / 2);
    music.samples = std::move(d.samples);
    musikPos = 0;
    e.MusikNr = 10;
  }
  d.messages.showIn(meldungen);
  return d.result;
}

MusikImport MusikDateiLaden(const std::string& path, SoundSlot& music, int32_t& musikPos, TEinstellung& e,
                            Meldungen& meldungen, LoadProgress& progress) {
  // A WAV of another format is told so; a file that is no sound of ours (a picture, a kind we do
  // not read) is told which kinds are read.
  auto refuse = [&](MusikImport why = MusikImport::FormatRefused, bool sound = true) {
    meldungen.zeigen((sound ? text::kMeldungWavFormat : text::kMeldungKeineKlangdatei).in(e.Sprache));
    return why;
  };
  if (IsCompressedMusicName(path)) return DecodeCompressed(path, music, musikPos, e, meldungen, progress);
  const char last = path.empty() ? '\0' : path.back();
  const bool plain = last == 'v' || last == 'V';
  const bool scrambled = last == 's' || last == 'S';
  if (!plain && !scrambled) return refuse(MusikImport::KindRefused, false);

  File f = OpenRegularFile(path);
  if (!f) return MusikImport::NotOpened;
  uint8_t raw[kWavHeaderBytes];
  struct stat st {};
  if (std::fread(raw, 1, sizeof raw, f.get()) != sizeof raw || ::fstat(::fileno(f.get()), &st) != 0)
    return refuse(MusikImport::FormatRefused, false);
  const WavHeaderFields h = ParseWavHeader(raw);
  const bool riff = std::memcmp(raw, "RIFF", 4) == 0 && std::memcmp(raw + 8, "WAVE", 4) == 0;
  if (h.rate != kSampleRate || h.bits != 16 || h.channels != 2 || h.blockAlign == 0)
    return refuse(MusikImport::FormatRefused, riff);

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
