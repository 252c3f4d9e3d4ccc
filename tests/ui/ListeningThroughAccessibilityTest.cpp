// A screen-reader user's and a keyboard user's way through the pages, checked by what the
// sound server played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "core/SettingFiles.h"
#include "core/Wav.h"
#include "engine/ControlTable.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/Capture.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/kit/Controls.h"

namespace sv {
namespace {

// The generator's angular factor is 6.28318, not 2 pi: a setting of f plays this.
double played(double f) { return f * 6.28318 / (2 * M_PI); }

struct Session {
  test::TempDir dir;
  test::CapturedMeldungen messages;
  std::unique_ptr<TForm1> form;
  // `quiet`: headphones that stay quiet, so the ear's guard leaves the sound alone; otherwise
  // the default figures.
  explicit Session(const std::function<void(TEinstellung&)>& setting, bool quiet = true) {
    EXPECT_TRUE(test::WriteProgramFolder(dir, setting));
    TForm1Deps deps;
    deps.programFolder = dir.path();
    deps.meldungen = &messages;
    deps.userDataFolder = dir.file("data");
    deps.userConfigFile = dir.file("config/sonaveil.conf");
    if (quiet) test::QuietHeadphones(deps.userConfigFile);
    form = std::make_unique<TForm1>(deps);
    form->show();
  }
  // Chooses the page by its tab, then finds the control on it.
  QAccessibleInterface* find(const char* tab, QAccessible::Role role, const char* name) {
    test::Press(test::FindAccessible(*form, QAccessible::PageTab, QString::fromUtf8(tab)));
    return test::FindAccessible(*form, role, QString::fromUtf8(name));
  }
  // Waits until `blocks` more blocks have been rendered at full level.
  void play(long blocks) {
    SV_TRY_EQ(form->playback()->fadeFactor(), 1.0f, 5000);
    const long start = form->playback()->refillStats().count;
    SV_TRY_VERIFY(form->playback()->refillStats().count >= start + blocks, 10000);
  }
};

// Both tones at 997 Hz, half level.
void toneAt997(TEinstellung& e) {
  e.TinnFreqL = e.TinnFreqR = 997.0f;
  e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
}
constexpr const char* kLeftFrequencyKnob = "Frequenz, linkes Ohr";

// The largest magnitude of a channel.
int Peak(const std::vector<int16_t>& x) {
  int peak = 0;
  for (int16_t v : x) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// The last second of the last steady stretch of a channel that peaks near `peak`.
test::Segment lastSteady(const std::vector<int16_t>& x, int peak) {
  const auto s = test::Stretches(x, peak - 10, peak, 44100);
  return s.empty() ? test::Segment{0, 0} : test::Segment{s.back().end - 44100, s.back().end};
}

TEST(Listening, LeftFrequencyKnobSetThroughAccessibilityMovesTheLeftToneOnly) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Session s(toneAt997);
  test::MonitorRecording rec(s.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
  s.play(4);
  // The knob's slider value is the frequency in hertz: 200 Hz to 22 kHz along its track.
  QAccessibleInterface* knob = s.find("Ti. li.", QAccessible::Slider, kLeftFrequencyKnob);
  ASSERT_NE(knob->valueInterface(), nullptr);
  EXPECT_NEAR(knob->valueInterface()->minimumValue().toDouble(), 200.0, 0.01);
  EXPECT_NEAR(knob->valueInterface()->maximumValue().toDouble(), 22000.0, 22.0);
  EXPECT_EQ(knob->text(QAccessible::Value), "997 Hz");
  // The place nearest to the value asked for, as a drag there: left edge 400.
  const float f = ValueAt(*FindSettingControl("ImageSliderTinnFreqLinks"), 400);
  knob->valueInterface()->setCurrentValue(static_cast<double>(f) + 0.5);
  EXPECT_EQ(s.form->session().einstellung.TinnFreqL, f);
  s.play(8);
  s.form.reset();
  const auto [left, right] = rec.stopStereo();
  const auto l = lastSteady(left, 16383), r = lastSteady(right, 16383);
  ASSERT_EQ(l.end - l.begin, 44100u) << "no steady left tone";
  ASSERT_EQ(r.end - r.begin, 44100u) << "no steady right tone";
  EXPECT_NEAR(test::ZeroCrossingFrequency(left, l), played(f), played(f) * 0.002);
  EXPECT_NEAR(test::ZeroCrossingFrequency(right, r), played(997), 1.5);
}

// "Aktuelles Tinnitusprofil" reads the saved setting again: the tone goes back to the saved
// pitch too, not only the levels.
TEST(Listening, TheCurrentProfileButtonBringsBackTheSavedPitch) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Session s(toneAt997);
  test::MonitorRecording rec(s.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
  QAccessibleInterface* knob = s.find("Ti. li.", QAccessible::Slider, kLeftFrequencyKnob);
  knob->valueInterface()->setCurrentValue(4000.0);
  ASSERT_GT(s.form->session().einstellung.TinnFreqL, 3500.0f);
  s.play(3);
  test::Press(s.find("Willkommen", QAccessible::Button, "Aktuelles Tinnitusprofil"));
  EXPECT_EQ(s.form->PageControl1()->currentIndex(), 9);
  EXPECT_EQ(s.form->session().einstellung.TinnFreqL, 997.0f);
  EXPECT_NEAR(s.form->session().tone.PhaseIncL, 997.0 * 6.28318 / 44100, 1e-6);
  s.play(8);
  s.form.reset();
  const auto [left, right] = rec.stopStereo();
  const auto l = lastSteady(left, 16383);
  ASSERT_EQ(l.end - l.begin, 44100u) << "no steady left tone";
  EXPECT_NEAR(test::ZeroCrossingFrequency(left, l), played(997), 1.5);
}

TEST(Listening, NoiseSwitchedOnAndRaisedThroughAccessibilityIsHeardOnThatEarOnly) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Session s([](TEinstellung&) {});  // every level 0: silence until the noise comes in
  test::MonitorRecording rec(s.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
  s.play(2);
  QAccessibleInterface* onOff =
      s.find("Geräusche - Tinnitus Profil", QAccessible::CheckBox, "Rosa Rauschen, rechtes Ohr");
  EXPECT_FALSE(onOff->state().checked);
  onOff->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  QCoreApplication::processEvents();  // the click follows from the event loop
  // The picture now in front.
  onOff = test::FindAccessible(*s.form, QAccessible::CheckBox, QString::fromUtf8("Rosa Rauschen, rechtes Ohr"));
  EXPECT_TRUE(onOff->state().checked);
  QAccessibleInterface* bar =
      test::FindAccessible(*s.form, QAccessible::Slider, QString::fromUtf8("Rosa Rauschen, rechtes Ohr"));
  ASSERT_NE(bar->valueInterface(), nullptr);
  bar->valueInterface()->setCurrentValue(1.0);  // full level
  EXPECT_EQ(s.form->session().einstellung.GeraeuschVol[3][1], 1.0f);
  EXPECT_EQ(s.form->session().einstellung.GeraeuschEin[3][0], 0);
  s.play(24);  // from silence to full level the level glides in over three seconds
  s.form.reset();
  const auto [left, right] = rec.stopStereo();
  ASSERT_GT(right.size(), 44100u);
  const int peakL = Peak(left), peakR = Peak(right);
  EXPECT_EQ(peakL, 0) << "the left ear must stay silent";
  EXPECT_GT(peakR, 10000) << "the noise was not heard on the right ear";
}

// Own music holding a 300 Hz sine, the notch (1 octave at 4 kHz, far from it) switched on
// and off through its check box while it plays: the sine never dips by more than 0.5 dB.
TEST(Listening, SwitchingTheNotchOnAndOffLeavesMusicOutsideItsBandAlone) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::TempDir music;
  std::vector<int16_t> sine(2 * 441000);  // 10 s: 3000 whole periods, a seamless loop
  for (std::size_t k = 0; k < sine.size(); ++k)
    sine[k] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 300.0 * static_cast<double>(k / 2) / 44100)));
  ASSERT_TRUE(WriteStereoWav(music.file("sine.wav"), sine.data(), sine.size() / 2));
  Session s([&](TEinstellung& e) {
    e.TinnFreqL = e.TinnFreqR = 4000.0f;  // the tone silent: only the notch's place
    e.MusikNr = 10;
    e.setMusikDatei(music.file("sine.wav"));
    e.MusikEinL = e.MusikEinR = 1;
    e.MusikVolL = e.MusikVolR = 1.0f;
  });
  SV_TRY_VERIFY(test::LoadersDone(*s.form), 5000);
  ASSERT_EQ(s.form->session().slots.music.frames, 441000);
  test::MonitorRecording rec(s.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
  s.play(3);
  QAccessibleInterface* notch = test::FindAccessible(*s.form, QAccessible::CheckBox, "Kerbe bei der Tinnitusfrequenz");
  for (const int mode : {1, 0, 1, 0}) {
    notch->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    SV_TRY_EQ(s.form->session().einstellung.KerbModus, mode, 2000);
    s.play(3);
  }
  s.form.reset();
  const auto left = rec.stopLeft();
  // One stretch at full level (every 10 ms window peaking within 0.5 dB of the sine's 8000)
  // holds the three blocks before the first switch and the four switches with the blocks
  // after them (less the last two, which the output may still hold when the window closes).
  const auto steady = test::Stretches(left, 7551, 8100, 44100);
  std::size_t longest = 0;
  for (const auto& st : steady) longest = std::max(longest, st.end - st.begin);
  EXPECT_GE(longest, 11u * 8192) << steady.size() << " stretches";
}

