// The Sonaveil program: the application, its main window and the printout window.
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/FileIo.h"
#include "core/UserConfig.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "userdata/Diary.h"
#include "userdata/ListeningLog.h"
#include "userdata/Programme.h"

namespace {

// SIGTERM and SIGINT (logout, shutdown, Ctrl+C in a terminal) end the program the normal
// way, so the window still writes Setup.dat: the handler only writes a byte that the
// message loop reads.
int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char b = 1;
  [[maybe_unused]] const auto n = ::write(g_signalPipe[0], &b, 1);
}

// The handler is in place before anything else, so a signal that comes early, while the
// window is still being made, is not lost: its byte waits in the socket for the loop.
void catchSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

void quitOnSignals(QCoreApplication& app) {
  if (g_signalPipe[1] < 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
    char b;
    [[maybe_unused]] const auto n = ::read(g_signalPipe[1], &b, 1);
    QCoreApplication::quit();
  });
}

// A CSV into `file` ("-": standard output); 1 and a message when it cannot be.
int writeCsv(const std::string& file, const std::string& csv) {
  if (file == "-") return std::fputs(csv.c_str(), stdout) < 0 ? 1 : 0;
  if (!sv::WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(csv.data()), csv.size())) {
    std::fprintf(stderr, "sonaveil: could not write %s\n", file.c_str());
    return 1;
  }
  return 0;
}

// The listening log (one row per session) or the diary (one row per entry) as CSV; the database
// is only read.
int writeListeningLog(const std::string& file) {
  std::string error;
  const auto sessions = sv::ReadListeningLog(sv::ListeningLogFile(sv::UserDataFolder()), error);
  if (!sessions) {
    std::fprintf(stderr, "sonaveil: %s\n", error.c_str());
    return 1;
  }
  return writeCsv(file, sv::ListeningLogCsv(*sessions));
}

int writeDiary(const std::string& file) {
  std::string error;
  const auto diary = sv::ReadDiary(sv::ListeningLogFile(sv::UserDataFolder()), error);
  if (!diary) {
    std::fprintf(stderr, "sonaveil: %s\n", error.c_str());
    return 1;
  }
  return writeCsv(file, sv::DiaryCsv(*diary));
}

// --list-programmes: the programmes' names, one a line; the files that cannot be read on
// standard error.
int listProgrammes() {
  for (const auto& entry : sv::ProgrammeShelf(sv::ProgrammeFolder(sv::UserDataFolder())).list()) {
    if (entry.programme)
      std::printf("%s\n", entry.programme->name.c_str());
    else
      std::fprintf(stderr, "sonaveil: %s: not a readable programme\n", entry.file.c_str());
  }
  return 0;
}

// --version, --help, --listening-log, --diary and --list-programmes answer without a window or the sound
// server; the exit status when one was asked. `programme` takes the programme --programme names.
std::optional<int> answeredOption(int argc, char** argv, std::optional<sv::Programme>& programme) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--version" || a == "-v") {
      std::printf("sonaveil %s\n", SONAVEIL_VERSION);
      return 0;
    }
    if (a == "--help" || a == "-h") {
      std::printf(
          "Usage: sonaveil [--version] [--help] [--listening-log FILE.csv] [--diary FILE.csv]\n"
          "                [--list-programmes] [--programme NAME] [Qt options]\n"
          "Sound therapy for tinnitus: tone matching, masking noises, nature sounds and music.\n"
          "  --listening-log FILE.csv  writes the listening log (one row per session) as CSV; - for standard output\n"
          "  --diary FILE.csv          writes the diary (one row per entry) as CSV; - for standard output\n"
          "  --list-programmes         prints the names of the programmes\n"
          "  --programme NAME          starts with that programme playing\n");
      return 0;
    }
    if (a == "--listening-log" || a == "--diary") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "sonaveil: %s needs a file name\n", argv[i]);
        return 2;
      }
      return a == "--diary" ? writeDiary(argv[i + 1]) : writeListeningLog(argv[i + 1]);
    }
    if (a == "--list-programmes") return listProgrammes();
    if (a == "--programme") {
      const char* name = i + 1 < argc ? argv[i + 1] : "";
      programme = sv::ProgrammeShelf(sv::ProgrammeFolder(sv::UserDataFolder())).find(name);
      if (!programme) {
        std::fprintf(stderr, "sonaveil: no programme named \"%s\" (--list-programmes shows them)\n", name);
        return 2;
      }
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<sv::Programme> programme;
  if (const std::optional<int> status = answeredOption(argc, argv, programme)) return *status;
  catchSignals();
  // The window size the user chose, through Qt's scale factor; one set in the
  // environment stands.
  sv::ApplyWindowSize(sv::UserConfigFile());
  sv::Application app(argc, argv);
  quitOnSignals(app);
  {
    std::unique_ptr<sv::TForm1> form;
    // Whatever escapes start-up or the message loop is shown; the window is still
    // destroyed the normal way below, so Setup.dat is written. The exit code stays 0.
    sv::RunGuarded(
        [&] {
          sv::TForm1Deps deps;
          deps.welcomeFirst = true;  // on the screen first, the other pages built right after
          form = std::make_unique<sv::TForm1>(std::move(deps));
          form->move(0, 0);
          form->show();
          if (programme) form->startProgramme(*programme);
          app.exec();
          return true;
        },
        sv::ShowException);
  }  // the window's destruction writes Setup.dat and stops the sound output
  // Qt Multimedia's sound server glue can crash while the libraries unload; everything
  // is saved and stopped by now.
  std::fflush(nullptr);
  ::_exit(0);
}
