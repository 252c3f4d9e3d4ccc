// Recording what the sound server really played, and measuring it.
#pragma once

#include <QProcess>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sv::test {

// parecord on the default sink's monitor; empty() when there is no sound server.
class MonitorRecording {
 public:
  explicit MonitorRecording(const std::string& wavPath);
  ~MonitorRecording();
  bool running() const { return m_running; }
  // Stops the recording and returns the left channel.
  std::vector<int16_t> stopLeft();
  // Stops the recording and returns both channels.
  std::pair<std::vector<int16_t>, std::vector<int16_t>> stopStereo();

 private:
  QProcess m_process;
  std::string m_path;
  bool m_running = false;
};

// Stops the test command's sound server and, when `startAgain`, starts it anew with its
// null sink (scripts/pulse.sh). False when there is no such server or it did not come back.
bool SoundServerAnswers();
bool StopSoundServer();
bool StartSoundServer();

struct Segment {
  std::size_t begin, end;  // sample indices, end exclusive
};

// Stretches of at least `minSamples` whose 10 ms windows all peak within [lo, hi], less
// one window at each end.
std::vector<Segment> Stretches(const std::vector<int16_t>& x, int lo, int hi, std::size_t minSamples);

// The largest continuity residual |x[n+1] + x[n-1] - 2 cos(w) x[n]| of a sine of
// frequency f inside [begin, end), and the count of runs of three or more samples of
// |x| <= 1 (gaps).
double MaxResidual(const std::vector<int16_t>& x, Segment s, double f);
int Gaps(const std::vector<int16_t>& x, Segment s);
double ZeroCrossingFrequency(const std::vector<int16_t>& x, Segment s);

}  // namespace sv::test