TEST(Listening, NatureTileChosenAndRaisedThroughAccessibilityIsHeardOnThatEarOnly) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Session s([](TEinstellung&) {});  // every level 0: silence until the recording comes in
  test::MonitorRecording rec(s.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
  s.play(2);
  test::Press(s.find("Maskieren mit Naturklängen", QAccessible::Button, "Waldbach"));
  SV_TRY_VERIFY(test::LoadersDone(*s.form), 5000);
  EXPECT_EQ(s.form->session().einstellung.NaturklangNr, 11);
  QAccessibleInterface* knob =
      test::FindAccessible(*s.form, QAccessible::Slider, QString::fromUtf8("Naturklänge, linkes Ohr"));
  ASSERT_NE(knob->valueInterface(), nullptr);
  knob->valueInterface()->setCurrentValue(1.0);
  EXPECT_EQ(s.form->session().einstellung.NaturklangVolL, 1.0f);
  EXPECT_EQ(s.form->session().einstellung.NaturklangEinL, 1);
  s.play(24);  // from silence to full level the level glides in over three seconds
  s.form.reset();
  const auto [left, right] = rec.stopStereo();
  ASSERT_GT(left.size(), 44100u);
  const int peakL = Peak(left), peakR = Peak(right);
  EXPECT_EQ(peakR, 0) << "the right ear must stay silent";
  EXPECT_GT(peakL, 10000) << "the recording was not heard on the left ear";
}

