// The guided match as a user meets it: opened from a tone page, answered through
// accessibility by a listener whose pitch the test knows, and heard on the sound server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <set>

#include "core/Format.h"
#include "core/SettingFiles.h"
#include "engine/Scales.h"
#include "tests/support/TestLibrary.h"
#include "tests/ui/Capture.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/kit/Controls.h"
#include "ui/listening/ListeningLevel.h"
#include "ui/match/MatchDialog.h"
#include "ui/pages/OverviewPage.h"

namespace sv {
namespace {

// Presses a push button as assistive technology does, and waits for its click (an
// accessible press is an animated click, released a moment later).
void PressNamed(QObject& root, const char* name) {
  QAccessibleInterface* b = test::FindAccessible(root, QAccessible::Button, QString::fromUtf8(name));
  if (!b) throw std::runtime_error(std::string("no button ") + name);
  auto* button = qobject_cast<QAbstractButton*>(b->object());
  test::Press(b);
  if (button) {
    ASSERT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 2000)) << name;
  }
}

// Answers every question as a listener with this pitch: the tone nearer in log frequency.
void AnswerAll(MatchDialog& d, double pitch, int louderPresses) {
  PitchMatch& m = *d.match();
  for (int guard = 0; guard < 80 && m.step() != MatchStep::Result; ++guard) {
    if (m.step() == MatchStep::Loudness) {
      for (int i = 0; i < louderPresses; ++i) PressNamed(d, "Lauter");
      PressNamed(d, "Weiter");
      louderPresses = 0;  // the level found stands at the pitch found too
      continue;
    }
    const MatchQuestion q = m.question();
    PressNamed(d, std::fabs(std::log2(q.a / pitch)) < std::fabs(std::log2(q.b / pitch)) ? "Ton A ist näher"
                                                                                        : "Ton B ist näher");
  }
}

struct Window : test::FakeWindow {
  Window()
      : FakeWindow([](TEinstellung& e) {
          e.TinnFreqL = 1000.0f;
          e.TinnFreqVolL = 0.2f;
          e.VibratoStaerkeL = 0.3f;
        }) {
    form->show();
    form->PageControl1()->setCurrentIndex(2);
  }
  MatchDialog& dialog() { return *form->matchDialog(); }
  TEinstellung& e() { return form->session().einstellung; }
};

TEST(MatchDialog, TheFoundPitchLandsInTheSettingThePageAndTheOverview) {
  Window w;
  PressNamed(*w.form, "Tinnitus finden…");
  ASSERT_TRUE(w.dialog().isVisible());
  EXPECT_EQ(w.dialog().windowTitle(), QString::fromUtf8("Tinnitus finden – linkes Ohr"));
  EXPECT_EQ(w.form->playback()->matchSound(), w.dialog().tone());
  AnswerAll(w.dialog(), 3000.0, 40);  // 40 presses: -60 dB + 39 dB
  ASSERT_EQ(w.dialog().match()->step(), MatchStep::Result);
  EXPECT_TRUE(test::Child<QLabel>(w.dialog(), "LabelMatchAnleitung").text().startsWith("Ihr Tinnitus: etwa"));
  PressNamed(w.dialog(), "Übernehmen");
  EXPECT_FALSE(w.dialog().isVisible());
  const float f = w.e().TinnFreqL;
  EXPECT_NEAR(std::log2(f / 3000.0), 0.0, 1.0 / 12);
  EXPECT_EQ(w.e().TinnFreqVolL, static_cast<float>(std::pow(10.0, -21.0 / 20)));
  EXPECT_EQ(w.e().VibratoStaerkeL, 0.3f);  // vibrato and tremolo untouched
  EXPECT_EQ(w.e().AbgleichVonL, f);
  EXPECT_EQ(w.e().AbgleichBisL, f);
  // The generator, the knob and the label as the knob would leave them; the match silent
  // (its playback fades out; the next start plays the mix).
  EXPECT_FALSE(w.dialog().tone()->playing());
  EXPECT_NEAR(w.form->session().tone.PhaseIncL, f * 6.28318 / 44100, 1e-6);
  EXPECT_EQ(test::Child<Knob>(*w.form, "ImageSliderTinnFreqLinks").left(), KnobFromToneFrequency(f));
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelTinnFreqL").text().toStdString(),
            "Frequenz " + FormatC("%3.0f", static_cast<double>(f)) + " Hz");
  w.form->PageControl1()->setCurrentIndex(9);
  EXPECT_EQ(test::Child<QTableWidget>(*w.form, "StringGridEinstellungenTinn").item(1, 1)->text().toStdString(),
            FormatC("%3.0f", static_cast<double>(f)));
}

