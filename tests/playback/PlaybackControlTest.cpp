#include "playback/PlaybackControl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/CalibrationNoise.h"
#include "engine/ExerciseSound.h"
#include "engine/MatchTone.h"
#include "playback/ListeningRecorder.h"
#include "sounds/Master.h"
#include "sounds/Scenes.h"
#include "tests/playback/PlaybackFakes.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

using namespace sv::test;

struct Rig {
  TEinstellung e;
  CosTable table{};
  TToneGenerator tone;
  Setting setting{e, tone};
  std::unique_ptr<SoundSlots> slots = std::make_unique<SoundSlots>();
  MixerState state;
  FakeDevice device;
  InlineRunner runner;
  FakeTimer stop, clipping, exportTimer;
  FakeView view;
  FakeShutdown shutdown;
  FakePlayer player;
  CapturedMeldungen m;
  std::unique_ptr<PlaybackControl> pc;
  TempDir dir;

  Rig() {
    EinstellungVorgaben(e);
    e.FreqFaktorL = e.FreqFaktorR = 1;
    e.TinnFreqL = e.TinnFreqR = 997;
    e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
    BuildCosTable(table);
    tone.DeriveFromSetting(e);
    FakeTimers timers({{"StopTimer", &stop}, {"TimerClippingInfo", &clipping}, {"TimerExport", &exportTimer}});
    pc = std::make_unique<PlaybackControl>(MixInputs{e, tone, table, *slots, state}, device, runner, timers, view,
                                           shutdown, player, m);
    // The setting as the tests left it goes to the live side before each block, as its owner
    // would tell; the news come back after each message of the device.
    device.before = [this] { pc->settingChanged(); };
    device.after = runner.after = [this] { pc->takeNews(); };
    // Quiet headphones: the ear's guard leaves what these tests play alone.
    pc->setEarProtection({test::kQuietHeadphonesDbA, kDefaultLimitDbA, {}});
  }
  // Starts 15 minutes and confirms the open: the first two blocks are rendered and queued.
  void playing() {
    pc->KnopfSeite2Min15Click();
    device.confirmOpen();
  }
  // Blocks until the fade-in is over; how many.
  int fadeIn() {
    int n = 0;
    while (pc->fadeFactor() < 1.0f && n < 100) device.blockPlayed(), ++n;
    return n;
  }
  // Blocks until the short fade-out before an export is over and the output paused; how many.
  int restForExport() {
    int n = 0;
    while (pc->stream().OutPaused == 0 && n < 100) device.blockPlayed(), ++n;
    return n;
  }
  // Blocks until the fade-out is over and the output paused; how many.
  int fadeOut() {
    int n = 0;
    while (pc->state() == PlayState::FadingOut && n < 100) device.blockPlayed(), ++n;
    return n;
  }
};

TEST(OutputStream, FirstStartOpensOnceWithTwoRenderedBlocksThenAlternates) {
  FakeDevice device;
  int rendered = 0, failures = 0;
  OutputStream stream(
      device, [&rendered](OutBlock& out) { out.fill(static_cast<int16_t>(++rendered)); }, [&failures] { ++failures; });
  stream.KnopfTestInitDAClick();
  EXPECT_EQ(stream.OutOpen, 0);   // confirmed later
  stream.KnopfTestInitDAClick();  // a second request while the open is pending
  EXPECT_EQ(device.opens, 1);
  device.confirmOpen();
  EXPECT_EQ(stream.OutOpen, 1);
  // The stream opens with the sound's first blocks, not with silence queued before them.
  EXPECT_EQ(device.writtenPeaks, (std::vector<int>{1, 2}));
  stream.KnopfTestInitDAClick();
  EXPECT_EQ(device.opens, 1);
  std::vector<int> next;
  for (int i = 0; i < 3; ++i) {
    next.push_back(stream.OutNextIsB);
    device.blockPlayed();
  }
  // Pause and resume at once: the alternation goes on where it was.
  stream.KnopfTestDAPauseClick();
  stream.KnopfTestDAPauseClick();
  for (int i = 0; i < 2; ++i) {
    next.push_back(stream.OutNextIsB);
    device.blockPlayed();
  }
  EXPECT_EQ(next, (std::vector<int>{0, 1, 0, 1, 0}));
  EXPECT_EQ(device.pauses, 1);
  EXPECT_EQ(device.restarts, 1);
  EXPECT_EQ(device.writtenPeaks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(failures, 0);
}

// The fades move on every frame, one second each way (44100 frames: the sixth block of 8192
// reaches the end), so the sound rises and falls without a step; the output pauses only once the
// fade-out's end has been played, and its last blocks are silence.
TEST(TimedPlayback, FadesTakeASecondOfSoundEachWayWithoutASteps) {
  Rig r;
  r.playing();
  // The two blocks queued at the open are the fade-in's first.
  EXPECT_NEAR(r.pc->fadeFactor(), 2 * 8192.0 / 44100, 1e-3);
  EXPECT_EQ(r.stop.interval_, 900000);
  EXPECT_TRUE(r.stop.enabled);
  EXPECT_EQ(r.fadeIn(), 6 - kBlocksQueued);
  // The gain is the factor squared: at the first block's end (8192 / 44100 = 0.186) 0.0345.
  EXPECT_NEAR(r.device.writtenPeaks[0], 16384.0 * std::pow(8192.0 / 44100, 2), 15);
  r.pc->KnopfSeite2StopClick();
  EXPECT_EQ(r.pc->state(), PlayState::FadingOut);
  // Silent in the sixth block; the output pauses once the two blocks queued before it have played.
  EXPECT_EQ(r.fadeOut(), 6 + kBlocksQueued);
  EXPECT_EQ(r.pc->fadeFactor(), 0.0f);
  EXPECT_EQ(r.pc->stream().OutPaused, 1);
  EXPECT_EQ(r.device.pauses, 1);
  for (int k = kBlockValues - 2 * 1000; k < kBlockValues; ++k) ASSERT_EQ(r.device.last[k], 0) << k;
  EXPECT_TRUE(r.stop.enabled);  // the stop button leaves the stop timer alone
}

TEST(TimedPlayback, StopDuringFadeInFadesOutFromTheFactorReached) {
  Rig r;
  r.playing();  // two blocks of the fade-in queued at the open
  const float reached = r.pc->fadeFactor();
  EXPECT_NEAR(reached, 2.0 * 8192 / 44100, 1e-3);
  r.pc->KnopfSeite2StopClick();
  r.device.blockPlayed();
  EXPECT_NEAR(r.pc->fadeFactor(), reached - 8192.0 / 44100, 1e-3);
  EXPECT_EQ(r.fadeOut(), 1 + kBlocksQueued);  // two blocks down, as two went up
}

// A 441 Hz sine of height 10000 in the nature slot (100 frames a cycle: a jump back to its start
// mid-cycle steps by up to twice its height, where the sine itself steps by at most
// 2 pi 441 / 44100 * 10000 = 628 between two frames); the tone silent.
void NatureSine(Rig& r) {
  SoundSlot& nature = r.slots->nature;
  nature.frames = 44100;
  nature.samples.resize(2 * 44100);
  for (int n = 0; n < 44100; ++n)
    nature.samples[2 * n] = nature.samples[2 * n + 1] =
        static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * 441 * n / 44100.0)));
  r.e.NaturklangEinL = r.e.NaturklangEinR = 1;
  r.e.NaturklangVolL = r.e.NaturklangVolR = 0.5f;
  r.e.TinnFreqVolL = r.e.TinnFreqVolR = 0;
  r.tone.DeriveFromSetting(r.e);
}