// A first start: no Setup.dat yet, the real sound output, the documents opened nowhere.
struct NewUser {
  test::TempDir dir;
  test::CapturedMeldungen messages;
  std::vector<std::string> opened;
  TForm1Deps deps;
  std::unique_ptr<TForm1> form;
  bool ready = false;
  NewUser() {
    if (!test::WriteTestLibrary(dir.file("sv.dll")).empty()) return;
    test::WriteAll(dir.file("Sonaveil_Intro_de.pdf"), test::ReadAll(test::BinDir() + "/Sonaveil_Intro_de.pdf"));
    deps.programFolder = dir.path();
    deps.meldungen = &messages;
    deps.userConfigFile = test::QuietHeadphones(dir.file("config/sonaveil.conf"));  // the guard stays idle
    deps.opener = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    form = std::make_unique<TForm1>(deps);
    form->show();
    ready = true;
  }
};

// A first start as a new user makes it: no Setup.dat yet, the real sound output.
TEST(Listening, NewUserPassesTheGateAndHisFirstTabChangeStartsPlayback) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  NewUser user;
  ASSERT_TRUE(user.ready);
  test::TempDir& dir = user.dir;
  test::CapturedMeldungen& messages = user.messages;
  std::vector<std::string>& opened = user.opened;
  std::unique_ptr<TForm1>& form = user.form;
  SV_TRY_VERIFY(test::LoadersDone(*form), 5000);
  test::MonitorRecording rec(dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  auto tab = [&](const char* caption) {
    test::Press(test::FindAccessible(*form, QAccessible::PageTab, QString::fromUtf8(caption)));
  };
  // The gate refuses a tab and the start button.
  messages.texts.clear();
  tab("Ti. li.");
  EXPECT_EQ(form->PageControl1()->currentIndex(), 0);
  test::Press(test::FindAccessible(*form, QAccessible::Button, "Start"));
  EXPECT_EQ(form->PageControl1()->currentIndex(), 0);
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(form->playback()->stream().OutOpen, 0);
  // The introduction opens the gate; the next tab change starts endless playback.
  test::Press(test::FindAccessible(*form, QAccessible::Button, QString::fromUtf8("Einführung")));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(form->session().einstellung.EinfuehrungGelesen, 1);
  tab("Ti. li.");
  EXPECT_EQ(form->PageControl1()->currentIndex(), 2);
  SV_TRY_EQ(form->playback()->stream().OutOpen, 1, 5000);
  // Playing from that tab change on: the level raised is heard.
  QAccessibleInterface* level =
      test::FindAccessible(*form, QAccessible::Slider, QString::fromUtf8("Lautstärke, linkes Ohr"));
  level->valueInterface()->setCurrentValue(0.5);  // about half
  SV_TRY_EQ(form->playback()->fadeFactor(), 1.0f, 5000);
  // The sound began with the stream, before the level was raised: the raise glides up at 20 dB a
  // second from the glide's floor (-60 dB to -6 dB: 2.7 s).
  const long start = form->playback()->refillStats().count;
  SV_TRY_VERIFY(form->playback()->refillStats().count >= start + 16, 10000);
  form.reset();  // exit
  const auto [left, right] = rec.stopStereo();
  const int peakL = Peak(left), peakR = Peak(right);
  EXPECT_GT(peakL, 10000) << "no tone heard after the tab change";
  EXPECT_EQ(peakR, 0);
  TEinstellung saved;
  SetupDatLesen(dir.path(), saved);
  EXPECT_EQ(saved.EinfuehrungGelesen, 1);
}

