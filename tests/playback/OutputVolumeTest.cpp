// The system volume as the ear level's estimate reads it, on the tests' own sound server.
#include "playback/OutputVolume.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace sv {
namespace {

bool Pactl(const std::string& args) { return std::system(("pactl " + args + " >/dev/null 2>&1").c_str()) == 0; }

// Waits until `volume` reads `db` (asking anew every 50 ms), at most two seconds.
bool Reads(OutputVolume& volume, double db) {
  for (int i = 0; i < 40; ++i) {
    volume.refresh();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (std::abs(volume.decibels() - db) < 0.1) return true;
  }
  return false;
}

// PulseAudio's volumes are cubic: 50 % is 60 * log10(0.5) = -18.06 dB.
TEST(OutputVolume, TheSinksVolumeInDecibels) {
  // As every test that needs the sound server: skipped without it (scripts/test starts one).
  if (!Pactl("info")) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  struct Restore {
    ~Restore() { Pactl("set-sink-volume @DEFAULT_SINK@ 100%"); }
  } restore;
  OutputVolume volume;
  EXPECT_TRUE(Reads(volume, 0.0)) << volume.decibels();
  EXPECT_TRUE(volume.connected());
  ASSERT_TRUE(Pactl("set-sink-volume @DEFAULT_SINK@ 50%"));
  EXPECT_TRUE(Reads(volume, -18.06)) << volume.decibels();
  ASSERT_TRUE(Pactl("set-sink-mute @DEFAULT_SINK@ 1"));
  EXPECT_TRUE(Reads(volume, -120.0)) << volume.decibels();
  ASSERT_TRUE(Pactl("set-sink-mute @DEFAULT_SINK@ 0"));
}

// The assessment lowers the sink by a known amount and gives it back, also when the program
// goes while it is lowered.
TEST(OutputVolume, TheSinkLoweredAndGivenBack) {
  if (!Pactl("info")) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  struct Restore {
    ~Restore() { Pactl("set-sink-volume @DEFAULT_SINK@ 100%"); }
  } restore;
  ASSERT_TRUE(Pactl("set-sink-volume @DEFAULT_SINK@ 50%"));
  {
    OutputVolume volume;
    ASSERT_TRUE(Reads(volume, -18.06)) << volume.decibels();
    volume.lowerSink(30);
    EXPECT_TRUE(Reads(volume, -48.06)) << volume.decibels();
    volume.lowerSink(30);  // once lowered, not again
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(Reads(volume, -48.06)) << volume.decibels();
    volume.restoreSink();
    EXPECT_TRUE(Reads(volume, -18.06)) << volume.decibels();
    volume.lowerSink(20);
    EXPECT_TRUE(Reads(volume, -38.06)) << volume.decibels();
  }
  OutputVolume after;
  EXPECT_TRUE(Reads(after, -18.06)) << after.decibels();
}

TEST(OutputVolume, FullVolumeWithoutAServer) {
  const char* server = std::getenv("PULSE_SERVER");
  const std::string kept = server ? server : "";
  setenv("PULSE_SERVER", "unix:/nonexistent/native", 1);
  OutputVolume none;
  none.refresh();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(none.connected());
  EXPECT_EQ(none.decibels(), 0.0);
  if (server) setenv("PULSE_SERVER", kept.c_str(), 1);
}

}  // namespace
}  // namespace sv