int LargestStep(const std::vector<int16_t>& x) {
  int most = 0;
  for (std::size_t n = 1; n < x.size(); ++n) most = std::max(most, std::abs(x[n] - x[n - 1]));
  return most;
}

// A start while sound plays (a duration button, a start during a stop's fade-out, a programme)
// lets the sound fall silent first, then every source starts from its beginning and rises with
// the fade-in: the output never pauses, no sample steps further than the sine's own steps, and a
// programme's setting comes only in the silence.
TEST(TimedPlayback, AStartWhileSoundPlaysFallsSilentFirstAndRisesFromTheSourcesStart) {
  const struct {
    const char* what;
    bool stopFirst, programme;
    int interval;
  } cases[] = {
      {"endless while playing", false, false, PlaybackControl::kEndless},
      {"endless during a stop's fade-out", true, false, PlaybackControl::kEndless},
      {"a programme while playing", false, true, 120000},
  };
  for (const auto& c : cases) {
    Rig r;
    NatureSine(r);
    r.playing();
    r.fadeIn();
    for (int b = 0; b < 3; ++b) r.device.blockPlayed();
    r.device.keepLeft = true;
    if (c.stopFirst) {
      r.pc->stop();
      for (int b = 0; b < 2; ++b) r.device.blockPlayed();
    }
    float factorAtTake = -1;
    if (c.programme) {
      const Programme p{"Abend", r.e.toBytes(), 2, 0, 0};
      r.pc->playProgramme(p, [&r, &factorAtTake] {
        factorAtTake = r.pc->fadeFactor();
        r.e.NaturklangVolL = r.e.NaturklangVolR = 0.25f;
      });
      EXPECT_EQ(r.pc->now().programme, "Abend") << c.what;
    } else {
      r.pc->KnopfSeite2MinEndlosClick();
    }
    EXPECT_EQ(r.pc->state(), PlayState::Playing) << c.what;
    EXPECT_TRUE(r.pc->switching()) << c.what;
    const int pauses = r.device.pauses;
    for (int b = 0; b < 20 && (r.pc->switching() || r.pc->fadeFactor() < 1.0f); ++b) r.device.blockPlayed();
    EXPECT_FALSE(r.pc->switching()) << c.what;
    EXPECT_EQ(r.pc->fadeFactor(), 1.0f) << c.what;
    EXPECT_EQ(r.device.pauses, pauses) << c.what;
    EXPECT_EQ(r.stop.interval_, c.interval) << c.what;
    EXPECT_LE(LargestStep(r.device.left), 628 + 8) << c.what;
    if (c.programme) {
      EXPECT_EQ(factorAtTake, 0.0f);
      EXPECT_NEAR(r.device.writtenPeaks.back(), 5000, 2);
    }
  }
}

TEST(TimedPlayback, StartAfterPauseClearsQueuedBlocksAndResumes) {
  Rig r;
  r.playing();
  r.fadeIn();
  r.device.blockPlayed();
  r.pc->KnopfSeite2StopClick();
  r.fadeOut();
  const std::size_t before = r.device.writtenPeaks.size();
  r.pc->KnopfSeite2Min60Click();
  EXPECT_EQ(r.device.discards, 1);
  // In the place of what the device held, the start's first two blocks, rising from silence.
  ASSERT_EQ(r.device.writtenPeaks.size(), before + 2);
  EXPECT_NEAR(r.device.writtenPeaks[before], 16384.0 * std::pow(8192.0 / 44100, 2), 15);
  EXPECT_NEAR(r.device.writtenPeaks[before + 1], 16384.0 * std::pow(2 * 8192.0 / 44100, 2), 15);
  EXPECT_EQ(r.device.restarts, 1);
  EXPECT_EQ(r.pc->stream().OutPaused, 0);
  EXPECT_NEAR(r.pc->fadeFactor(), 2 * 8192.0 / 44100, 1e-3);
  EXPECT_EQ(r.player.stops, 2);  // every start stops the exported file's playing
}

TEST(TimedPlayback, StopTimerRepeatsAndAsksForShutdownOnlyWhenTicked) {
  Rig r;
  r.playing();
  r.fadeIn();
  r.pc->StopTimerTimer();
  EXPECT_EQ(r.pc->state(), PlayState::FadingOut);
  EXPECT_EQ(r.shutdown.requests, 0);
  r.fadeOut();
  r.view.shutdownBox = true;
  r.pc->StopTimerTimer();  // fires again after the next interval: paused, so only the shutdown
  r.pc->StopTimerTimer();
  EXPECT_EQ(r.pc->state(), PlayState::Stopped);
  EXPECT_EQ(r.shutdown.requests, 2);
  EXPECT_TRUE(r.stop.enabled);
}

TEST(TimedPlayback, ClippingLampTurnsRedAndBackAfterTheTimer) {
  Rig r;
  r.e.TinnFreqVolL = 1.0f;
  r.e.TremoloStaerkeL = 1.0f;
  r.e.TremFreqL = 5.0f;           // clips half of every 0.2 s, so in every block
  r.tone.DeriveFromSetting(r.e);  // uncompensated: peaks at twice full scale
  r.playing();
  r.fadeIn();  // clips from half the fade on: the lamp's timer runs out, then it starts afresh
  r.pc->TimerClippingInfoTimer();
  r.view.lamps.clear();
  r.view.announced.clear();
  r.clipping.restarts = 0;
  r.device.blockPlayed();
  EXPECT_EQ(r.view.lamps, std::vector<Lamp>{Lamp::Red});
  EXPECT_TRUE(r.clipping.enabled);
  // Sustained clipping: each clipped block starts the lamp's countdown anew; it is
  // announced once, as the lamp turns red.
  r.device.blockPlayed();
  r.device.blockPlayed();
  EXPECT_EQ(r.clipping.restarts, 3);
  EXPECT_EQ(r.view.announced, std::vector<Announcement>{Announcement::Clipping});
  r.view.lamps = {Lamp::Red};
  r.pc->TimerClippingInfoTimer();
  EXPECT_EQ(r.view.lamps, (std::vector<Lamp>{Lamp::Red, Lamp::Green}));
  EXPECT_FALSE(r.clipping.enabled);
  r.device.blockPlayed();  // red again: said again
  EXPECT_EQ(r.view.announced, (std::vector<Announcement>{Announcement::Clipping, Announcement::Clipping}));
}