// A new user without a mouse: every step a key sent to the widget with the focus, as the
// keyboard sends it; the tone he set is what the sound server plays, on his left ear.
TEST(Listening, KeyboardOnlyNewUserFromFirstStartToPlayback) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  NewUser user;
  ASSERT_TRUE(user.ready);
  test::TempDir& dir = user.dir;
  std::vector<std::string>& opened = user.opened;
  std::unique_ptr<TForm1>& form = user.form;
  QApplication::setActiveWindow(form.get());
  SV_TRY_VERIFY(test::LoadersDone(*form), 5000);
  test::MonitorRecording rec(dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(focus, k, mods);
  };
  auto tabTo = [&](const char* name) {
    for (int i = 0; i < 60 && QApplication::focusWidget()->objectName() != QLatin1String(name); ++i) key(Qt::Key_Tab);
    return QApplication::focusWidget()->objectName() == QLatin1String(name);
  };
  ASSERT_TRUE(tabTo("LabelEinfuhrungKnopf"));
  key(Qt::Key_Space);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(form->session().einstellung.EinfuehrungGelesen, 1);
  key(Qt::Key_Tab, Qt::ControlModifier);  // the start menu: the first page change starts playback
  key(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_EQ(form->PageControl1()->currentIndex(), 2);
  ASSERT_TRUE(tabTo("ImageSliderTinnFreqLinks"));
  key(Qt::Key_End);
  key(Qt::Key_PageDown);  // a tenth of the track (683 / 10 = 68 pixels) down from the end
  ASSERT_EQ(test::Child<Knob>(*form, "ImageSliderTinnFreqLinks").left(), 770 - 68);
  // The profile scale: x = (left - 87) * 21800 / 683 + 200, f = 200 * 1.0002156496047974^(x - 200).
  const long double x = (702.0L - 87) * 21800 / 683 + 200;
  const double f = static_cast<double>(200 * std::pow(1.0002156496047974L, x - 200));
  EXPECT_NEAR(form->session().einstellung.TinnFreqL, f, f * 1e-6);
  ASSERT_TRUE(tabTo("ImageSliderTinnFreqVolumeLinks"));
  for (int i = 0; i < 5; ++i) key(Qt::Key_PageUp);  // 5 * 68 pixels: a level of 340 / 683
  EXPECT_NEAR(form->session().einstellung.TinnFreqVolL, 340.0 / 683, 1e-6);
  for (int i = 0; i < 6; ++i) key(Qt::Key_PageDown, Qt::ControlModifier);
  ASSERT_EQ(form->PageControl1()->currentIndex(), 8);
  ASSERT_TRUE(tabTo("KnopfSeite2Min15"));
  key(Qt::Key_Return);
  SV_TRY_EQ(form->playback()->stream().OutOpen, 1, 5000);
  SV_TRY_EQ(form->playback()->fadeFactor(), 1.0f, 5000);
  const long start = form->playback()->refillStats().count;
  SV_TRY_VERIFY(form->playback()->refillStats().count >= start + 8, 10000);
  form.reset();
  const auto [left, right] = rec.stopStereo();
  const int peak = Peak(left);
  EXPECT_NEAR(peak, 340.0 / 683 * 32767, 40);
  const auto steady = test::Stretches(left, peak * 98 / 100, peak, 44100);
  ASSERT_FALSE(steady.empty()) << "no steady left tone";
  const test::Segment last{steady.back().end - 44100, steady.back().end};
  EXPECT_NEAR(test::ZeroCrossingFrequency(left, last), played(f), 2.0);
  EXPECT_EQ(Peak(right), 0) << "the right ear must stay silent";
}

