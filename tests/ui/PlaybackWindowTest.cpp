// The real window with the real sound output: what reaches the sound server's sink.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/SettingFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"

namespace sv {
namespace {

// The tone the generator plays for 997 Hz (its angular factor is 6.28318, not 2 pi).
constexpr double kTone = 997 * 6.28318 / (2 * M_PI);

void writeToneSetting(const std::string& folder) {
  TEinstellung e;
  EinstellungVorgaben(e);
  e.EinfuehrungGelesen = 1;
  e.TinnFreqL = e.TinnFreqR = 997;
  e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
  test::CapturedMeldungen m;
  ASSERT_TRUE(SetupDatSchreiben(folder, e, m));
}

// The window over a folder with the 997 Hz setting, shown, its loaders done; an export goes to
// `exportFile`.
std::unique_ptr<TForm1> toneWindow(const test::TempDir& dir, test::CapturedMeldungen& messages,
                                   const std::string& exportFile = {}) {
  writeToneSetting(dir.path());
  TForm1Deps deps;
  if (!exportFile.empty()) deps.exportFileChooser = [exportFile] { return std::optional<std::string>(exportFile); };
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  deps.userConfigFile = test::QuietHeadphones(dir.file("sonaveil.conf"));  // the guard leaves the tone alone
  auto form = std::make_unique<TForm1>(deps);
  form->show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return test::LoadersDone(*form); }, 5000));
  return form;
}

// Waits until the stream has rendered `blocks` more blocks at full level (each plays 185.76 ms).
void playSteadyBlocks(TForm1& form, long blocks) {
  SV_TRY_EQ(form.playback()->fadeFactor(), 1.0f, 5000);
  const long start = form.playback()->refillStats().count;
  SV_TRY_VERIFY(form.playback()->refillStats().count >= start + blocks, 10000);
}

// Endless playback of the tone, started by its button, until four blocks played at full level.
void playEndlessTone(TForm1& form) {
  test::Click<QPushButton>(form, "KnopfSeite2MinEndlos");
  SV_TRY_EQ(form.playback()->stream().OutOpen, 1, 5000);
  playSteadyBlocks(form, 4);
}