TEST(TimedPlayback, LostDeviceStopsPlaybackAndTheNextStartOpensAFreshStream) {
  Rig r;
  r.playing();
  r.fadeIn();
  r.device.blockPlayed();
  r.device.lose();
  EXPECT_EQ(r.pc->stream().OutOpen, 0);
  EXPECT_EQ(r.pc->stream().OutPaused, 0);
  EXPECT_FALSE(r.stop.enabled);
  EXPECT_EQ(r.pc->fadeFactor(), 0.0f);
  EXPECT_TRUE(r.view.outputLost);
  // The next start opens a new stream, fades in and clears the notice.
  r.pc->KnopfSeite2MinEndlosClick();
  EXPECT_EQ(r.device.opens, 2);
  EXPECT_FALSE(r.view.outputLost);
  r.device.confirmOpen();
  EXPECT_EQ(r.pc->stream().OutOpen, 1);
  EXPECT_EQ(r.fadeIn(), 6 - kBlocksQueued);  // from silence, its first blocks queued at the open
  EXPECT_TRUE(r.stop.enabled);
}

TEST(TimedPlayback, OpenFailureBeepsWithTheGermanMessageAndRetries) {
  Rig r;
  r.device.openSucceeds = false;
  r.e.Sprache = 2;
  r.pc->KnopfSeite2Min15Click();
  r.pc->KnopfSeite2Min15Click();
  EXPECT_EQ(r.device.opens, 2);
  EXPECT_EQ(r.view.beeps, 2);
  EXPECT_EQ(r.m.texts,
            (std::vector<std::string>{"Fehler beim Öffnen des Ausgabegeräts", "Fehler beim Öffnen des Ausgabegeräts"}));
  EXPECT_EQ(r.pc->stream().OutOpen, 0);
}

TEST(ExportControls, ExportPausesPlaybackIgnoresStartsAndCanBeHeard) {
  Rig r;
  r.pc->exporter().BitBtnAnhoerenClick();  // nothing exported yet
  r.pc->exporter().SpeedButtonSpeichernClick(std::nullopt, "1");
  r.pc->exporter().BitBtnAnhoerenClick();
  EXPECT_EQ(r.m.texts,
            (std::vector<std::string>{"Bitte erst eine Wav-Datei erzeugen.", "Bitte erst eine Wav-Datei erzeugen."}));
  r.playing();
  r.fadeIn();
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("mix"), "0,01");
  EXPECT_EQ(r.pc->exporter().ExportFileName(), r.dir.file("mix.wav"));
  // The session falls silent with the short fade (a second: no block of 8192 frames falls by more
  // than 8192 / 44100), not at once.
  EXPECT_EQ(r.pc->stream().OutPaused, 0);
  std::vector<float> factors{r.pc->fadeFactor()};
  while (r.pc->stream().OutPaused == 0 && factors.size() < 100) {
    r.device.blockPlayed();
    factors.push_back(r.pc->fadeFactor());
  }
  EXPECT_GE(factors.size(), 6u);
  for (std::size_t i = 1; i < factors.size(); ++i) EXPECT_LE(factors[i - 1] - factors[i], 8192.0 / 44100 + 1e-4) << i;
  EXPECT_EQ(factors.back(), 0.0f);
  EXPECT_EQ(r.pc->stream().OutPaused, 1);
  EXPECT_EQ(r.pc->exporter().ExportRunning(), 1);
  EXPECT_TRUE(r.exportTimer.enabled);
  EXPECT_EQ(r.view.lamps.back(), Lamp::Red);

  const int opens = r.device.opens, pauses = r.device.pauses;
  r.stop.enabled = false;
  r.pc->KnopfSeite2Min15Click();  // ignored while the export runs
  EXPECT_FALSE(r.stop.enabled);
  EXPECT_EQ(r.device.opens, opens);
  EXPECT_EQ(r.pc->stream().OutPaused, 1);
  EXPECT_EQ(r.device.pauses, pauses);

  int ticks = 0;
  while (r.exportTimer.enabled && ticks < 100) r.pc->exporter().TimerExportTimer(), ++ticks;
  EXPECT_EQ(ticks, 5);  // 52920 values: four blocks, then the closing tick
  EXPECT_EQ(r.pc->exporter().ExportRunning(), 0);
  EXPECT_EQ(r.view.lamps.back(), Lamp::Green);
  EXPECT_EQ(test::ReadAll(r.dir.file("mix.wav")).size(), 44u + 4 * 26460);
  r.pc->exporter().BitBtnAnhoerenClick();
  EXPECT_EQ(r.player.played, std::vector<std::string>{r.dir.file("mix.wav")});

  // After the export the session comes back by itself, with its fade-in, its time running on.
  EXPECT_EQ(r.pc->stream().OutPaused, 0);
  EXPECT_EQ(r.pc->state(), PlayState::Playing);
  EXPECT_EQ(r.pc->timedLength(), 900000);
  r.device.blockPlayed();
  EXPECT_NEAR(r.pc->fadeFactor(), (kBlocksQueued + 1) * 8192.0 / 44100, 1e-3);
}

TEST(ExportControls, StopButtonOnlyActsWhileTheExportRuns) {
  Rig r;
  r.pc->exporter().BitBtnStopExportClick();
  EXPECT_EQ(r.view.progress, -1);
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("long.wav"), "1");
  r.pc->exporter().TimerExportTimer();
  r.pc->exporter().BitBtnStopExportClick();
  EXPECT_EQ(r.view.progress, 1000);
  EXPECT_EQ(r.pc->exporter().ExportRunning(), 0);
  EXPECT_FALSE(r.exportTimer.enabled);
  EXPECT_EQ(test::ReadAll(r.dir.file("long.wav")).size(), 44u + 32768);
}

