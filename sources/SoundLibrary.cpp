#include "sources/SoundLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FileIo.h"
#include "core/LittleEndian.h"
#include "sources/Descrambler.h"

namespace sv {

namespace {

// Reads `words` stored sample words; a short read leaves the rest as zeros.
void readWords(std::FILE* f, int16_t* dst, std::size_t words) { std::fread(dst, 2, words, f); }

// Reads and descrambles `words` words in one pass: each piece is descrambled while it is
// still in the cache. `until(i)`, asked before the piece that starts at word i, may end that
// piece earlier (the progress marks).
template <class Until>
void readDescrambled(std::FILE* f, int16_t* w, std::size_t words, Until until) {
  constexpr std::size_t kPiece = 131072;  // words: 256 KiB, within the second-level cache
  for (std::size_t i = 0; i < words;) {
    const std::size_t end = std::min({words, i + kPiece, until(i)});
    readWords(f, w + i, end - i);
    DescrambleWords(w + i, end - i, i);
    i = end;
  }
}

}  // namespace

int64_t LibraryHeader::offsetOf(int k) const {
  int64_t sum = 0;
  for (int i = 0; i < k; ++i) sum += length[i];
  return kLibraryHeaderBytes + 4 * sum;
}

std::optional<LibraryHeader> ReadLibraryHeader(std::FILE* file) {
  // Only the counts and the used part of the length table are read; the file must still
  // hold the whole 40816-byte header.
  uint8_t counts[8];
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(counts, 1, sizeof counts, file) != sizeof counts)
    return std::nullopt;
  LibraryHeader h;
  h.n0 = static_cast<int32_t>(le::get32(counts));
  h.n1 = static_cast<int32_t>(le::get32(counts + 4));
  if (h.n0 < 0 || h.n0 > kNoisePlaces || h.n1 < 0 || h.n1 > kLibraryTableEntries - kNoisePlaces - kMusicEntries)
    return std::nullopt;
  struct stat st {};
  if (::fstat(::fileno(file), &st) != 0 || st.st_size < kLibraryHeaderBytes) return std::nullopt;
  const auto used = static_cast<std::size_t>(h.entryCount());
  std::vector<uint8_t> table(4 * used);
  if (std::fseek(file, 8 + kLibraryUninterpretedBytes, SEEK_SET) != 0 ||
      std::fread(table.data(), 1, table.size(), file) != table.size())
    return std::nullopt;
  h.length.resize(used);
  int64_t end = kLibraryHeaderBytes;
  for (std::size_t k = 0; k < used; ++k) {
    h.length[k] = static_cast<int32_t>(le::get32(table.data() + 4 * k));
    if (h.length[k] < 0) return std::nullopt;
    end += 4 * int64_t{h.length[k]};
    if (end > st.st_size) return std::nullopt;
  }
  std::fseek(file, kLibraryHeaderBytes, SEEK_SET);  // where the first entry's data begins
  return h;
}

LibraryFile::Open LibraryFile::open(const std::string& path) {
  m_file = OpenRegularFile(path);
  if (!m_file) return Open::CannotOpen;
  const auto h = ReadLibraryHeader(m_file.get());
  if (!h) return Open::Damaged;
  m_header = *h;
  return Open::Ok;
}

bool LibraryFile::ReadEntry(int k, std::vector<int16_t>& samples) {
  samples.assign(2 * static_cast<std::size_t>(m_header.length[k]), 0);
  if (std::fseek(m_file.get(), static_cast<long>(m_header.offsetOf(k)), SEEK_SET) != 0) return false;
  if (std::fread(samples.data(), 2, samples.size(), m_file.get()) != samples.size()) return false;
  DescrambleWords(samples.data(), samples.size(), 0);
  return true;
}

void TSoundLibrary::GeraeuscheLaden(SoundSlots& slots) {
  File f = OpenRegularFile(m_path);
  if (!f) {
    m_meldungen.zeigen(text::kFileError);
    return;
  }
  const auto header = ReadLibraryHeader(f.get());
  if (!header) {
    m_meldungen.zeigen(text::kFileError);
    return;
  }
  for (int i = 0; i < header->n0; ++i) {
    SoundSlot& slot = slots.noise[i];
    const int32_t frames = header->length[i];
    if (!slot.reserve(frames)) {
      m_meldungen.zeigen(text::kSpeicherZuKlein);
      std::fseek(f.get(), 4L * frames, SEEK_CUR);
      continue;
    }
    readDescrambled(f.get(), slot.samples.data(), slot.samples.size(), [](std::size_t) { return SIZE_MAX; });
  }
}

void TSoundLibrary::NaturklangLaden(int32_t k, SoundSlots& slots) { loadWithProgress(Group::Nature, k, slots.nature); }

void TSoundLibrary::MusikLaden(int32_t m, SoundSlots& slots) { loadWithProgress(Group::Music, m, slots.music); }

void TSoundLibrary::loadWithProgress(Group group, int32_t number, SoundSlot& slot) {
  m_progress.show();
  File f = OpenRegularFile(m_path);
  if (!f) {
    m_meldungen.zeigen(text::kFileError);
    if (group == Group::Nature) m_meldungen.zeigen(mitPfad(text::kCouldNotOpen, m_path));
    m_progress.hide();
    return;
  }
  // A damaged header, or a number without a table entry, leaves the slot as it was.
  const auto header = ReadLibraryHeader(f.get());
  int entry = -1;
  if (header) {
    if (group == Group::Nature && number >= 0 && number < header->n1) entry = header->n0 + number;
    if (group == Group::Music && number >= 0 && number <= kMusicEntries)
      entry = header->n0 + header->n1 + (number == 0 ? 0 : number - 1);
  }
  if (entry < 0) {
    m_meldungen.zeigen(text::kFileError);
    m_progress.hide();
    return;
  }
  std::fseek(f.get(), static_cast<long>(header->offsetOf(entry)), SEEK_SET);

  if (!slot.reserve(header->length[entry])) {
    m_meldungen.zeigen(text::kSpeicherZuKlein);
    m_progress.hide();
    return;
  }
  m_progress.setMinimum(0);
  m_progress.setPosition(1);
  m_progress.setMaximum(12);
  const std::size_t words = slot.samples.size();
  int16_t* w = slot.samples.data();
  int position = 2;
  m_progress.setPosition(position);
  // The position advances whenever the word about to be descrambled lies past the mark.
  const std::size_t step = words / 10;
  std::size_t mark = step;
  readDescrambled(f.get(), w, words, [&](std::size_t i) {
    if (i > mark) {
      m_progress.setPosition(++position);
      mark += step;
    }
    return mark >= i ? mark + 1 : i + 1;
  });
  f.reset();
  m_progress.hide();
}

}  // namespace sv
