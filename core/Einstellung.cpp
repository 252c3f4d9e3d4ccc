/*
 * Turns the setting record into its 624-byte image and back through one shared field walk, run by
 * a Writer or a Reader. Overlaying a file's bytes and applying the defaults both change that image
 * by offset and read it back. The rest keeps the music path terminated and the frequency
 * multipliers in range.
 */
#include "core/Einstellung.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/LittleEndian.h"

namespace sv {

namespace {

// Walks the record in file order; the same walk writes and reads the image, so the
// layout is stated once.
template <class Io>
void walk(Io& io, auto& e) {
  // The fifteen fields up to TremFreqR take 4 bytes each, 60 in all, which is where
  // EinstellungVorgaben starts zeroing. A field added or moved shifts the offsets after it, and
  // that range has to follow.
  io.i32(e.EinfuehrungGelesen);
  io.i32(e.Sprache);
  io.i32(e.KerbModus);
  for (auto* f : {&e.TinnFreqL, &e.TinnFreqR, &e.TinnFreqVolL, &e.TinnFreqVolR, &e.VibratoStaerkeL, &e.VibratoStaerkeR,
                  &e.TremoloStaerkeL, &e.TremoloStaerkeR, &e.VibFreqL, &e.VibFreqR, &e.TremFreqL, &e.TremFreqR})
    io.f32(*f);
  for (auto& pair : e.GeraeuschVol) {
    io.f32(pair[0]);
    io.f32(pair[1]);
  }
  io.f32(e.KerbBreite);
  for (auto* f : {&e.AbgleichVonL, &e.AbgleichBisL, &e.AbgleichVonR, &e.AbgleichBisR}) io.f32(*f);
  io.i32(e.TonAusL);
  io.i32(e.TonAusR);
  io.i32(e.ImmerNeu);
  io.f32(e.NaturklangVolL);
  io.f32(e.NaturklangVolR);
  io.i32(e.NaturklangNr);
  io.f32(e.MusikVolL);
  io.f32(e.MusikVolR);
  io.i32(e.MusikNr);
  for (auto& pair : e.GeraeuschEin) {
    io.i32(pair[0]);
    io.i32(pair[1]);
  }
  io.raw(e.Reserved308.data(), e.Reserved308.size());
  io.i32(e.NaturklangEinL);
  io.i32(e.NaturklangEinR);
  io.i32(e.MusikEinL);
  io.i32(e.MusikEinR);
  io.i32(e.FreqFaktorR);
  io.i32(e.FreqFaktorL);
  io.raw(e.MusikDatei.data(), e.MusikDatei.size());
}

// p advances by each field's size, so the walk must add up to exactly kEinstellungBytes, the
// length of the array it runs over.
struct Writer {
  uint8_t* p;
  void i32(int32_t v) { p = le::put32(p, static_cast<uint32_t>(v)); }
  void f32(float v) { p = le::put32(p, std::bit_cast<uint32_t>(v)); }
  void raw(const void* src, std::size_t n) {
    std::memcpy(p, src, n);
    p += n;
  }
};

struct Reader {
  const uint8_t* p;
  void i32(int32_t& v) { v = static_cast<int32_t>(le::get32(p)), p += 4; }
  void f32(float& v) { v = std::bit_cast<float>(le::get32(p)), p += 4; }
  void raw(void* dst, std::size_t n) {
    std::memcpy(dst, p, n);
    p += n;
  }
};

}  // namespace

TEinstellung::Bytes TEinstellung::toBytes() const {
  Bytes bytes{};
  Writer w{bytes.data()};
  walk(w, *this);
  return bytes;
}

TEinstellung TEinstellung::fromBytes(const Bytes& bytes) {
  TEinstellung e;
  Reader r{bytes.data()};
  walk(r, e);
  return e;
}

void TEinstellung::overlayBytes(const uint8_t* data, std::size_t size) {
  Bytes bytes = toBytes();
  // A 100-byte file replaces offsets 0 to 99; the record's own values fill the rest.
  std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
  *this = fromBytes(bytes);
}

std::string TEinstellung::musikDateiText() const {
  const auto end = std::find(MusikDatei.begin(), MusikDatei.end(), '\0');
  return std::string(MusikDatei.begin(), end);
}

bool TEinstellung::setMusikDatei(const std::string& path) {
  // An embedded NUL is refused because musikDateiText would cut the path there. With 259
  // characters the terminator lands on the last byte.
  if (path.size() > kMusikDateiMaxChars || path.find('\0') != std::string::npos) return false;
  // Only the path and its terminator are written; bytes after the terminator stay.
  std::copy(path.begin(), path.end(), MusikDatei.begin());
  MusikDatei[path.size()] = '\0';
  return true;
}

void EinstellungVorgaben(TEinstellung& e) {
  // Every byte from offset 60 to 355 becomes zero; the fields before it get their values.
  TEinstellung::Bytes bytes = e.toBytes();
  // Offset 60 is the start of GeraeuschVol and 356 is FreqFaktorR, so the multipliers and the
  // music path survive. KerbBreite becomes 0, which kerbBreiteOktaven reads as one octave.
  std::fill(bytes.begin() + 60, bytes.begin() + 356, uint8_t{0});
  TEinstellung d = TEinstellung::fromBytes(bytes);
  d.Sprache = 1;
  d.KerbModus = 0;
  d.TinnFreqL = d.TinnFreqR = 1000.0f;
  d.TinnFreqVolL = d.TinnFreqVolR = 0.0f;
  d.VibratoStaerkeL = d.VibratoStaerkeR = 0.0f;
  d.TremoloStaerkeL = d.TremoloStaerkeR = 0.0f;
  d.VibFreqL = d.VibFreqR = d.TremFreqL = d.TremFreqR = 2.0f;
  e = d;
}

// Only 1 and 2 are kept: 0 and 3 both become 1.
void FreqFaktorenNormalisieren(TEinstellung& e) {
  for (int32_t* f : {&e.FreqFaktorR, &e.FreqFaktorL})
    if (*f <= 0 || *f > 2) *f = 1;
}

}  // namespace sv