TEST(PlaybackWindow, FifteenMinutesFadesInPlaysSteadyStopsAndStartsAgain) {
  test::TempDir dir;
  test::MonitorRecording rec(dir.file("capture.wav"));
  if (!rec.running()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::CapturedMeldungen messages;
  auto form = toneWindow(dir, messages);  // no library here: messages only
  QTest::qWait(300);                      // silence in the capture before the first start

  // The first start as a screen-reader user makes it: the page tab, then "15 min.".
  test::Press(test::FindAccessible(*form, QAccessible::PageTab, "Wiedergabe + Export"));
  SV_TRY_EQ(form->PageControl1()->currentIndex(), 8, 5000);
  test::Press(test::FindAccessible(*form, QAccessible::Button, "15 min."));
  SV_TRY_EQ(form->playback()->stream().OutOpen, 1, 5000);
  playSteadyBlocks(*form, 8);
  // Stop and the second start with the mouse.
  test::Click<QPushButton>(*form, "KnopfSeite2Stop");
  SV_TRY_EQ(form->playback()->stream().OutPaused, 1, 5000);
  QTest::qWait(800);  // a stretch of silence between the two
  test::Click<QPushButton>(*form, "KnopfSeite2Min15");
  playSteadyBlocks(*form, 8);
  form.reset();
  const auto x = rec.stopLeft();
  if (const char* keep = std::getenv("SONAVEIL_CAPTURE_DIR"))  // for looking at it afterwards
    std::filesystem::copy_file(dir.file("capture.wav"), std::string(keep) + "/playback-window.wav",
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_GT(x.size(), 44100u * 6);

  // Steady stretches at the level the arithmetic gives: trunc(0.5 * 32767 * sin) peaks at 16383.
  const auto steady = test::Stretches(x, 16375, 16383, 44100);
  ASSERT_EQ(steady.size(), 2u) << "expected a steady tone before Stop and after the second start";
  for (const auto& s : steady) {
    EXPECT_LT(test::MaxResidual(x, s, kTone), 12.0) << "discontinuity in the steady tone";
    EXPECT_EQ(test::Gaps(x, s), 0);
    EXPECT_NEAR(test::ZeroCrossingFrequency(x, s), kTone, 1.5);
  }
  // Silence before the first start, during the pause between, and a soft start each time:
  // the first sound after each silence is far below the steady level.
  const auto silent = test::Stretches(x, 0, 0, 44100 / 4);
  ASSERT_GE(silent.size(), 2u);
  EXPECT_LT(silent[0].end, steady[0].begin);
  EXPECT_GT(silent[1].begin, steady[0].end);
  EXPECT_LT(silent[1].end, steady[1].begin);
  for (const auto& quiet : {silent[0], silent[1]}) {
    int firstPeak = 0;
    for (std::size_t n = quiet.end; n < quiet.end + 4410 && n < x.size(); ++n)
      firstPeak = std::max(firstPeak, std::abs(static_cast<int>(x[n])));
    EXPECT_GT(firstPeak, 0);
    EXPECT_LT(firstPeak, 16383 / 4) << "no soft start";
  }
  // The fade-in takes about one second from the first sound to the steady level.
  const double fadeSeconds = static_cast<double>(steady[0].begin - silent[0].end) / 44100;
  EXPECT_GT(fadeSeconds, 0.6);
  EXPECT_LT(fadeSeconds, 1.6);
}

// The sound is rendered on a thread of its own: a window that does not answer for half a second
// (a big page being laid out, a slow disk) leaves no gap and no click in what is heard.
TEST(PlaybackWindow, AWindowBusyForHalfASecondLeavesNoGap) {
  test::TempDir dir;
  test::MonitorRecording rec(dir.file("capture.wav"));
  if (!rec.running()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::CapturedMeldungen messages;
  auto form = toneWindow(dir, messages);
  playEndlessTone(*form);
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the window's thread does nothing else
    QTest::qWait(300);
  }
  playSteadyBlocks(*form, 4);
  form.reset();
  const auto x = rec.stopLeft();
  const auto steady = test::Stretches(x, 16375, 16383, 44100);
  ASSERT_EQ(steady.size(), 1u) << "the steady tone broke off";
  // The stretch holds the three busy half-seconds and the waits between them.
  EXPECT_GT(steady[0].end - steady[0].begin, static_cast<std::size_t>(44100 * 3 * 0.8));
  EXPECT_EQ(test::Gaps(x, steady[0]), 0);
  EXPECT_LT(test::MaxResidual(x, steady[0], kTone), 12.0) << "discontinuity in the steady tone";
}

// A quit (Ctrl+Q, the tray's or the media controls' Quit, a logout's SIGTERM) fades the tone out
// and only then closes the window: while the sound is above -50 dBFS no 10 ms window peaks more
// than 30 dB below the one before (a cut would; closing with the fade's end still queued at the
// device cut it at about -13 dB), the falling tone stays continuous, the fade takes its second,
// the window closes within two, and Setup.dat is written.
// The 10 ms windows of the tone's fall from `fall` on, while they are louder than -50 dBFS: none is
// more than 30 dB under the one before (a cut), and they all pass; returns how many.
std::size_t ExpectFallWithoutACut(const std::vector<int16_t>& x, std::size_t fall, const char* what) {
  std::vector<int> peaks;
  for (std::size_t n = fall; n + 441 <= x.size(); n += 441) {
    int peak = 0;
    for (std::size_t k = n; k < n + 441; ++k) peak = std::max(peak, std::abs(static_cast<int>(x[k])));
    peaks.push_back(peak);
  }
  const double loud = 32768 * std::pow(10.0, -50.0 / 20);  // -50 dBFS: 104
  std::size_t end = 0;
  for (std::size_t w = 1; w < peaks.size(); ++w) {
    if (peaks[w - 1] < loud) {
      if (end > 0) break;  // fallen: what follows (the sound coming back) is another matter
      continue;
    }
    end = w;
    EXPECT_GT(peaks[w], peaks[w - 1] * std::pow(10.0, -30.0 / 20)) << what << ": a cut at " << w * 10 << " ms";
  }
  return end;
}

TEST(PlaybackWindow, AQuitFadesTheSoundOutWithoutACutAndWritesTheSetting) {
  test::TempDir dir;
  test::MonitorRecording rec(dir.file("capture.wav"));
  if (!rec.running()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::CapturedMeldungen messages;
  auto form = toneWindow(dir, messages);
  playEndlessTone(*form);
  std::filesystem::remove(dir.file("Setup.dat"));
  QSignalSpy closed(form.get(), &TForm1::closedForGood);
  QElapsedTimer clock;
  clock.start();
  form->quitGently();
  SV_TRY_EQ(closed.count(), 1, 3000);
  EXPECT_LT(clock.elapsed(), 2000);
  form.reset();
  EXPECT_EQ(std::filesystem::file_size(dir.file("Setup.dat")), 624u);
  const auto x = rec.stopLeft();
  const auto steady = test::Stretches(x, 16375, 16383, 44100 / 2);
  ASSERT_FALSE(steady.empty());
  const std::size_t fall = steady.back().end;
  const double loud = 32768 * std::pow(10.0, -50.0 / 20);  // -50 dBFS: 104
  const std::size_t end = ExpectFallWithoutACut(x, fall, "the quit's fade");
  // The fade's gain is its factor squared, the factor falling from 1 to 0 in a second: the tone's
  // peak of 16383 passes -50 dBFS when the factor is sqrt(104 / 16383) = 0.08, at 920 ms.
  EXPECT_NEAR(end * 10.0, 1000.0 * (1 - std::sqrt(loud / 16383)), 60.0);
  EXPECT_LT(test::MaxResidual(x, {fall, fall + end * 441}, kTone), 12.0) << "discontinuity in the falling tone";
}

// An export started while the tone plays: the tone falls with the short fade (it was cut from its
// level to zero in one sample), rests while the export renders, and comes back with its fade-in
// once the export has ended, as the status line says; the line then says the export is done.
TEST(PlaybackWindow, AnExportFadesTheSoundOutAndItComesBackWithItsFadeIn) {
  test::TempDir dir;
  test::MonitorRecording rec(dir.file("capture.wav"));
  if (!rec.running()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::CapturedMeldungen messages;
  auto form = toneWindow(dir, messages, dir.file("out.wav"));
  playEndlessTone(*form);
  test::Child<QLineEdit>(*form, "RichEditSpielzeit").setText("1");
  test::Click<QPushButton>(*form, "SpeedButtonDateiErzeugen");
  EXPECT_EQ(form->playback()->state(), PlayState::PausedForExport);
  SV_TRY_EQ(form->playback()->exporter().ExportRunning(), 0, 20000);
  SV_TRY_VERIFY(form->playback()->state() == PlayState::Playing, 2000);
  EXPECT_EQ(test::Child<QLabel>(*form, "LabelStatus").text(), QString::fromUtf8("Export abgeschlossen."));
  playSteadyBlocks(*form, 8);
  form.reset();
  const auto x = rec.stopLeft();
  if (const char* keep = std::getenv("SONAVEIL_CAPTURE_DIR"))
    std::filesystem::copy_file(dir.file("capture.wav"), std::string(keep) + "/export-pause.wav",
                               std::filesystem::copy_options::overwrite_existing);
  const auto steady = test::Stretches(x, 16375, 16383, 44100 / 2);
  ASSERT_EQ(steady.size(), 2u) << "the tone before the export and after it";
  // The fall: the fade's second, without a cut (the gain is the factor squared: -50 dBFS at 920 ms).
  const std::size_t end = ExpectFallWithoutACut(x, steady[0].end, "the export's fade");
  EXPECT_NEAR(end * 10.0, 1000.0 * (1 - std::sqrt(32768 * std::pow(10.0, -50.0 / 20) / 16383)), 60.0);
  EXPECT_LT(test::MaxResidual(x, {steady[0].end, steady[0].end + end * 441}, kTone), 12.0) << "a jump in the fall";
  // The rise: from silence, soft, about a second to the steady tone.
  const auto silent = test::Stretches(x, 0, 0, 4410);
  const auto pause = std::find_if(silent.begin(), silent.end(), [&](const test::Segment& q) {
    return q.begin > steady[0].end && q.end < steady[1].begin;
  });
  ASSERT_NE(pause, silent.end()) << "no rest between the fall and the rise";
  int firstPeak = 0;
  for (std::size_t n = pause->end; n < pause->end + 4410 && n < x.size(); ++n)
    firstPeak = std::max(firstPeak, std::abs(static_cast<int>(x[n])));
  EXPECT_LT(firstPeak, 16383 / 4) << "no soft start";
  const double rise = static_cast<double>(steady[1].begin - pause->end) / 44100;
  EXPECT_GT(rise, 0.6);
  EXPECT_LT(rise, 1.6);
  EXPECT_LT(test::MaxResidual(x, {pause->end + 1, steady[1].begin}, kTone), 12.0) << "a jump in the rise";
}

// The sound server goes away while the tone plays: the window says so and stops; once the
// server is back, the next start plays again on a fresh stream.
TEST(PlaybackWindow, SoundServerGoneAndBackPlaysAgainAtTheNextStart) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server of the test command (scripts/test)";
  test::TempDir dir;
  test::CapturedMeldungen messages;
  auto form = toneWindow(dir, messages);
  test::Click<QPushButton>(*form, "KnopfSeite2MinEndlos");
  SV_TRY_EQ(form->playback()->stream().OutOpen, 1, 5000);
  ASSERT_TRUE(test::StopSoundServer());
  SV_TRY_EQ(form->playback()->stream().OutOpen, 0, 5000);
  EXPECT_FALSE(test::Child<QLabel>(*form, "LabelStatus").text().isEmpty());
  EXPECT_EQ(form->playback()->fadeFactor(), 0.0f);
  ASSERT_TRUE(test::StartSoundServer()) << "the sound server did not come back";

  test::MonitorRecording rec(dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  messages.texts.clear();
  // Qt's sound client connects again by itself about three seconds after the server is
  // back; until then a start reports the open failure, as it would to a user.
  for (int i = 0; i < 10 && form->playback()->stream().OutOpen == 0; ++i) {
    test::Click<QPushButton>(*form, "KnopfSeite2Min15");
    (void)QTest::qWaitFor([&] { return form->playback()->stream().OutOpen == 1; }, 1000);
  }
  ASSERT_EQ(form->playback()->stream().OutOpen, 1);
  for (const auto& m : messages.texts) EXPECT_EQ(m, "Fehler beim Öffnen des Ausgabegeräts");
  // The note of the lost output gives way to the news of the start.
  EXPECT_EQ(test::Child<QLabel>(*form, "LabelStatus").text(), QString::fromUtf8("Wiedergabe läuft."));
  playSteadyBlocks(*form, 8);
  form.reset();
  const auto x = rec.stopLeft();
  const auto steady = test::Stretches(x, 16375, 16383, 44100);
  ASSERT_EQ(steady.size(), 1u) << "no steady tone after the server came back";
  EXPECT_LT(test::MaxResidual(x, steady[0], kTone), 12.0);
  EXPECT_NEAR(test::ZeroCrossingFrequency(x, steady[0]), kTone, 1.5);
}

// The estimated ear level while a tone of half level plays (997 Hz, amplitude 0.5): RMS
// 20 log10(0.5) - 3.01 = -9.03 dBFS, at full system volume + the quiet headphones' 60 dB(A) =
// about 51 dB(A) on both ears; a dash while nothing plays.
TEST(PlaybackWindow, TheEarLevelIsShownWhilePlaying) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::TempDir dir;
  test::CapturedMeldungen messages;
  auto form = toneWindow(dir, messages);
  auto& left = test::Child<QProgressBar>(*form, "ProgressBarHoerpegelL");
  auto& right = test::Child<QProgressBar>(*form, "ProgressBarHoerpegelR");
  EXPECT_EQ(left.text(), QString::fromUtf8("links –"));
  EXPECT_EQ(left.accessibleName(), QString::fromUtf8("Hörpegel linkes Ohr"));
  EXPECT_FALSE(left.accessibleDescription().isEmpty());
  test::Click<QPushButton>(*form, "KnopfSeite2MinEndlos");
  playSteadyBlocks(*form, 8);
  SV_TRY_VERIFY(std::abs(left.value() - 51) <= 1 && std::abs(right.value() - 51) <= 1, 3000);
  EXPECT_EQ(left.text(), QString::fromUtf8("links etwa %1 dB(A)").arg(left.value()));
  EXPECT_EQ(right.text(), QString::fromUtf8("rechts etwa %1 dB(A)").arg(right.value()));
  test::Click<QPushButton>(*form, "KnopfSeite2Stop");
  SV_TRY_EQ(left.text(), QString::fromUtf8("links –"), 5000);
}

}  // namespace
}  // namespace sv