// The ear's protection as heard: a 1 kHz tone at -29 dBFS RMS (peak 0.0501 of full scale), its
// level set to full through accessibility. With the default figures (110 dB(A) at full scale
// and full volume, limit 85 dB(A)) the sound may reach -25 dBFS RMS: peak 32768 *
// 10^((-25 + 3.01) / 20) = 2606. It rises no faster than 20 dB/s, stops there, one question asks;
// "Leiser bleiben" keeps it there and makes it the setting's level, "Lauter" lets it rise to the
// ceiling no answer passes, 100 dB(A), held 0.2 dB under: peak 32768 * 10^((-10.2 + 3.01) / 20) = 14321.
TEST(Listening, AToneRaisedToFullStopsAtTheLimitAndAsksFirst) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  for (const bool louder : {false, true}) {
    SCOPED_TRACE(louder ? "Lauter" : "Leiser bleiben");
    Session s(
        [](TEinstellung& e) {
          e.TinnFreqL = e.TinnFreqR = 1000.0f;
          e.TinnFreqVolL = 0.0501f;
        },
        false);
    s.messages.answer = louder;
    test::MonitorRecording rec(s.dir.file("capture.wav"));
    ASSERT_TRUE(rec.running());
    test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
    s.play(4);
    QAccessibleInterface* knob = s.find("Ti. li.", QAccessible::Slider, "Lautstärke, linkes Ohr");
    ASSERT_NE(knob->valueInterface(), nullptr);
    knob->valueInterface()->setCurrentValue(knob->valueInterface()->maximumValue());
    SV_TRY_EQ(s.messages.questions.size(), 1u, 5000);
    // Full level would be -3.01 dBFS: about 107 dB(A) at the ear.
    const std::string& q = s.messages.questions[0];
    ASSERT_EQ(q.rfind("Das wird laut (etwa ", 0), 0u) << q;
    EXPECT_NEAR(std::stoi(q.substr(20)), 107, 1) << q;
    if (!louder) {
      SV_TRY_VERIFY(s.form->session().einstellung.TinnFreqVolL < 0.5f, 2000);
      EXPECT_NEAR(20 * std::log10(s.form->session().einstellung.TinnFreqVolL / (2606.0 / 32767)), 0.0, 1.5);
      // ... and the status line says where the sound stays.
      auto* status = s.form->findChild<QLabel*>("LabelStatus");
      ASSERT_NE(status, nullptr);
      SV_TRY_VERIFY(status->text().startsWith(QStringLiteral("Leiser geblieben")), 2000);
    }
    s.play(louder ? 24 : 16);  // after "Lauter" 15 dB more to rise: 0.75 s; the output runs 0.4 s behind
    s.form.reset();
    const auto [left, right] = rec.stopStereo();
    ASSERT_GT(left.size(), 3u * 44100);
    // Peaks of 50 ms windows: no window more than 1 dB (20 dB/s) above the one before, plus a
    // 16-bit unit.
    std::vector<int> peaks;
    for (std::size_t n = 0; n + 2205 <= left.size(); n += 2205)
      peaks.push_back(Peak(std::vector<int16_t>(left.begin() + n, left.begin() + n + 2205)));
    // From the steady start level on (peak 0.0501 * 32767 = 1642; the start's fade-in before it
    // is the program's own).
    const auto steady = std::find_if(peaks.begin(), peaks.end(), [](int p) { return p >= 1600; }) - peaks.begin();
    for (auto i = static_cast<std::size_t>(steady) + 1; i < peaks.size(); ++i)
      ASSERT_LE(peaks[i], peaks[i - 1] * std::pow(10.0, 1.05 / 20) + 1) << i;
    // The last two seconds before the window closed (the recording goes on in silence after it;
    // the window in which it closed is left out): at the limit, or at the ceiling after "Lauter".
    const double reached = louder ? 14321 : 2606;
    EXPECT_LE(*std::max_element(peaks.begin(), peaks.end()), reached * std::pow(10.0, 1.5 / 20));
    const auto sounding = std::find_if(peaks.rbegin(), peaks.rend(), [](int p) { return p >= 100; }) - peaks.rbegin();
    const std::size_t end = peaks.size() - static_cast<std::size_t>(sounding) - 1;
    ASSERT_GE(end, 41u);
    for (std::size_t i = end - 40; i < end; ++i) EXPECT_NEAR(20 * std::log10(peaks[i] / reached), 0.0, 1.5) << i;
    EXPECT_EQ(Peak(right), 0);
  }
}