TEST(ExportControls, RefusedSecondExportLeavesTheRunningOneAlone) {
  Rig r;
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("first"), "1");
  r.pc->exporter().TimerExportTimer();
  r.pc->exporter().TimerExportTimer();
  const int64_t written = r.pc->exporter().job().ExportWritten;
  const int progress = r.view.progress;
  struct Refusal {
    std::optional<std::string> chosen;
    const char* duration;
    std::vector<std::string> messages;
  };
  const Refusal refusals[] = {
      {std::nullopt, "1", {}},                                                        // dialog cancelled
      {r.dir.file("second"), "0", {"Bitte eine Zeitdauer ungleich 0 wählen."}},       // no duration
      {r.dir.file("no/such/folder/x"), "1", {"Could not write the file!"}},           // cannot create
      {r.dir.file("first.wav"), "abc", {"Bitte eine Zeitdauer ungleich 0 wählen."}},  // same file, bad duration
  };
  for (const Refusal& refusal : refusals) {
    r.m.texts.clear();
    r.pc->exporter().SpeedButtonSpeichernClick(refusal.chosen, refusal.duration);
    EXPECT_EQ(r.m.texts, refusal.messages) << refusal.duration;
    EXPECT_EQ(r.pc->exporter().ExportRunning(), 1);
    EXPECT_TRUE(r.exportTimer.enabled);
    EXPECT_EQ(r.pc->exporter().job().ExportWritten, written);
    EXPECT_EQ(r.view.progress, progress);
    EXPECT_EQ(r.pc->exporter().ExportFileName(), r.dir.file("first.wav"));
  }
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("second.wav")));
  // An accepted second export ends the first (a valid WAV of its two blocks) and runs.
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("second"), "0,01");
  EXPECT_EQ(r.pc->exporter().ExportFileName(), r.dir.file("second.wav"));
  EXPECT_EQ(r.pc->exporter().job().ExportWritten, 0);
  EXPECT_EQ(test::ReadAll(r.dir.file("first.wav")).size(), 44u + 2 * 32768);
  while (r.exportTimer.enabled) r.pc->exporter().TimerExportTimer();
  EXPECT_EQ(test::ReadAll(r.dir.file("second.wav")).size(), 44u + 4 * 26460);
  // Again the same file: it is written anew, whole.
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("second"), "1");
  r.pc->exporter().TimerExportTimer();
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("second.wav"), "0,01");
  while (r.exportTimer.enabled) r.pc->exporter().TimerExportTimer();
  EXPECT_EQ(test::ReadAll(r.dir.file("second.wav")).size(), 44u + 4 * 26460);
}

}  // namespace

static PlaybackChange Change(PlayState state, int lengthMs, bool exporting) {
  PlaybackChange c;
  c.state = state;
  c.lengthMs = lengthMs;
  c.exporting = exporting;
  return c;
}

// What the listeners hear of a session: every change once, an operation's outcome only.
TEST(PlaybackOwner, EveryChangeOfWhatPlaysIsToldOnce) {
  Rig r;
  std::vector<PlaybackChange> told;
  r.pc->listen([&told](const PlaybackChange& c) { told.push_back(c); });
  auto last = [&told] { return told.empty() ? PlaybackChange{} : told.back(); };
  using S = PlayState;

  r.pc->KnopfSeite2Min15Click();
  EXPECT_TRUE(told.empty());  // nothing plays until the device confirms the open
  r.device.confirmOpen();
  EXPECT_EQ(last(), Change(S::Playing, 900000, false));
  EXPECT_EQ(r.pc->timeLeft(), 900000);
  r.fadeIn();
  r.pc->KnopfSeite2StopClick();
  EXPECT_EQ(last().state, S::FadingOut);
  EXPECT_EQ(r.pc->timeLeft(), 0);
  r.fadeOut();
  EXPECT_EQ(told.size(), 3u);  // 51 ticks of fade, one change at its end
  EXPECT_EQ(last(), PlaybackChange{});

  r.pc->KnopfSeite2MinEndlosClick();  // the stream is open: playing at once, without a length
  EXPECT_EQ(last(), Change(S::Playing, 0, false));
  r.pc->StopTimerTimer();
  EXPECT_EQ(last().state, S::FadingOut);
  r.fadeOut();
  EXPECT_EQ(last().state, S::Stopped);

  r.pc->KnopfSeite2Min30Click();
  r.fadeIn();
  const std::size_t before = told.size();
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("mix"), "0,01");
  EXPECT_EQ(last(), Change(S::PausedForExport, 0, true));
  r.restForExport();
  while (r.exportTimer.enabled) r.pc->exporter().TimerExportTimer();
  EXPECT_EQ(last(), Change(S::Playing, 1800000, false));  // the paused session comes back after the export
  EXPECT_EQ(told.size(), before + 2);
  r.fadeIn();
  r.pc->stop();
  r.fadeOut();
  EXPECT_EQ(last(), PlaybackChange{});

  // A match from silence starts endless playback: told as matching, not as playing first.
  auto tone = std::make_shared<MatchTone>(Ear::Left);
  const std::size_t quiet = told.size();
  ASSERT_TRUE(r.pc->beginMatch(tone));
  EXPECT_EQ(last(), Change(S::Matching, 0, false));
  EXPECT_EQ(told.size(), quiet + 1);
  r.pc->endMatch();
  EXPECT_EQ(last().state, S::FadingOut);  // in silence: the match's tone was stopped
  EXPECT_FALSE(tone->playing());
  r.fadeOut();
  EXPECT_EQ(last().state, S::Stopped);

  // A match over a playing mix hands the mix back and playing goes on.
  r.pc->KnopfSeite2Min60Click();
  r.fadeIn();
  ASSERT_TRUE(r.pc->beginMatch(tone));
  EXPECT_EQ(last(), Change(S::Matching, 3600000, false));
  r.pc->endMatch();
  EXPECT_EQ(last(), Change(S::Playing, 3600000, false));
  r.device.blockPlayed();
  EXPECT_TRUE(tone->handingBack());
  r.pc->endMatch();  // a second end changes nothing
  EXPECT_EQ(last().state, S::Playing);

  // No match while an export runs (it shares the mixer's positions).
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("other"), "1");
  const std::size_t exporting = told.size();
  EXPECT_FALSE(r.pc->beginMatch(tone));
  EXPECT_EQ(told.size(), exporting);
  r.pc->exporter().BitBtnStopExportClick();
  EXPECT_EQ(last(), Change(S::Playing, 3600000, false));  // the export stopped, the session comes back
}

