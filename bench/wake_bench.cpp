// A night on a laptop: what the program costs the processor while nothing plays and while a
// night setting (the twelve noises and a nature sound) plays behind a closed window, against
// `paplay` of the same sound in the same run; and how soon the first sound follows the opening.
//   sonaveil-wakebench [SECONDS] [--ever-new]   (needs a sound server; see bench/wakeups.sh)
// Wake-ups are the voluntary and involuntary context switches of every thread
// (/proc/PID/task/*/status), the processor time their user and system time (/proc/PID/task/*/stat).
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "bench/BenchNight.h"
#include "core/SettingFiles.h"
#include "core/Wav.h"
#include "playback/Export.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tools/LibraryWriter.h"
#include "ui/BackgroundPlay.h"
#include "ui/MainWindow.h"

namespace {

// One thread's counts as /proc tells them.
struct Task {
  std::string name;
  long switches = 0;  // voluntary and involuntary context switches
  double cpu = 0;     // user and system time in seconds
};

std::map<long, Task> Tasks(long pid) {
  std::map<long, Task> all;
  const std::filesystem::path dir = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    Task t;
    std::ifstream(entry.path() / "comm") >> t.name;
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
        t.switches += std::atol(line.substr(line.find(':') + 1).c_str());
    std::ifstream statFile(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // Fields after the name in parentheses: state is the 3rd, utime the 14th, stime the 15th.
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
      if (i >= 14) ticks += std::atol(field.c_str());
    t.cpu = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    all[std::atol(entry.path().filename().c_str())] = t;
  }
  return all;
}

struct Figures {
  double wakeUps = 0;       // a second
  double cpuPerMinute = 0;  // seconds of processor time a minute
  std::string busiest;      // the threads that woke most
};

// The window's event loop for `ms`, waking for nothing else (QTest::qWait would look every 10 ms).
void Run(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Waits `seconds` on the window's event loop and measures `pid` meanwhile.
Figures Measure(long pid, int seconds) {
  const auto before = Tasks(pid);
  Run(seconds * 1000);
  const auto after = Tasks(pid);
  Figures f;
  std::map<std::string, long> byName;
  for (const auto& [tid, t] : after) {
    const auto b = before.find(tid);
    const long sw = t.switches - (b == before.end() ? 0 : b->second.switches);
    f.wakeUps += static_cast<double>(sw);
    f.cpuPerMinute += t.cpu - (b == before.end() ? 0 : b->second.cpu);
    byName[t.name] += sw;
  }
  f.wakeUps /= seconds;
  f.cpuPerMinute *= 60.0 / seconds;
  std::vector<std::pair<long, std::string>> order;
  for (const auto& [name, sw] : byName) order.push_back({sw, name});
  std::sort(order.rbegin(), order.rend());
  for (std::size_t i = 0; i < std::min<std::size_t>(4, order.size()); ++i) {
    char part[96];
    std::snprintf(part, sizeof part, "%s%s %.1f", i ? ", " : "", order[i].second.c_str(),
                  static_cast<double>(order[i].first) / seconds);
    f.busiest += part;
  }
  return f;
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
  const bool everNew = argc > 2 && std::string_view(argv[2]) == "--ever-new";
  sv::test::TempDir dir;
  sv::TEinstellung e;
  sv::EinstellungVorgaben(e);
  e.EinfuehrungGelesen = 1;
  sv::bench::Night(e, everNew);
  sv::test::CapturedMeldungen messages;
  sv::SetupDatSchreiben(dir.path(), e, messages);
  std::vector<sv::LibraryEntry> entries;
  for (int i = 0; i < 12; ++i) entries.push_back({sv::EntryGroup::Noise, sv::bench::Noise(20 * 44100 + i, i + 1)});
  entries.push_back({sv::EntryGroup::Nature, sv::bench::Noise(90 * 44100, 77)});
  for (int i = 0; i < 5; ++i) entries.push_back({sv::EntryGroup::Music, sv::bench::Noise(10, 90 + i)});
  sv::WriteLibrary(dir.file("sv.dll"), entries);
  if (!sv::test::SoundServerAnswers() && std::system("pactl info >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "no sound server\n");
    return 1;
  }

  // The mixing floor: the same blocks (the loops, without ever new) rendered on this thread, the
  // sound's own work without its thread, its device or its window; written as the WAV paplay plays.
  double floorPerMinute = 0;
  {
    auto slots = std::make_unique<sv::SoundSlots>();
    for (int i = 0; i < 12; ++i) {
      slots->noise[i].samples = entries[static_cast<std::size_t>(i)].samples;
      slots->noise[i].frames = static_cast<int32_t>(slots->noise[i].samples.size() / 2);
    }
    slots->nature.samples = entries[12].samples;
    slots->nature.frames = static_cast<int32_t>(slots->nature.samples.size() / 2);
    sv::CosTable table;
    sv::BuildCosTable(table);
    sv::TEinstellung loops = e;
    loops.ImmerNeu = 0;
    sv::TToneGenerator tone;
    tone.DeriveFromSetting(loops);
    sv::MixerState state;
    sv::MixInputs in{loops, tone, table, *slots, state};
    sv::LiveFade fade;
    fade.factor = 1.0f;
    const int blocks = (seconds + 10) * sv::kSampleRate / sv::kBlockFrames;
    std::vector<int16_t> all;
    sv::OutBlock out;
    const double t0 = ThreadCpu();
    for (int b = 0; b < blocks; ++b) {
      sv::RenderLiveBlock(out, in, fade);
      all.insert(all.end(), out.begin(), out.end());
    }
    floorPerMinute = (ThreadCpu() - t0) * 60.0 * sv::kSampleRate / (static_cast<double>(blocks) * sv::kBlockFrames);
    sv::WriteStereoWav(dir.file("night.wav"), all.data(), all.size() / 2);
  }

  sv::TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  deps.userDataFolder = dir.file("data");
  deps.userConfigFile = dir.file("config/sonaveil.conf");
  deps.autostartFile = dir.file("config/autostart/sonaveil.desktop");
  std::filesystem::create_directories(dir.file("config"));
  auto form = std::make_unique<sv::TForm1>(deps);
  form->show();
  Run(3000);
  const long self = getpid();
  const Figures idle = Measure(self, std::min(seconds, 20));
  std::printf("nothing playing, window shown: %.1f wake-ups a second (%s), %.3f s of processor a minute\n",
              idle.wakeUps, idle.busiest.c_str(), idle.cpuPerMinute);
  form->playback()->KnopfSeite2MinEndlosClick();
  Run(2000);
  form->close();  // the window hides; the night plays on
  if (!form->background() || !form->background()->playingHidden()) std::fprintf(stderr, "the window did not hide\n");
  Run(3000);
  const Figures night = Measure(self, seconds);
  form->playback()->stop();
  Run(2000);
  form.reset();

  QProcess paplay;
  paplay.start("paplay", {QString::fromStdString(dir.file("night.wav"))});
  if (!paplay.waitForStarted(3000)) {
    std::fprintf(stderr, "paplay did not start\n");
    return 1;
  }
  Run(2000);
  const Figures plain = Measure(static_cast<long>(paplay.processId()), seconds);
  if (paplay.state() != QProcess::Running)
    std::fprintf(stderr, "paplay ended early: %s\n", paplay.readAllStandardError().constData());
  paplay.kill();
  paplay.waitForFinished(2000);

  std::printf("night%s hidden: %.1f wake-ups a second (%s), %.3f s of processor a minute\n",
              everNew ? " with ever new" : "", night.wakeUps, night.busiest.c_str(), night.cpuPerMinute);
  std::printf("paplay of the same sound: %.1f wake-ups a second, %.3f s of processor a minute\n", plain.wakeUps,
              plain.cpuPerMinute);
  std::printf("the mixing alone (the same blocks on one thread): %.3f s of processor a minute\n", floorPerMinute);
  std::printf("ratios: wake-ups %.2f x paplay's; processor %.1f x paplay's, %.2f x the mixing floor\n",
              night.wakeUps / plain.wakeUps, night.cpuPerMinute / plain.cpuPerMinute,
              night.cpuPerMinute / floorPerMinute);
  return 0;
}
