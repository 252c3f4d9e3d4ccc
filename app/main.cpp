// The Sonaveil program: the application, its main window and the printout window.
#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommandLine.h"
#include "core/FileIo.h"
#include "core/UserConfig.h"
#include "desktop/SingleInstance.h"
#include "session/Session.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/diary/DiaryReport.h"
#include "userdata/AssessmentLog.h"
#include "userdata/CourseLog.h"
#include "userdata/Diary.h"
#include "userdata/ListeningLog.h"
#include "userdata/Programme.h"

namespace sv {
namespace {

// The report the window writes, without a window or a widget (a QGuiApplication is enough): of
// the last `days` days, the setting as Setup.dat holds it, in its language, the diary read from
// the user database and nothing changed. False with `error` when it could not be written; true
// with `rowsMissing` when rows of the diary could not be read (the report says so).
bool WriteDiaryReportAlone(const std::string& file, int days, std::string& error, bool& rowsMissing) {
  const std::unique_ptr<Session> session = Session::Start({});
  const std::string dbFile = ListeningLogFile(UserDataFolder());
  const auto db = UserDatabase::openToRead(dbFile);
  if (db->state() == DatabaseState::Unavailable && std::filesystem::exists(db->file())) {
    error = db->file() + ": " + db->lastError();
    return false;
  }
  // A damaged file is read from every row its pages still hold; the database tells of the rest.
  rowsMissing = db->rowsUnread();
  if (rowsMissing) error = dbFile + ": damaged; the report shows only the rows that could still be read";
  DiaryReport report;
  report.now = std::time(nullptr);
  report.firstDay = ReportFirstDay(report.now, days);
  report.setting = session->einstellung;
  report.musicFile = session->einstellung.musikDateiText();
  report.sprache = session->einstellung.Sprache;
  report.rowsMissing = rowsMissing;
  if (!WriteDiaryReport(file, Diary(db), report)) {
    error = "could not write " + file;
    return false;
  }
  return true;
}

}  // namespace
}  // namespace sv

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

// `quit` ends the program the gentle way once a signal came.
void quitOnSignals(QCoreApplication& app, std::function<void()> quit) {
  if (g_signalPipe[1] < 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [quit = std::move(quit)] {
    char b;
    [[maybe_unused]] const auto n = ::read(g_signalPipe[1], &b, 1);
    quit();
  });
}

// The sound server knows the stream by the program's name, launcher id and icon (the system's
// mixers show them, and a volume the user gave it is restored by them at the next start) and
// as music. Read by the sound client library when it connects; a value the user set stands.
void nameTheSoundStream() {
  ::setenv("PULSE_PROP_OVERRIDE",
           "application.name='Sonaveil' application.id='org.example.sonaveil.Sonaveil' "
           "application.icon_name='org.example.sonaveil.Sonaveil'",
           0);
  ::setenv("PULSE_PROP", "media.role='music'", 0);
}

// A CSV into `file` ("-": standard output; a FIFO or a device as a stream); 1 and a message
// when any of it could not be written.
int writeCsv(const std::string& file, const std::string& csv) {
  const bool written = file == "-"
                           ? std::fwrite(csv.data(), 1, csv.size(), stdout) == csv.size() && std::fflush(stdout) == 0
                           : sv::WriteToNamedPlace(file, reinterpret_cast<const uint8_t*>(csv.data()), csv.size());
  if (!written) {
    std::fprintf(stderr, "sonaveil: could not write %s\n", file == "-" ? "to standard output" : file.c_str());
    return 1;
  }
  return 0;
}

// The listening log (one row per session) or the diary (one row per entry) as CSV; the database
// is only read. A damaged database gives the rows that still read, a message and status 1.
template <class Read, class Csv>
int writeUserData(const std::string& file, Read read, Csv csv) {
  std::string error;
  const auto rows = read(sv::UserDatabaseFile(sv::UserDataFolder()), error);
  if (!error.empty()) std::fprintf(stderr, "sonaveil: %s\n", error.c_str());
  if (!rows) return 1;
  const int status = writeCsv(file, csv(*rows));
  return error.empty() ? status : 1;
}