// Where the user is: the ear as the heading, a progress line in every step whose "about N"
// never shrinks, the level bar with its number while the loudness is matched, and a result
// with pitch, loudness and whether the answers agreed.
TEST(MatchDialog, ShowsTheEarTheStepTheLevelAndAFullResult) {
  Window w;
  PressNamed(*w.form, "Tinnitus finden…");
  MatchDialog& d = w.dialog();
  auto& progress = test::Child<QLabel>(d, "LabelMatchSchritt");
  auto& level = test::Child<QProgressBar>(d, "ProgressBarMatchPegel");
  EXPECT_EQ(test::Child<QLabel>(d, "LabelMatchOhr").text(), QString::fromUtf8("Linkes Ohr"));
  EXPECT_EQ(progress.text(), QString::fromUtf8("Schritt 1 von 3: die Lautstärke"));
  EXPECT_TRUE(level.isVisibleTo(&d));
  EXPECT_EQ(level.text(), QString::fromUtf8("Lautstärke: noch still"));
  for (int i = 0; i < 3; ++i) PressNamed(d, "Lauter");
  EXPECT_EQ(level.text(), QString::fromUtf8("Lautstärke -58 dB"));  // the floor -60, then +1 +1
  PressNamed(d, "Weiter");
  EXPECT_FALSE(level.isVisibleTo(&d));
  EXPECT_TRUE(progress.text().startsWith(QString::fromUtf8("Schritt 2 von 3: die Tonhöhe, Frage 1 von etwa ")));
  // Answered as a listener at 3000 Hz; the total shown only grows.
  PitchMatch& m = *d.match();
  int shown = 0;
  for (int guard = 0; guard < 60 && (m.step() == MatchStep::Pitch || m.step() == MatchStep::Octave); ++guard) {
    const int total = progress.text().section(' ', -1).toInt();
    EXPECT_GE(total, shown) << progress.text().toStdString();
    shown = total;
    const MatchQuestion q = m.question();
    PressNamed(d, std::fabs(std::log2(q.a / 3000.0)) < std::fabs(std::log2(q.b / 3000.0)) ? "Ton A ist näher"
                                                                                          : "Ton B ist näher");
  }
  ASSERT_EQ(m.step(), MatchStep::Loudness);
  EXPECT_TRUE(progress.text().startsWith(QString::fromUtf8("Schritt 3 von 3: die Lautstärke bei ")));
  EXPECT_TRUE(level.isVisibleTo(&d));
  PressNamed(d, "Weiter");
  const QString result = test::Child<QLabel>(d, "LabelMatchAnleitung").text();
  EXPECT_TRUE(result.contains(QString::fromUtf8("so laut wie der Ton bei -58 dB"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QString::fromUtf8("Ihre Antworten waren stimmig"))) << result.toStdString();
  EXPECT_EQ(progress.text(), QString::fromUtf8("Ergebnis nach Durchgang 1 von höchstens 3"));
}

// No large empty gaps in any step: the instruction stands right under the step line, no taller
// than its text, and the step's buttons fill their rows two by two, "Abbrechen" closing the last
// (it stood alone under an empty cell, the text in the middle of a fixed 90 pixels).
TEST(MatchDialog, EachStepShowsItsTextAndButtonsWithoutGaps) {
  Window w;
  PressNamed(*w.form, "Tinnitus finden…");
  MatchDialog& d = w.dialog();
  const auto expectCompact = [&d](const char* step) {
    QApplication::processEvents();
    const auto& text = test::Child<QLabel>(d, "LabelMatchAnleitung");
    EXPECT_LE(text.height(), text.heightForWidth(text.width()) + 4) << step;
    std::vector<QPushButton*> shown;
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->isVisible()) shown.push_back(b);
    std::set<int> rows;
    for (QPushButton* b : shown) rows.insert(b->y());
    EXPECT_EQ(rows.size(), (shown.size() + 1) / 2) << step << ": rows with an empty cell";
    const auto& cancel = test::Child<QPushButton>(d, "ButtonMatchAbbrechen");
    EXPECT_EQ(cancel.y(), *rows.rbegin()) << step << ": Abbrechen on the last row";
    EXPECT_LE(d.height(), d.sizeHint().height() + 4) << step;
  };
  expectCompact("loudness");
  PressNamed(d, "Weiter");
  expectCompact("pitch");
  AnswerAll(d, 3000.0, 0);
  expectCompact("result");
}

