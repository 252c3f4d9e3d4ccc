// The system's volume for this program's sound: the volume of its own stream times that of the
// sink it plays on (PulseAudio, or PipeWire's pulse server). Read in the background, anew whenever
// the server says a sink or a stream changed; a missing server, sink or stream counts as full
// volume, so the estimate of the ear level errs towards loud.
#pragma once

#include <atomic>
#include <memory>

namespace sv {

class OutputVolume {
 public:
  OutputVolume();
  ~OutputVolume();
  OutputVolume(const OutputVolume&) = delete;
  OutputVolume& operator=(const OutputVolume&) = delete;

  // Asks the server anew (without waiting); the answer arrives in the background.
  void refresh();
  // The volume in dB (0 at full volume, negative below; the louder channel), as last read.
  double decibels() const { return m_db.load(); }
  // The same, for a reader on another thread that must neither wait nor call.
  const std::atomic<double>* level() const { return &m_db; }
  // Whether a sound server answered at all.
  bool connected() const { return m_connected.load(); }
  // The tinnitus assessment's quiet levels: the sink our sound plays on is lowered by `db` from
  // where it is now (a 16-bit stream then carries a level 100 dB under full scale with a real
  // resolution, the sound server attenuating it in its own format or the device's mixer), and
  // restoreSink() sets it back to what it was; so does the end of this object.
  void lowerSink(double db);
  void restoreSink();

 private:
  struct Server;
  std::unique_ptr<Server> m_server;
  void set(double sinkDb, double streamDb);
  double m_sinkDb = 0.0, m_streamDb = 0.0;  // the server's thread's
  std::atomic<double> m_db{0.0};            // their sum
  std::atomic<bool> m_connected{false};
};

}  // namespace sv