// --report: the diary's report for the doctor, as the window writes it; status 1 when it could
// not be written or rows of the diary could not be read (the report says so too).
int writeReport(char* programName, const std::string& file, int days) {
  // No display is needed: the report is drawn offscreen, and no widget is made.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char* qtArgv[] = {programName, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  std::string error;
  bool rowsMissing = false;
  const bool written = sv::WriteDiaryReportAlone(file, days, error, rowsMissing);
  if (!error.empty()) std::fprintf(stderr, "sonaveil: %s\n", error.c_str());
  return written && !rowsMissing ? 0 : 1;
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

// --version, --help, --listening-log, --diary, --assessments, --report and --list-programmes answer without a
// window or the sound server: the exit status when one was asked. `programme` takes the
// programme --programme names.
std::optional<int> answeredOption(const sv::CommandLine& c, char* programName,
                                  std::optional<sv::Programme>& programme) {
  using Action = sv::CommandLine::Action;
  switch (c.action) {
    case Action::Error:
      std::fprintf(stderr, "sonaveil: %s\n", c.error.c_str());
      return 2;
    case Action::Version:
      std::printf("sonaveil %s\n", SONAVEIL_VERSION);
      return 0;
    case Action::Help:
      std::printf(
          "Usage: sonaveil [--version] [--help] [--listening-log FILE.csv] [--diary FILE.csv] [--assessments "
          "FILE.csv]\n"
          "                [--course-log FILE.csv] [--tray] [--setup]\n"
          "                [--report FILE.pdf [--days N]] [--list-programmes] [--programme NAME] [Qt options]\n"
          "Sound therapy for tinnitus: tone matching, masking noises, nature sounds and music.\n"
          "  --listening-log FILE.csv  writes the listening log (one row per session) as CSV; - for standard output\n"
          "  --diary FILE.csv          writes the diary (one row per entry) as CSV; - for standard output\n"
          "  --assessments FILE.csv    writes the tinnitus assessments (one row per measure) as CSV; - for standard "
          "output\n"
          "  --course-log FILE.csv     writes the course's progress (lessons read, exercises done) as CSV; -: "
          "standard\n"
          "                            output\n"
          "  --report FILE.pdf         writes the diary's report for the doctor as PDF\n"
          "  --days N                  the report's period: the last N days (default 90)\n"
          "  --list-programmes         prints the names of the programmes\n"
          "  --programme NAME          starts with that programme playing\n"
          "  --tray                    starts with the window hidden, its icon in the tray\n"
          "  --setup                   opens the assistant of the first start (language, listening, match, goal)\n");
      return 0;
    case Action::ListeningLog:
      return writeUserData(c.file, sv::ReadListeningLog, sv::ListeningLogCsv);
    case Action::Diary:
      return writeUserData(c.file, sv::ReadDiary, sv::DiaryCsv);
    case Action::Assessments:
      return writeUserData(c.file, sv::ReadAssessments, sv::AssessmentsCsv);
    case Action::CourseLog:
      return writeUserData(c.file, sv::ReadCourseLog, sv::CourseLogCsv);
    case Action::Report:
      return writeReport(programName, c.file, c.days);
    case Action::ListProgrammes:
      return listProgrammes();
    case Action::Window:
      break;
  }
  if (c.programme) {
    programme = sv::ProgrammeShelf(sv::ProgrammeFolder(sv::UserDataFolder())).find(*c.programme);
    if (!programme) {
      std::fprintf(stderr, "sonaveil: no programme named \"%s\" (--list-programmes shows them)\n",
                   c.programme->c_str());
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<sv::Programme> programme;
  // Our options first; Qt gets only what is left, never a value of ours.
  const sv::CommandLine commandLine = sv::ParseCommandLine(argc, argv);
  if (const std::optional<int> status = answeredOption(commandLine, argv[0], programme)) return *status;
  std::vector<char*> qtArgs;
  for (const int i : commandLine.qtArguments) qtArgs.push_back(argv[i]);
  catchSignals();
  // The window size the user chose, through Qt's scale factor; one set in the
  // environment stands.
  sv::ApplyWindowSize(sv::UserConfigFile());
  nameTheSoundStream();
  int qtArgc = static_cast<int>(qtArgs.size());
  qtArgs.push_back(nullptr);
  sv::Application app(qtArgc, qtArgs.data());
  // One copy a user: a later start hands its request to the first and ends.
  std::unique_ptr<sv::TForm1> form;
  sv::SingleInstance instance(sv::SingleInstance::DefaultPath());
  const bool first = instance.claim([&form](const sv::SingleInstance::Request& r) {
    if (!form) return;
    if (!r.programme) {
      form->bringToFront();
    } else if (const auto p = sv::ProgrammeShelf(sv::ProgrammeFolder(sv::UserDataFolder())).find(*r.programme)) {
      form->startProgramme(*p);
    }
  });
  if (!first) {
    sv::SingleInstance::Request request;
    if (programme) request.programme = programme->name;
    if (instance.handOver(request)) return 0;
    // Two copies would play over each other and write the same files: this one gives way.
    std::fprintf(stderr,
                 "sonaveil: another Sonaveil runs but does not answer (it may be stopped or hang); this start ends. "
                 "Close the other one, or end it if it hangs, and start again.\n");
    return 1;
  }
  // A signal fades out what plays, then closes the window; before the window exists it just ends.
  quitOnSignals(app, [&form] {
    if (form)
      form->quitGently();
    else
      QCoreApplication::quit();
  });
  {
    // Whatever escapes start-up or the message loop is shown; the window is still
    // destroyed the normal way below, so Setup.dat is written. The exit code stays 0.
    sv::RunGuarded(
        [&] {
          sv::TForm1Deps deps;
          deps.setup = commandLine.setup ? sv::TForm1Deps::Setup::Now : sv::TForm1Deps::Setup::FirstStart;
          form = sv::TForm1::Start(std::move(deps), programme ? &*programme : nullptr, commandLine.tray);
          // Closed for good (not hidden while sound plays), even while hidden: the program ends.
          QObject::connect(form.get(), &sv::TForm1::closedForGood, &app, &QCoreApplication::quit, Qt::QueuedConnection);
          app.exec();
          return true;
        },
        sv::ShowException);
    form.reset();
  }  // the window's destruction writes Setup.dat and stops the sound output
  // Qt Multimedia's sound server glue can crash while the libraries unload; everything
  // is saved and stopped by now.
  std::fflush(nullptr);
  ::_exit(0);
}