// The calls by intent: what each does from every state, and that each change is told once.
TEST(PlaybackOwner, StartIfIdleStopAndTheOutputsLossMoveTheStateOnce) {
  Rig r;
  std::vector<PlayState> told;
  r.pc->listen([&told](const PlaybackChange& c) { told.push_back(c.state); });
  using S = PlayState;

  r.pc->startIfIdle();  // stopped: endless playback, once the device confirms the open
  r.device.confirmOpen();
  EXPECT_EQ(told, std::vector<S>{S::Playing});
  EXPECT_EQ(r.pc->timedLength(), 0);
  r.fadeIn();
  for (int b = 0; b < 3; ++b) r.device.blockPlayed();
  const OutBlock before = r.device.last;
  r.pc->startIfIdle();  // playing: nothing restarts, nothing is told
  r.device.blockPlayed();
  EXPECT_NE(r.device.last, before);  // the tone runs on (from its start it would repeat its first block)
  EXPECT_EQ(r.pc->fadeFactor(), 1.0f);
  r.pc->stop();
  r.pc->startIfIdle();  // fading out: the fade goes on
  EXPECT_EQ(r.pc->state(), S::FadingOut);
  EXPECT_EQ(told, (std::vector<S>{S::Playing, S::FadingOut}));
  r.fadeOut();
  EXPECT_EQ(r.pc->state(), S::Stopped);

  // Stopped by hand while an export holds the session: over at once, the export goes on.
  r.pc->play(PlaybackControl::kFifteenMinutes, 0);
  r.fadeIn();
  r.pc->exporter().SpeedButtonSpeichernClick(r.dir.file("mix"), "1");
  ASSERT_EQ(r.pc->state(), S::PausedForExport);
  r.restForExport();
  told.clear();
  r.pc->stop();
  EXPECT_EQ(told, std::vector<S>{S::Stopped});
  EXPECT_TRUE(r.pc->exporting());
  r.pc->exporter().BitBtnStopExportClick();
  EXPECT_EQ(told, (std::vector<S>{S::Stopped, S::Stopped}));  // the export's end is news too

  // The output lost while playing: stopped, told once; the next start opens a fresh stream.
  r.pc->startIfIdle();
  EXPECT_EQ(r.pc->state(), S::Playing);  // the stream was open and paused: it resumes at once
  told.clear();
  r.device.lose();
  EXPECT_EQ(told, std::vector<S>{S::Stopped});
  EXPECT_EQ(r.pc->state(), S::Stopped);
}

// The loudness limit, with the default figures (110 dB(A) for full scale, 85 dB(A) limit: the
// mix may reach -25 dBFS RMS, a sine of peak 32768 * 10^((-25 + 3.01) / 20) = 2606). A tone
// raised from -43 dBFS to full stops there and one question asks; "Leiser bleiben" keeps the
// level reached as the setting's, "Lauter" lets it rise up to the ceiling no answer passes,
// 100 dB(A): -10 dBFS RMS, a peak of 32768 * 10^((-10.2 + 3.01) / 20) = 14327.
TEST(EarProtection, ARiseStopsAtTheLimitAndAsksOnce) {
  for (const bool louder : {false, true}) {
    Rig r;
    r.pc->setEarProtection({});
    r.e.TinnFreqVolL = r.e.TinnFreqVolR = 0.01f;
    r.tone.DeriveFromSetting(r.e);
    r.playing();
    r.fadeIn();
    for (int b = 0; b < 6; ++b) r.device.blockPlayed();  // the last second at full level
    EXPECT_NEAR(r.device.writtenPeaks.back(), 328, 2);
    ASSERT_TRUE(r.pc->earLevel(0, 1).has_value());
    EXPECT_NEAR(*r.pc->earLevel(0, 1), -43.0 + 110, 0.5);
    r.e.TinnFreqVolL = r.e.TinnFreqVolR = 1.0f;
    r.tone.SetToneLevel(Ear::Left, r.e);
    r.tone.SetToneLevel(Ear::Right, r.e);
    for (int b = 0; b < 20; ++b) r.device.blockPlayed();
    ASSERT_EQ(r.view.asked.size(), 1u);
    EXPECT_NEAR(r.view.asked[0], -3.01 + 110, 1.0);  // what full level would be at the ear
    EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / 2606.0), 0.0, 1.0);
    r.pc->louderAnswered(louder, r.setting);
    for (int b = 0; b < 20; ++b) r.device.blockPlayed();
    EXPECT_EQ(r.view.asked.size(), 1u);
    if (louder) {
      EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / 14327.0), 0.0, 0.3);
    } else {
      EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / 2606.0), 0.0, 1.0);
      EXPECT_NEAR(20 * std::log10(r.e.TinnFreqVolL / (2606.0 / 32767)), 0.0, 1.0);
    }
  }
}

// Every way of making the sound louder, not only a level's glide, is held by the guard on what is
// sent, and asked once with the level the sound asks for at the ear. Default figures: 85 dB(A) is
// -25 dB(A)FS, held 0.2 dB under it; a 1 kHz sine there has the peak 32768 * 10^((-25.2 + 3.01)
// / 20) = 2546, one of 2.5 kHz (A-weighting +1.3 dB) 2546 * 10^(-1.3 / 20) = 2195. "Lauter" lets
// it rise to the ceiling, 100 dB(A): a 1 kHz peak of 32768 * 10^((-10.2 + 3.01) / 20) = 14327.
TEST(EarProtection, EveryRouteIsHeldAtTheLimitAndAsksOnce) {
  struct Route {
    const char* name;
    float level;  // the tone's peak before
    double hz;    // its frequency before
    std::function<void(Rig&, std::atomic<double>&)> louder;
    double askedDbA, heldPeak;
    double quietDbA;  // where "Leiser bleiben" holds it (over the limit: at the limit)
  };
  const Route routes[] = {
      // 20 log10(1.0) - 3.01 + 110 = 107.0 dB(A): a loud setting started plays held from its fade-in on.
      {"loud start", 1.0f, 997, [](Rig&, std::atomic<double>&) {}, 107.0, 2546, 107.0},
      // 84 dB(A) at 200 Hz (peak 0.249: -12.09 - 3.01 - 10.9 + 110), then the same tone at 2.5 kHz:
      // +12.2 dB, 96.2 dB(A).
      {"frequency", 0.249f, 200,
       [](Rig& r, std::atomic<double>&) {
         r.e.TinnFreqL = r.e.TinnFreqR = 2500;
         r.tone.DeriveFromSetting(r.e);
       },
       96.2, 2195, 96.2},
      // Peak 0.5 (-9.03 dBFS) at half the system volume (-18 dB): 82.97 dB(A); at full, 100.97.
      {"system volume", 0.5f, 997, [](Rig&, std::atomic<double>& volume) { volume = 0; }, 100.97, 2546, 82.97},
  };
  for (const Route& route : routes) {
    for (const bool louder : {false, true}) {
      SCOPED_TRACE(std::string(route.name) + (louder ? ", Lauter" : ", Leiser bleiben"));
      Rig r;
      std::atomic<double> volume = std::string(route.name) == "system volume" ? -18.0 : 0.0;
      r.pc->setEarProtection({kDefaultCalibrationDbA, kDefaultLimitDbA, &volume});
      r.e.TinnFreqVolL = r.e.TinnFreqVolR = route.level;
      r.e.TinnFreqL = r.e.TinnFreqR = static_cast<float>(route.hz);
      r.tone.DeriveFromSetting(r.e);
      r.playing();
      r.fadeIn();
      for (int b = 0; b < 3; ++b) r.device.blockPlayed();
      route.louder(r, volume);
      const std::size_t changed = r.device.writtenPeaks.size();
      for (int b = 0; b < 12; ++b) r.device.blockPlayed();
      // From the block after the change on, never above the limit and held at it.
      for (std::size_t b = changed + 1; b < r.device.writtenPeaks.size(); ++b)
        EXPECT_LE(r.device.writtenPeaks[b], route.heldPeak * 1.03) << b;
      EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / route.heldPeak), 0.0, 0.5);
      ASSERT_EQ(r.view.asked.size(), 1u);
      EXPECT_NEAR(r.view.asked[0], route.askedDbA, 1.0);
      r.pc->louderAnswered(louder, r.setting);
      for (int b = 0; b < 40; ++b) r.device.blockPlayed();
      EXPECT_EQ(r.view.asked.size(), 1u);  // asked once a session
      const double ceilingPeak = 14327 * std::pow(10.0, (route.heldPeak == 2195 ? -1.3 : 0.0) / 20);
      // "Leiser bleiben" gives back the system volume's rise (back to 82.97 dB(A)); a louder sound
      // itself stays at the limit.
      const double expected = louder
                                  ? std::min(ceilingPeak, route.heldPeak * std::pow(10.0, (route.askedDbA - 84.8) / 20))
                                  : route.heldPeak * std::pow(10.0, (std::min(route.quietDbA, 84.8) - 84.8) / 20);
      EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / expected), 0.0, 0.5);
    }
  }
}

