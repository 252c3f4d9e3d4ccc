// sonaveil-library: builds, lists and unpacks the sound library sv.dll, and writes
// scrambled music files (*.vas).
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/FileIo.h"
#include "core/Wav.h"
#include "sources/SoundLibrary.h"
#include "tools/LibraryWriter.h"

namespace {

using namespace sv;

// The return value doubles as the exit status, so a command can report and leave with one return
// statement. Status 1 means the command was understood but failed; usage() gives 2 for a bad
// command line.
int fail(const std::string& message) {
  std::fprintf(stderr, "sonaveil-library: %s\n", message.c_str());
  return 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: sonaveil-library build MANIFEST -o FILE\n"
               "       sonaveil-library list FILE\n"
               "       sonaveil-library extract FILE GROUP INDEX -o OUT.wav   (GROUP: noise, nature, music)\n"
               "       sonaveil-library scramble IN.wav -o OUT.vas\n");
  return 2;
}

// Each manifest line is a group word followed by a path. WriteLibrary is called once, after all
// lines have been read and decoded, so a bad line ends the command before the output is touched.
// The price is that all samples sit in memory together.
int build(const std::string& manifest, const std::string& out) {
  std::ifstream in(manifest);
  if (!in) return fail("cannot open " + manifest);
  std::vector<LibraryEntry> entries;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Counted before the blank-line test, so the number in an error message matches what a text
    // editor shows.
    ++lineNo;
    std::istringstream words(line);
    std::string group, path;
    if (!(words >> group)) continue;  // blank line
    // Takes the rest of the line after the gap, so a path may contain spaces: "nature my
    // files/rain.wav" gives "my files/rain.wav". With nothing after the group the read fails and
    // path stays empty, which is caught below.
    std::getline(words >> std::ws, path);
    EntryGroup g;
    if (group == "noise")
      g = EntryGroup::Noise;
    else if (group == "nature")
      g = EntryGroup::Nature;
    else if (group == "music")
      g = EntryGroup::Music;
    else
      return fail(manifest + ":" + std::to_string(lineNo) + ": unknown group '" + group + "'");
    if (path.empty()) return fail(manifest + ":" + std::to_string(lineNo) + ": no path");
    std::string error;
    auto pcm = ReadStereoWav(path, error);
    if (!pcm) return fail(error);
    entries.push_back({g, std::move(pcm->samples)});
  }
  // An empty string means success here, as in openLibrary.
  const std::string error = WriteLibrary(out, entries);
  return error.empty() ? 0 : fail(error);
}

// Opens a library for the commands below; an empty error when it could be read.
std::string openLibrary(LibraryFile& lib, const std::string& path) {
  switch (lib.open(path)) {
    case LibraryFile::Open::Ok:
      return {};
    case LibraryFile::Open::CannotOpen:
      return "cannot open " + path;
    case LibraryFile::Open::Damaged:
      break;
  }
  return path + " is damaged or not a sound library";
}

int list(const std::string& path) {
  LibraryFile lib;
  if (const std::string error = openLibrary(lib, path); !error.empty()) return fail(error);
  const LibraryHeader& h = lib.header();
  std::printf("N0 %d\nN1 %d\n", h.n0, h.n1);
  // k runs through the whole container, while the printed index restarts in each group and is the
  // number extract expects.
  for (int k = 0; k < h.entryCount(); ++k) std::printf("%s %d %d\n", h.groupOf(k), h.indexInGroup(k), h.length[k]);
  return 0;
}

int extract(const std::string& path, const std::string& group, const std::string& indexText, const std::string& out) {
  LibraryFile lib;
  if (const std::string error = openLibrary(lib, path); !error.empty()) return fail(error);
  const LibraryHeader* h = &lib.header();
  char* end = nullptr;
  const long index = std::strtol(indexText.c_str(), &end, 10);
  // strtol stops at the first character it can't use, so "7x" leaves end on the x. Empty text
  // needs its own test because end would then already be on the terminator. A number too large for
  // long is clamped and fails the range test below.
  if (indexText.empty() || *end != '\0') return fail("bad index '" + indexText + "'");
  long first = 0, count = 0;
  if (group == "noise")
    first = 0, count = h->n0;
  else if (group == "nature")
    first = h->n0, count = h->n1;
  else if (group == "music")
    first = h->n0 + h->n1, count = kMusicEntries;
  else
    return fail("unknown group '" + group + "'");
  if (index < 0 || index >= count) return fail("no " + group + " entry " + indexText);
  // Groups lie one after another, so with n0 = 12 the request "nature 3" becomes entry 15.
  const int k = static_cast<int>(first + index);
  std::vector<int16_t> samples;
  if (!lib.ReadEntry(k, samples)) return fail("cannot read " + path);
  // Samples are interleaved left and right, so the frame count is half the vector's size.
  if (!WriteStereoWav(out, samples.data(), samples.size() / 2)) return fail("cannot write " + out);
  return 0;
}

int scramble(const std::string& in, const std::string& out) {
  std::string error;
  const auto pcm = ReadStereoWav(in, error);
  if (!pcm) return fail(error);
  if (!WriteScrambledWav(out, pcm->samples)) return fail("cannot write " + out);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The program name is dropped, so a[0] is the command. Each test below checks n first, which
  // keeps the later indexes in range.
  const std::vector<std::string> a(argv + 1, argv + argc);
  const auto n = a.size();
  if (n == 4 && a[0] == "build" && a[2] == "-o") return build(a[1], a[3]);
  if (n == 2 && a[0] == "list") return list(a[1]);
  if (n == 6 && a[0] == "extract" && a[4] == "-o") return extract(a[1], a[2], a[3], a[5]);
  if (n == 4 && a[0] == "scramble" && a[2] == "-o") return scramble(a[1], a[3]);
  return usage();
}
