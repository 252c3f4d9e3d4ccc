#include "playback/TakeMaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "sounds/Takes.h"

namespace sv {
namespace {

// The maker as the sound's thread sees it, except that asking for a take that is due waits until
// the maker has it (half a minute at the most, once): the test plays far faster than real time,
// so "in time" means "made at all".
struct Waiting : TakeSource {
  TakeMaker maker{0x7E57};
  int joined = 0;
  uint32_t lastJoined = 0;
  bool gaveUp = false;
  void prepare(int source, int scene, uint32_t number) override { maker.prepare(source, scene, number); }
  Take* ready(int source, int scene, uint32_t number) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Take* t = maker.ready(source, scene, number);
    while (!t && !gaveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      t = maker.ready(source, scene, number);
      gaveUp = !t && std::chrono::steady_clock::now() > until;
    }
    if (t) ++joined, lastJoined = number;
    return t;
  }
  void giveBack(Take* take) override { maker.giveBack(take); }
};

// A restart (every start resets the sources to their recordings) at each block of take 1's
// cross-fade, again and again, one after the other: each time take 1 joins again at the
// recording's join, and after the last restart take 2 follows, and take 3: the takes keep coming.
TEST(TakeMaker, ARestartDuringTheFirstCrossFadeKeepsTheTakesComing) {
  Waiting takes;
  EverNew everNew(takes);
  everNew.allocate();
  SoundSlot recording;  // white noise's recording stands in as 10 s of silence: the join is at 2 s
  recording.frames = 10 * 44100;
  recording.samples.assign(2 * static_cast<std::size_t>(recording.frames), 0);
  const int scene = 5, source = 5, block = 8192;
  int32_t pos = 0;
  const int crossBlocks = kEverNewCrossFrames / block + 1;
  for (int into = 0; into <= crossBlocks; ++into) {
    const int before = takes.joined;
    // Until take 1 joins, then `into` blocks further into its cross-fade.
    for (int b = 0; takes.joined == before; ++b) {
      everNew.block(source, scene, recording, pos, block);
      ASSERT_LT(b, 1000) << "take 1 did not join after the restart at block " << into - 1 << " of its cross-fade";
    }
    EXPECT_EQ(takes.lastJoined, 1u);
    for (int b = 0; b < into; ++b) everNew.block(source, scene, recording, pos, block);
    everNew.resetAll();
    pos = 0;
  }
  // Three takes in a row after the last restart.
  for (int b = 0; takes.lastJoined < 3; ++b) {
    everNew.block(source, scene, recording, pos, block);
    ASSERT_LT(b, 3000) << "take " << takes.lastJoined + 1 << " did not join";
  }
}

// A quit stops a take being made: its making looks at the stop flag as it goes and gives up.
// Every sound's take gives up with the flag set, before anything of it is made.
TEST(TakeMaker, ATakeGivesUpWhenTheMakerStops) {
  const std::atomic<bool> stop{true};
  for (int scene : {0, 3, 5, 8, 100, 101, 114}) EXPECT_EQ(MakeTake(scene, 1, 9, &stop), nullptr) << scene;
  const std::atomic<bool> go{false};
  const std::unique_ptr<Take> take = MakeTake(5, 1, 9, &go);
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(take->frames, 24 * 44100);
}

}  // namespace
}  // namespace sv