// The system volume raised by 18 dB under a tone that swells and ebbs twice a second: the figure
// asked is what would play, the second's level read before plus 18 dB (one block of 186 ms at a
// swell reads several dB louder), and "Leiser bleiben" brings the sound back to that reading.
TEST(EarProtection, AVolumeRiseTellsWhatWouldPlayAndStayingQuieterGoesBack) {
  Rig r;
  std::atomic<double> volume = -18.0;
  r.pc->setEarProtection({kDefaultCalibrationDbA, kDefaultLimitDbA, &volume});
  r.e.TinnFreqVolL = r.e.TinnFreqVolR = 0.25f;  // its swells stay under the limit before
  r.e.TremoloStaerkeL = r.e.TremoloStaerkeR = 100;
  r.e.TremFreqL = r.e.TremFreqR = 2;
  r.tone.DeriveFromSetting(r.e);
  r.playing();
  r.fadeIn();
  for (int b = 0; b < 8; ++b) r.device.blockPlayed();
  ASSERT_TRUE(r.pc->earLevel(0, 1).has_value());
  const double before = *r.pc->earLevel(0, 1);
  ASSERT_GT(before + 18, kDefaultLimitDbA + 1);
  volume = 0;
  for (int b = 0; b < 3; ++b) r.device.blockPlayed();
  ASSERT_EQ(r.view.asked.size(), 1u);
  EXPECT_NEAR(r.view.asked[0], before + 18, 0.5);
  r.pc->louderAnswered(false, r.setting);
  for (int b = 0; b < 20; ++b) r.device.blockPlayed();
  ASSERT_TRUE(r.pc->earLevel(0, 1).has_value());
  EXPECT_NEAR(*r.pc->earLevel(0, 1), before, 0.5);
  EXPECT_EQ(r.view.asked.size(), 1u);
}

// The level calibration's noise is measured at the ear as it plays: whatever figure is stored
// (150 would put it at 150 - 34.2 = 115.8 dB(A), far over the limit), the guard leaves every sample
// as it is, or the reading would come out low and the new figure too quiet.
TEST(EarProtection, TheCalibrationNoiseIsNeverGuarded) {
  std::vector<int> peaks[2];
  for (int i = 0; i < 2; ++i) {
    Rig r;
    r.pc->setEarProtection({i == 0 ? test::kQuietHeadphonesDbA : 150.0, kDefaultLimitDbA, {}});
    ASSERT_TRUE(r.pc->beginMatch(std::make_shared<CalibrationNoise>()));
    r.device.confirmOpen();
    r.fadeIn();
    for (int b = 0; b < 10; ++b) r.device.blockPlayed();
    peaks[i] = r.device.writtenPeaks;
  }
  EXPECT_EQ(peaks[0], peaks[1]);
  EXPECT_GT(*std::max_element(peaks[1].begin(), peaks[1].end()), 1000);  // -30 dBFS RMS noise peaks far above
}

// A course exercise over a playing mix: the mix falls silent first, then the exercise's own sound
// rises from silence under the ear's guard (a full-level surf at its top, -20 dBFS, on headphones
// of 125 dB(A) at full scale would reach some 100 dB(A), far over the 85 allowed), and its end
// fades it out.
TEST(Exercise, APlayingSessionFadesOutFirstAndTheExerciseIsGuardedAndFadesOut) {
  Rig r;
  r.pc->setEarProtection({125.0, kDefaultLimitDbA, {}});
  r.e.TinnFreqVolL = r.e.TinnFreqVolR = 0.001f;  // a quiet tone: the mix itself stays far under the limit
  r.tone.DeriveFromSetting(r.e);
  r.playing();
  r.fadeIn();
  auto sound = std::make_shared<ExerciseSound>(ExerciseSound::Choice{ExerciseSound::Bed::Breath, 6, 1.0f});
  ASSERT_TRUE(r.pc->beginExercise(sound));
  EXPECT_TRUE(r.pc->exercising());
  EXPECT_TRUE(r.pc->switching());            // the mix fades out first
  EXPECT_FALSE(r.pc->beginExercise(sound));  // one at a time
  for (int b = 0; b < 20 && r.pc->switching(); ++b) r.device.blockPlayed();
  EXPECT_FALSE(r.pc->switching());
  EXPECT_EQ(r.pc->state(), PlayState::Matching);
  EXPECT_EQ(r.pc->matchSound(), sound.get());
  const std::size_t from = r.device.writtenPeaks.size();
  // 11 s: a breath's top at 4 s and 14 s.
  double loudest = 0;
  for (int b = 0; b < 60; ++b) {
    r.device.blockPlayed();
    if (const auto level = r.pc->earLevel(0, 1)) loudest = std::max(loudest, *level);
  }
  for (std::size_t b = from; b < r.device.writtenPeaks.size(); ++b) EXPECT_GT(r.device.writtenPeaks[b], 0) << b;
  EXPECT_LE(loudest, kDefaultLimitDbA + 0.5);
  EXPECT_GT(loudest, kDefaultLimitDbA - 3.0);
  EXPECT_EQ(r.view.asked.size(), 1u);  // it asked, as any sound held at the limit does
  r.pc->endExercise();
  EXPECT_FALSE(r.pc->exercising());
  r.fadeOut();
  EXPECT_EQ(r.pc->state(), PlayState::Stopped);
  EXPECT_FALSE(sound->playing());
}