// Sets the volume of this process's stream on the sound server ("50%"); false when the stream
// was not found.
bool SetOurStreamVolume(const char* volume) {
  const std::string pid = std::to_string(::getpid());
  return test::RunCommand(
             "i=$(pactl list sink-inputs | awk '/^Sink Input #/{i=substr($3,2)} "
             "/application.process.id = \"" +
             pid +
             "\"/{print i; exit}'); "
             "[ -n \"$i\" ] && pactl set-sink-input-volume \"$i\" " +
             volume) == 0;
}

// With our stream at half volume (PulseAudio's cubic scale: 0.5^3, -18.06 dB) the estimate
// drops by 18 dB, and a rise the limit holds at full volume (from -29 to -12 dBFS RMS, peak
// 10^((-12 + 3.01) / 20) = 0.355: 98 dB(A) at full volume) reaches 80 dB(A) without a question.
TEST(Listening, AtHalfTheStreamsVolumeTheEstimateDropsAndTheSameRiseAsksNothing) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Session s(
      [](TEinstellung& e) {
        e.TinnFreqL = e.TinnFreqR = 1000.0f;
        e.TinnFreqVolL = 0.0501f;
      },
      false);
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
  s.play(4);
  auto& bar = test::Child<QProgressBar>(*s.form, "ProgressBarHoerpegelL");
  SV_TRY_VERIFY(std::abs(bar.value() - 81) <= 1, 4000);
  ASSERT_TRUE(SetOurStreamVolume("50%"));
  SV_TRY_VERIFY(std::abs(bar.value() - 63) <= 1, 5000);
  QAccessibleInterface* knob = s.find("Ti. li.", QAccessible::Slider, "Lautstärke, linkes Ohr");
  ASSERT_NE(knob->valueInterface(), nullptr);
  knob->valueInterface()->setCurrentValue(0.355);
  EXPECT_NEAR(20 * std::log10(s.form->session().einstellung.TinnFreqVolL / 0.355), 0.0, 0.5);
  s.play(12);
  SV_TRY_VERIFY(std::abs(bar.value() - 80) <= 1, 5000);
  EXPECT_TRUE(s.messages.questions.empty());
  // The system volume back to full: the same sound would be 98 dB(A). Within two seconds (the
  // volume is looked up once a second) the guard holds it at the limit, and asks once.
  ASSERT_TRUE(SetOurStreamVolume("100%"));
  SV_TRY_EQ(s.messages.questions.size(), 1u, 4000);
  EXPECT_NEAR(std::stoi(s.messages.questions[0].substr(20)), 98, 1) << s.messages.questions[0];
  SV_TRY_VERIFY(bar.value() <= 85, 4000);
}