TEST(MatchDialog, CancelLeavesTheRecordAsItWas) {
  Window w;
  const auto before = w.e().toBytes();
  PressNamed(*w.form, "Tinnitus finden…");
  PressNamed(w.dialog(), "Lauter");
  PressNamed(w.dialog(), "Weiter");
  PressNamed(w.dialog(), "Ton A ist näher");
  QTest::keyClick(&w.dialog(), Qt::Key_Escape);
  EXPECT_FALSE(w.dialog().isVisible());
  EXPECT_EQ(w.e().toBytes(), before);
  EXPECT_FALSE(w.dialog().tone()->playing());
  // Keys 1 and 2 answer, R replays.
  PressNamed(*w.form, "Tinnitus finden…");
  PressNamed(w.dialog(), "Weiter");
  const int asked = w.dialog().match()->asked();
  QTest::keyClick(&w.dialog(), Qt::Key_2);
  EXPECT_EQ(w.dialog().match()->asked(), asked + 1);
  QTest::keyClick(&w.dialog(), Qt::Key_R);
  EXPECT_EQ(w.dialog().match()->asked(), asked + 1);
  PressNamed(w.dialog(), "Abbrechen");
  EXPECT_EQ(w.e().toBytes(), before);
}

// "Ton an" takes the ear's tone out of the mix and keeps its level.
TEST(MatchDialog, TheToneSwitchKeepsTheLevel) {
  Window w;
  auto& on = test::Child<QCheckBox>(*w.form, "CheckBoxTonAnLinks");
  EXPECT_TRUE(on.isChecked());
  QTest::mouseClick(&on, Qt::LeftButton);
  EXPECT_EQ(w.e().TonAusL, 1);
  EXPECT_EQ(w.e().TinnFreqVolL, 0.2f);
  QTest::mouseClick(&on, Qt::LeftButton);
  EXPECT_EQ(w.e().TonAusL, 0);
}

