/*
 * Records what the default sink plays through parecord, reads the WAV back as 16-bit stereo, and
 * measures it. Stretches finds the parts of steady level, and its segments are what the residual,
 * gap and frequency measures take; the arithmetic assumes 44100 Hz. The rest stops and restarts
 * the PulseAudio server, judging success by whether pactl gets an answer.
 */
#include "tests/ui/Capture.h"

#include <signal.h>

#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/LittleEndian.h"
#include "tests/support/TestSupport.h"

namespace sv::test {

// Without a default sink nothing is started, m_running stays false and the stop methods return
// empty channels.
MonitorRecording::MonitorRecording(const std::string& wavPath) : m_path(wavPath) {
  std::string sink;
  if (RunCommand("pactl get-default-sink", &sink) != 0 || sink.empty()) return;
  while (!sink.empty() && (sink.back() == '\n' || sink.back() == ' ')) sink.pop_back();
  m_process.start("parecord", {"--device=" + QString::fromStdString(sink) + ".monitor", "--latency-msec=10",
                               "--file-format=wav", QString::fromStdString(wavPath)});
  m_running = m_process.waitForStarted(3000);
  QThread::msleep(300);  // let the recording settle before anything plays
}

MonitorRecording::~MonitorRecording() {
  if (m_process.state() != QProcess::NotRunning) {
    m_process.kill();
    m_process.waitForFinished(2000);
  }
}

std::vector<int16_t> MonitorRecording::stopLeft() { return stopStereo().first; }

std::pair<std::vector<int16_t>, std::vector<int16_t>> MonitorRecording::stopStereo() {
  if (!m_running) return {};
  ::kill(static_cast<pid_t>(m_process.processId()), SIGINT);
  // SIGINT lets parecord end by itself and write out what it holds, so the file is read only after
  // this wait.
  m_process.waitForFinished(5000);
  m_running = false;
  // Chunks start after the 12-byte RIFF header, each with a 4-byte id and a 4-byte size: a 16-byte
  // format chunk moves the search from 12 to 36.
  const auto bytes = ReadAll(m_path);
  // The data chunk runs to the end of the file, whatever its header says.
  std::size_t at = 12;
  while (at + 8 <= bytes.size() && std::memcmp(&bytes[at], "data", 4) != 0) at += 8 + le::get32(&bytes[at + 4]);
  if (at + 8 > bytes.size()) return {};
  std::pair<std::vector<int16_t>, std::vector<int16_t>> out;
  // Four bytes make a frame, left sample first; an incomplete last frame is dropped.
  for (std::size_t i = at + 8; i + 4 <= bytes.size(); i += 4) {
    out.first.push_back(static_cast<int16_t>(le::get16(&bytes[i])));
    out.second.push_back(static_cast<int16_t>(le::get16(&bytes[i + 2])));
  }
  return out;
}

namespace {
// The folder the test command gave the server (its runtime folder's parent).
std::string serverFolder() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (!run) return {};
  std::string folder = run;
  const auto slash = folder.rfind('/');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

bool serverAnswers() { return RunCommand("pactl info >/dev/null 2>&1") == 0; }

// Polls up to 200 times with 25 ms pauses, so it gives up after 5 s plus the time the pactl calls
// take.
bool waitFor(bool answers) {
  for (int i = 0; i < 200; ++i) {
    if (serverAnswers() == answers) return true;
    QThread::msleep(25);
  }
  return false;
}
}  // namespace

bool SoundServerAnswers() { return !serverFolder().empty() && serverAnswers(); }

bool StopSoundServer() {
  if (serverFolder().empty() || !serverAnswers()) return false;
  RunCommand("pulseaudio --kill");
  return waitFor(false);
}

bool StartSoundServer() {
  const std::string folder = serverFolder();
  if (folder.empty()) return false;
  RunCommand("bash -c 'source " SONAVEIL_SOURCE_DIR "/scripts/pulse.sh && sonaveil_pulse_start " + folder + "'");
  return waitFor(true);
}

// A run must be two windows longer than minSamples, since one is cut from each end: for 4410
// samples it needs 5292, or 12 windows, of which 10 are returned.
std::vector<Segment> Stretches(const std::vector<int16_t>& x, int lo, int hi, std::size_t minSamples) {
  constexpr std::size_t kWindow = 441;
  std::vector<Segment> out;
  std::size_t start = 0;
  bool in = false;
  for (std::size_t w = 0; w + kWindow <= x.size(); w += kWindow) {
    int peak = 0;
    for (std::size_t n = w; n < w + kWindow; ++n) peak = std::max(peak, std::abs(static_cast<int>(x[n])));
    const bool inside = peak >= lo && peak <= hi;
    if (inside && !in) start = w;
    if (!inside && in && w - start >= minSamples + 2 * kWindow) out.push_back({start + kWindow, w - kWindow});
    in = inside;
  }
  // The windows at both ends may hold the step into or out of the stretch: left out.
  const std::size_t end = x.size() / kWindow * kWindow;
  if (in && end - start >= minSamples + 2 * kWindow) out.push_back({start + kWindow, end - kWindow});
  return out;
}

// A pure sine satisfies x[n+1] + x[n-1] = 2 cos(w) x[n] at any amplitude and phase, so rounding to
// integers leaves at most about 2, while a lost or repeated sample stands out.
double MaxResidual(const std::vector<int16_t>& x, Segment s, double f) {
  const double c = 2 * std::cos(2 * M_PI * f / 44100);
  double worst = 0;
  for (std::size_t n = s.begin + 1; n + 1 < s.end; ++n)
    worst = std::max(worst, std::fabs(x[n + 1] + x[n - 1] - c * x[n]));
  return worst;
}

int Gaps(const std::vector<int16_t>& x, Segment s) {
  int gaps = 0, run = 0;
  for (std::size_t n = s.begin; n < s.end; ++n) {
    run = std::abs(static_cast<int>(x[n])) <= 1 ? run + 1 : 0;
    // Counted when the run reaches three, so a longer silence is still one gap.
    if (run == 3) ++gaps;
  }
  return gaps;
}

// Counts upward crossings, one per cycle: 440 in 44100 samples give 440 Hz. One crossing more or
// less shifts a one-second result by 1 Hz, so longer segments read finer.
double ZeroCrossingFrequency(const std::vector<int16_t>& x, Segment s) {
  int crossings = 0;
  for (std::size_t n = s.begin + 1; n < s.end; ++n)
    if (x[n - 1] < 0 && x[n] >= 0) ++crossings;
  return crossings * 44100.0 / static_cast<double>(s.end - s.begin);
}

}  // namespace sv::test