// A loud setting started (a tone at full level: -3.01 dBFS, 107 dB(A) with the default figures)
// is held at the limit from its fade-in on: no 100 ms of what the sound server plays above
// -25 dBFS RMS (with a tenth of a dB for the 16-bit rounding), and one question names 107.
TEST(Listening, ALoudSettingStartedIsHeldAtTheLimitAndAsks) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Session s(
      [](TEinstellung& e) {
        e.TinnFreqL = e.TinnFreqR = 1000.0f;
        e.TinnFreqVolL = e.TinnFreqVolR = 1.0f;
      },
      false);
  s.messages.answer = false;  // "Leiser bleiben"
  test::MonitorRecording rec(s.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "endl."));
  s.play(12);
  SV_TRY_EQ(s.messages.questions.size(), 1u, 4000);
  EXPECT_NEAR(std::stoi(s.messages.questions[0].substr(20)), 107, 1) << s.messages.questions[0];
  s.form.reset();
  const auto [left, right] = rec.stopStereo();
  ASSERT_GT(left.size(), 2u * 44100);
  double loudest = -200;
  for (std::size_t n = 0; n + 4410 <= left.size(); n += 4410) {
    double sum = 0;
    for (std::size_t k = n; k < n + 4410; ++k) sum += std::pow(left[k] / 32768.0, 2);
    loudest = std::max(loudest, 10 * std::log10(sum / 4410 + 1e-30));
  }
  EXPECT_LE(loudest, -25.0 + 0.1);
  EXPECT_GE(loudest, -25.0 - 1.0);  // held at the limit, not silenced
}