// The attention training: one source brought forward by 6 dB glides there and back; every other
// source and the export are untouched.
TEST(Exercise, TheAttentionTrainingBringsOneSourceForwardBySixDb) {
  Rig r;
  NatureSine(r);
  r.e.TinnFreqVolL = r.e.TinnFreqVolR = 0.0f;
  r.tone.DeriveFromSetting(r.e);
  ASSERT_TRUE(r.pc->beginExercise(nullptr));
  r.device.confirmOpen();
  r.fadeIn();
  for (int b = 0; b < 3; ++b) r.device.blockPlayed();
  const double plain = r.device.writtenPeaks.back();
  r.pc->emphasise(kNoiseCount, 6.0);  // the nature sound
  for (int b = 0; b < 3; ++b) r.device.blockPlayed();
  EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / plain), 6.0, 0.1);
  r.pc->emphasise(-1, 0.0);
  for (int b = 0; b < 3; ++b) r.device.blockPlayed();
  EXPECT_NEAR(r.device.writtenPeaks.back(), plain, 2);
  r.pc->endExercise();
  r.fadeOut();
  EXPECT_EQ(r.pc->state(), PlayState::Stopped);
}

// The listening log kept from the playback: a tone of peak 0.5 at 997 Hz on both ears is
// -6.02 - 3.01 = -9.03 dB(A)FS (A-weighting 0 dB at 1 kHz), at the ear 60 - 9.03 = 50.97 dB(A)
// with the quiet headphones' figure; 60 s of it are 4e-10 * 10^5.097 Pa^2 * 60/3600 h. One session row,
// "finished" after its timed end; after a restart the week's dose is the same.
TEST(ListeningRecorder, ASixtySecondSessionIsOneRowWithTheHandComputedDose) {
  TempDir dir;
  const std::string file = dir.path() + "/listening.sqlite";
  Rig r;
  static constexpr int64_t kNow = 1'800'000'000;
  double week = 0;
  {
    ListeningRecorder recorder(*r.pc, UserDatabase::open(file), [] { return kNow; });
    r.playing();
    const int blocks = 59 * 44100 / kBlockFrames + 1;  // 59 whole seconds sent with the fade-in,
    for (int b = 0; b < blocks; ++b) r.device.blockPlayed();
    r.pc->StopTimerTimer();
    EXPECT_EQ(r.fadeOut(), 6 + kBlocksQueued);  // and the fade-out's six blocks make 60.4
    week = recorder.weekExposure();
  }
  const double perSecond = 4e-10 * std::pow(10.0, 50.97 / 10) / 3600;
  ListeningRecorder restarted(*r.pc, UserDatabase::open(file), [] { return kNow; });
  ASSERT_TRUE(restarted.log());
  const auto sessions = restarted.log()->sessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].ended, "finished");
  EXPECT_EQ(sessions[0].seconds, 60);
  EXPECT_NEAR(10 * std::log10(sessions[0].dosePa2h / (60 * perSecond)), 0.0, 0.5);
  EXPECT_DOUBLE_EQ(restarted.weekExposure(), week);
  EXPECT_NEAR(restarted.weekDose(), week / 1.6, 1e-12);
}

// A two-minute session with a one-minute fade: the stop timer begins the fade at 1:00; the
// level then falls 60 dB in equal steps of dB over 60 s (1 dB/s: 0.19 dB a block of 8192
// frames), the output is silent at 2:00 and the session ends as a timed one does, the computer
// powered off only then. The time left runs to the fade's end.
TEST(Bedtime, ALongFadeFallsInEqualStepsOfDbInsideTheLength) {
  Rig r;
  r.pc->play(120000, 60);
  EXPECT_EQ(r.stop.interval_, 60000);
  r.device.confirmOpen();
  r.fadeIn();
  for (int b = 0; b < 3; ++b) r.device.blockPlayed();
  EXPECT_NEAR(r.device.writtenPeaks.back(), 16384, 2);
  r.view.shutdownBox = true;
  r.pc->StopTimerTimer();
  EXPECT_FALSE(r.stop.enabled);
  EXPECT_EQ(r.pc->state(), PlayState::Playing);
  EXPECT_NEAR(r.pc->timeLeft(), 60000, 1);
  EXPECT_EQ(r.shutdown.requests, 0);
  r.device.writtenPeaks.clear();
  const int blocks = 60 * 44100 / kBlockFrames + 2;  // 60 s and a block after it
  for (int b = 0; b < blocks; ++b) r.device.blockPlayed();
  const auto& peaks = r.device.writtenPeaks;
  ASSERT_EQ(peaks.size(), static_cast<std::size_t>(blocks));
  // Down to -24 dB the peaks show the steps exactly; below, 16-bit rounding blurs them, but no
  // block falls more than 0.5 dB and none rises.
  for (int b = 1; b + 3 < blocks; ++b) {
    const double step = 20 * std::log10(static_cast<double>(peaks[b]) / peaks[b - 1]);
    if (peaks[b - 1] >= 1000) {
      EXPECT_NEAR(step, -60.0 * kBlockFrames / (60 * 44100), 0.02) << b;
    }
    if (peaks[b - 1] >= 100) {
      EXPECT_GE(step, -0.5) << b;
    }
    EXPECT_LE(peaks[b], peaks[b - 1]) << b;
  }
  EXPECT_NEAR(20 * std::log10(peaks[blocks - 4] / 16384.0), -60.0 * (blocks - 4) * kBlockFrames / (60 * 44100), 1.0);
  EXPECT_EQ(peaks.back(), 0);
  EXPECT_EQ(r.pc->state(), PlayState::FadingOut);  // the short fade-out, in silence now
  EXPECT_EQ(r.shutdown.requests, 0);
  r.fadeOut();
  EXPECT_EQ(r.pc->state(), PlayState::Stopped);
  EXPECT_TRUE(r.pc->finishedByItself());
  EXPECT_EQ(r.view.announced.back(), Announcement::SessionFinished);
  EXPECT_EQ(r.shutdown.requests, 1);
}

