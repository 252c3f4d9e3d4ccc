// sonaveil-render: writes the therapy mix of a setting into a WAV, FLAC, MP3 or Opus file
// without opening the window. The file is what the program's own export writes right after
// start-up with the same setting, library and music (a WAV file byte for byte).
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/StderrMeldungen.h"
#include "core/Format.h"
#include "core/ProgramFolder.h"
#include "playback/Export.h"
#include "session/Session.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: sonaveil-render [--library FILE] [--setting FILE] [--music FILE] --duration TEXT -o OUT\n"
               "  --duration  minutes, as typed in the program's duration field (\"30\", \"1,5\")\n"
               "  -o          the file to write; its extension chooses the format: .wav, .flac, .mp3 or .opus\n");
  return 2;
}

// Progress on a terminal only: a line redrawn in place.
class TerminalProgress {
 public:
  TerminalProgress() : m_on(::isatty(STDERR_FILENO) != 0) {}
  void show(int permille) {
    if (!m_on || permille == m_last) return;
    m_last = permille;
    std::fprintf(stderr, "\rRendering %5.1f %%", permille / 10.0);
  }
  void done() {
    if (m_on) std::fprintf(stderr, "\r                    \r");
  }

 private:
  bool m_on;
  int m_last = -1;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> library, setting, music, duration, output;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = false;
    if (a == "--library")
      ok = value(library);
    else if (a == "--setting")
      ok = value(setting);
    else if (a == "--music")
      ok = value(music);
    else if (a == "--duration")
      ok = value(duration);
    else if (a == "-o")
      ok = value(output);
    if (!ok) return usage();
  }
  if (!duration || !output) return usage();
  if (!sv::ExportFormatOfName(*output)) {
    std::fprintf(stderr,
                 "sonaveil-render: %s: the file name must end in .wav, .flac, .mp3 or .opus, which chooses the "
                 "format\n",
                 output->c_str());
    return 2;
  }

  sv::StderrMeldungen meldungen;
  sv::LoadProgress silent;
  // Without --setting the program starts as on its first run: the defaults.
  auto state = sv::Session::Start(sv::ProgramFolder(), setting.value_or(std::string{}));
  // Without --library the program's own library is read, as the window reads it, when the
  // setting plays anything of it.
  if (!library && state->librarySoundMissing()) library = state->libraryFile();
  if (library) {
    state->LoadNoises(meldungen, *library);
    state->NaturklangTimerLaden(meldungen, silent, *library);
  }
  // The music loader timer; without a library only the user's own file can be loaded.
  if (library || state->einstellung.MusikNr == 10)
    state->MusikTimerLaden(meldungen, silent, nullptr, library.value_or(std::string{}));
  // A mix without the sounds it names is not the mix: no file rather than a quiet one.
  if (state->librarySoundMissing()) {
    std::fprintf(stderr,
                 "sonaveil-render: the sound library %s is missing or incomplete, and the setting plays its noises, "
                 "nature sound or music; nothing was written\n",
                 library->c_str());
    return 1;
  }
  if (music) {
    state->musikdateiVorgemerkt.clear();  // the file named here, as chosen in the open dialog
    if (state->MusikOeffnen(meldungen, silent, [&] { return music; }) != sv::MusikImport::Loaded) {
      std::fprintf(stderr, "sonaveil-render: could not load the music file %s\n", music->c_str());
      return 1;
    }
  }

  sv::MixExport job;
  // The text as the duration field would hold it.
  const std::string durationText = sv::DurationFieldBytes(sv::Utf8ToUtf16(*duration));
  const auto started = job.start(*output, durationText, state->inputs(), meldungen, state->einstellung.Sprache);
  if (started != sv::MixExport::Start::Started) return 1;
  TerminalProgress progress;
  for (;;) {
    progress.show(job.progress());
    bool clipped = false;
    const auto t = job.tick(state->inputs(), clipped, meldungen);
    if (t == sv::MixExport::Tick::Finished) break;
    if (t == sv::MixExport::Tick::WriteFailed) return 1;
  }
  progress.done();
  return 0;
}