// The evening programme: the current sound saved as a programme of 1 minute through the
// window, the setting changed, the programme started by Enter on its entry. The sound server
// then plays the saved tone (997 Hz, not the changed pitch), the time line shows 1:00, and the
// output falls silent at 1:00 after the short fade. (The long fade's shape is the playback's
// own test; that a programme's fade is taken, the programme list's.)
TEST(Listening, AProgrammeSavedAndStartedPlaysItsSoundAndStopsAtItsEnd) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  Session s(toneAt997);
  test::Press(s.find("Wiedergabe + Export", QAccessible::Button, "Als Programm speichern…"));
  auto& dialog = test::Child<QWidget>(*s.form, "DialogProgrammSpeichern");
  SV_TRY_VERIFY(dialog.isVisible(), 2000);
  QTest::keyClicks(&test::Child<QLineEdit>(dialog, "EditProgrammName"), QStringLiteral("Abend"));
  test::Child<QSpinBox>(dialog, "SpinBoxProgrammLaenge").setValue(1);
  auto& fade = test::Child<QComboBox>(dialog, "ComboBoxProgrammAusklingen");
  fade.setFocus();
  QTest::keyClick(&fade, Qt::Key_Home);  // "kurz"
  test::Press(test::FindAccessible(dialog, QAccessible::Button, QStringLiteral("Speichern")));
  SV_TRY_VERIFY(!dialog.isVisible(), 2000);

  QAccessibleInterface* knob = s.find("Ti. li.", QAccessible::Slider, kLeftFrequencyKnob);
  ASSERT_NE(knob, nullptr);
  knob->valueInterface()->setCurrentValue(knob->valueInterface()->minimumValue());
  SV_TRY_VERIFY(s.form->session().einstellung.TinnFreqL < 900.0f, 2000);

  test::Press(test::FindAccessible(*s.form, QAccessible::PageTab, QStringLiteral("Wiedergabe + Export")));
  auto& list = test::Child<QListWidget>(*s.form, "ListBoxProgramme");
  const auto abend = list.findItems(QStringLiteral("Abend"), Qt::MatchExactly);
  ASSERT_EQ(abend.size(), 1);
  list.setFocus();
  list.setCurrentItem(abend.front());
  test::MonitorRecording rec(s.dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  QElapsedTimer clock;
  clock.start();
  QTest::keyClick(&list, Qt::Key_Return);
  // The page's endless playback falls silent first; the programme's setting comes in the silence.
  SV_TRY_EQ(s.form->session().einstellung.TinnFreqL, 997.0f, 3000);
  const qint64 started = clock.elapsed();
  const auto& timeLine = test::Child<QLabel>(*s.form, "LabelRestzeit");
  SV_TRY_VERIFY(timeLine.text() == QString::fromUtf8("Wiedergabe läuft – noch 1:00") ||
                    timeLine.text() == QString::fromUtf8("Wiedergabe läuft – noch 0:59"),
                3000)
      << timeLine.text().toStdString();
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' pass checks the start; the minute of sound is the plain pass's to check.
  return;
#endif
  SV_TRY_VERIFY(s.form->playback()->state() == PlayState::Stopped, 70000);
  QTest::qWait(1000);
  const auto [left, right] = rec.stopStereo();

  // Peaks of 100 ms windows; the last sounding one ends the programme.
  std::vector<int> peaks;
  for (std::size_t n = 0; n + 4410 <= left.size(); n += 4410)
    peaks.push_back(Peak(std::vector<int16_t>(left.begin() + n, left.begin() + n + 4410)));
  const auto last = std::find_if(peaks.rbegin(), peaks.rend(), [](int p) { return p > 0; }) - peaks.rbegin();
  const double endSeconds = (static_cast<double>(peaks.size() - last)) / 10.0;
  // At 1:00 after Enter, give or take the recording's start, the output's latency and the
  // short fade (at most 51 ticks of 50 ms).
  EXPECT_NEAR(endSeconds - started / 1000.0, 60.0, 3.0);
  // The saved tone at half level, steady for the ten seconds before the last five.
  const std::size_t tenSeconds = 441000, fiveSeconds = 220500;
  const auto end = static_cast<std::size_t>(endSeconds * 44100);
  ASSERT_GT(end, 2 * tenSeconds + fiveSeconds);
  const test::Segment steady{end - fiveSeconds - tenSeconds, end - fiveSeconds};
  EXPECT_NEAR(Peak(std::vector<int16_t>(left.begin() + steady.begin, left.begin() + steady.end)), 16384, 16);
  EXPECT_NEAR(test::ZeroCrossingFrequency(left, steady), played(997), 1.5);
  // The short fade only falls, and the output stays silent after it.
  for (std::size_t i = steady.end / 4410 + 1; i < peaks.size() - last; ++i) EXPECT_LE(peaks[i], peaks[i - 1] + 2) << i;
  EXPECT_EQ(Peak(std::vector<int16_t>(left.begin() + static_cast<long>(end + 8820), left.end())), 0);
}

}  // namespace
}  // namespace sv