// "15 Minuten länger" before the fade moves its start; during it the level rises back at 20 dB/s
// and the fade begins again 15 minutes after its end would have been, less its own length.
TEST(Bedtime, FifteenMinutesMoreMovesTheEndAndBringsTheLevelBack) {
  Rig r;
  r.pc->play(120000, 60);
  r.device.confirmOpen();
  r.fadeIn();
  r.pc->extend(900000);
  EXPECT_EQ(r.stop.interval_, 60000 + 900000);  // the fake's remaining time is its interval
  EXPECT_EQ(r.stop.restarts, 1);
  r.pc->StopTimerTimer();
  const int tenSeconds = 10 * 44100 / kBlockFrames;
  for (int b = 0; b < tenSeconds; ++b) r.device.blockPlayed();
  const double fallen = 20 * std::log10(r.device.writtenPeaks.back() / 16384.0);
  EXPECT_NEAR(fallen, -10.0, 0.6);
  const int left = r.pc->timeLeft();
  r.pc->extend(900000);
  EXPECT_TRUE(r.stop.enabled);
  EXPECT_NEAR(r.stop.interval_, left + 900000 - 60000, 200);
  for (int b = 0; b < 4; ++b) r.device.blockPlayed();  // 10 dB at 20 dB/s: half a second
  EXPECT_NEAR(r.device.writtenPeaks.back(), 16384, 2);
  EXPECT_EQ(r.pc->state(), PlayState::Playing);
  // At the new end less the fade's minute the fade begins again, from the top.
  r.pc->StopTimerTimer();
  EXPECT_TRUE(r.pc->now().fadingLong);
  EXPECT_NEAR(r.pc->timeLeft(), 60000, 1);
  for (int b = 0; b < tenSeconds; ++b) r.device.blockPlayed();
  EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / 16384.0), -10.0, 0.6);
}

// "Then keep playing quietly": a two-minute programme falls 30 dB over its fade (one minute, or a
// second after the short fade) and then plays on there, endless, until it is stopped; it never
// ends by itself.
TEST(Bedtime, AQuietEndFallsThirtyDbAndPlaysOnUntilStopped) {
  for (int fade : {60, 0}) {
    Rig r;
    std::vector<PlaybackChange> told;
    r.pc->listen([&told](const PlaybackChange& c) { told.push_back(c); });
    r.pc->playProgramme(Programme{"Nacht", r.e.toBytes(), 2, fade, 0, true});
    EXPECT_EQ(r.stop.interval_, 120000 - fade * 1000);
    r.device.confirmOpen();
    r.fadeIn();
    r.pc->StopTimerTimer();
    EXPECT_TRUE(told.back().fadingLong) << fade;
    const int blocks = std::max(fade, 1) * 44100 / kBlockFrames + 2;
    for (int b = 0; b < blocks; ++b) r.device.blockPlayed();
    const double floor = 16384 * std::pow(10.0, -30.0 / 20);  // 518
    EXPECT_NEAR(20 * std::log10(r.device.writtenPeaks.back() / floor), 0.0, 1.0) << fade;
    EXPECT_EQ(r.pc->state(), PlayState::Playing);
    EXPECT_TRUE(told.back().quiet) << fade;
    EXPECT_FALSE(told.back().fadingLong);
    EXPECT_EQ(r.pc->timedLength(), 0);  // endless now
    EXPECT_FALSE(r.pc->canExtend());
    r.device.writtenPeaks.clear();
    for (int b = 0; b < 30 * 44100 / kBlockFrames; ++b) r.device.blockPlayed();
    for (int peak : r.device.writtenPeaks) ASSERT_NEAR(20 * std::log10(peak / floor), 0.0, 1.0) << fade;
    r.pc->stop();
    r.fadeOut();
    EXPECT_EQ(r.pc->state(), PlayState::Stopped);
    EXPECT_FALSE(r.pc->finishedByItself());
    EXPECT_EQ(r.shutdown.requests, 0);
  }
}

// "Immer neu" live: the pink noise's recording plays first as the loop does, then a take made on
// the maker's thread joins, so the sound departs from the loop; the join never waits and never
// steps further than the noise itself does.
TEST(EverNewLive, ATakeMadeBesideTheSoundJoinsWithoutAStep) {
  Rig r;
  const gen::SceneModel& pink = gen::NoiseModels()[3];
  SoundSlot& slot = r.slots->noise[3];
  slot.samples = gen::Master(pink.make(pink.seed), pink.seed);
  slot.frames = static_cast<int32_t>(slot.samples.size() / 2);
  r.e.TinnFreqVolL = r.e.TinnFreqVolR = 0;
  r.e.GeraeuschEin[3] = {1, 1};
  r.e.GeraeuschVol[3] = {0.5f, 0.5f};
  r.e.ImmerNeu = 1;
  r.tone.DeriveFromSetting(r.e);
  r.pc->KnopfSeite2MinEndlosClick();
  r.device.confirmOpen();
  r.fadeIn();
  r.device.keepLeft = true;
  const std::size_t start = r.device.left.size();
  // Where the loop would be: the recording from the position the mixer had reached.
  const long offset = static_cast<long>(r.device.writtenPeaks.size()) * kBlockFrames;
  auto loopAt = [&](std::size_t n) {
    const long frame = (offset + static_cast<long>(n - start)) % slot.frames;
    return static_cast<int16_t>(0.5f * slot.samples[2 * static_cast<std::size_t>(frame)]);
  };
  bool departed = false;
  // Until the join point the sound is the loop's; after it, the take is waited for as the sound
  // goes on (half a minute of the maker's time at the most: a sanitizer's build is slow).
  for (int b = 0; b < 700 && !departed; ++b) {
    r.device.blockPlayed();
    for (std::size_t n = r.device.left.size() - kBlockFrames; n < r.device.left.size() && !departed; ++n)
      departed = std::abs(r.device.left[n] - loopAt(n)) > 2;
    if (!departed && b > 85) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(departed) << "no take joined";
  const double seconds = static_cast<double>(r.device.left.size() - start) / 44100;
  EXPECT_GT(seconds, 24.0 - 8.0 - 1.0);                 // not before the recording's own join point
  for (int b = 0; b < 60; ++b) r.device.blockPlayed();  // through the cross-fade and on
  int step = 0, loopStep = 0;
  for (std::size_t n = start + 1; n < r.device.left.size(); ++n)
    step = std::max(step, std::abs(r.device.left[n] - r.device.left[n - 1]));
  for (long f = 1; f < slot.frames; ++f)
    loopStep = std::max(loopStep, std::abs(slot.samples[2 * static_cast<std::size_t>(f)] -
                                           slot.samples[2 * static_cast<std::size_t>(f - 1)]) /
                                      2);
  EXPECT_LE(step, 1.5 * loopStep + 2);
}

}  // namespace sv