// On the test sound server: while a question is asked, the capture holds its two tones on
// the matched ear and nothing else, although a noise is switched on.
TEST(MatchDialog, TheQuestionsTwoTonesAreHeardAndNothingElse) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  test::TempDir dir;
  test::CapturedMeldungen messages;
  ASSERT_TRUE(test::WriteProgramFolder(dir, [](TEinstellung& e) {
    e.TinnFreqVolL = e.TinnFreqVolR = 0.5f;
    e.GeraeuschEin[3] = {1, 1};  // pink noise on both ears, to be silent during the match
    e.GeraeuschVol[3] = {0.5f, 0.5f};
  }));
  TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  deps.userConfigFile = test::QuietHeadphones(dir.file("sonaveil.conf"));  // the guard leaves the tones alone
  auto form = std::make_unique<TForm1>(deps);
  form->show();
  SV_TRY_VERIFY(test::LoadersDone(*form), 5000);
  form->PageControl1()->setCurrentIndex(3);
  test::MonitorRecording rec(dir.file("capture.wav"));
  ASSERT_TRUE(rec.running());
  PressNamed(*form, "Tinnitus finden…");
  MatchDialog& d = *form->matchDialog();
  SV_TRY_EQ(form->playback()->fadeFactor(), 1.0f, 5000);        // playback faded in
  for (int i = 0; i < 55; ++i) d.match()->loudness().louder();  // -6 dB: half of full scale
  PressNamed(d, "Lauter");                                      // and one more through the dialog: -5 dB
  PressNamed(d, "Weiter");
  const MatchQuestion q = d.match()->question();
  SV_TRY_VERIFY(!d.tone()->playing(), 6000);
  const long rendered = form->playback()->refillStats().count;
  SV_TRY_VERIFY(form->playback()->refillStats().count >= rendered + 3, 3000);  // the end has left the buffers
  PressNamed(d, "Abbrechen");
  form.reset();
  const auto [left, right] = rec.stopStereo();
  int peakLeft = 0;
  for (int16_t v : left) peakLeft = std::max(peakLeft, std::abs(static_cast<int>(v)));
  EXPECT_EQ(peakLeft, 0) << "the other ear and the noise stay silent";
  const auto tones = test::Stretches(right, 18200, 18500, 44100 / 2);  // -5 dB: 18427
  ASSERT_GE(tones.size(), 2u) << "two steady tones on the right ear";
  auto played = [](double f) { return f * 6.28318 / (2 * M_PI); };
  const auto& a = tones[tones.size() - 2];
  const auto& b = tones[tones.size() - 1];
  EXPECT_NEAR(test::ZeroCrossingFrequency(right, a), played(q.a), played(q.a) * 0.003);
  EXPECT_NEAR(test::ZeroCrossingFrequency(right, b), played(q.b), played(q.b) * 0.003);
  // Between and around them only the tones' soft edges: nothing louder than they are.
  int peakRight = 0;
  for (int16_t v : right) peakRight = std::max(peakRight, std::abs(static_cast<int>(v)));
  EXPECT_LE(peakRight, 18500);
  // Each tone switched on and off along its ramp, as recorded: no 1 ms window more than 20 dB
  // under the next or the next 20 dB under it (a window 50 dB under the tones counts as that).
  EXPECT_LE(test::SteepestMillisecondStepDb(right, 18427 / std::sqrt(2.0) * std::pow(10.0, -50 / 20.0)), 20.0);
}

// The loudness step is held to the loudness limit with the mix's question. The tone at 1000 Hz
// (A-weighting 0 dB) at L dB is L - 3.01 dB(A)FS, with the default figures at full volume
// 110 + L - 3.01 dB(A) at the ear: -22 dB gives 84.99, within 85; -21 dB would be 86.
TEST(MatchDialog, TheLoudnessStepStopsAtTheLimitWithTheSameQuestion) {
  Window w;
  ASSERT_NEAR(w.form->listeningLevel()->volumeDb(), 0.0, 0.01) << "the test sound server's sink at full volume";
  w.messages.answer = false;  // "Leiser bleiben"
  PressNamed(*w.form, "Tinnitus finden…");
  ASSERT_TRUE(w.dialog().isVisible());
  const LoudnessMatch& loudness = w.dialog().match()->loudness();
  for (int i = 0; i < 39; ++i) PressNamed(w.dialog(), "Lauter");  // -60 dB + 38 dB
  EXPECT_DOUBLE_EQ(loudness.db(), -22.0);
  EXPECT_TRUE(w.messages.questions.empty());
  PressNamed(w.dialog(), "Lauter");
  ASSERT_EQ(w.messages.questions.size(), 1u);
  EXPECT_EQ(w.messages.questions[0].rfind("Das wird laut (etwa 86 dB(A)).", 0), 0u) << w.messages.questions[0];
  EXPECT_DOUBLE_EQ(loudness.db(), -22.0);
  // "Lauter": louder for the rest of this playback session, without asking again.
  w.messages.answer = true;
  for (int i = 0; i < 4; ++i) PressNamed(w.dialog(), "Lauter");
  EXPECT_EQ(w.messages.questions.size(), 2u);
  EXPECT_DOUBLE_EQ(loudness.db(), -18.0);
  PressNamed(w.dialog(), "Abbrechen");
}

}  // namespace
}  // namespace sv
