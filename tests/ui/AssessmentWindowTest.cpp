// The tinnitus assessment as a user meets it: opened from a tone page, answered through
// accessibility by a listener whose thresholds and levels the test knows, its pulses and noise
// taken from what the output was given, its result in the user database, in --assessments and
// on the result page. It lowers the tests' sound server's sink for a while (and gives it back),
// so it runs alone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/EarLevel.h"
#include "tests/support/Pulses.h"
#include "tests/ui/Capture.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/assessment/AssessmentDialog.h"
#include "ui/listening/ListeningLevel.h"
#include "userdata/AssessmentLog.h"

namespace sv {
namespace {

using Stage = AssessmentDialog::Stage;

void PressNamed(QObject& root, const char* name) {
  QAccessibleInterface* b = test::FindAccessible(root, QAccessible::Button, QString::fromUtf8(name));
  ASSERT_NE(b, nullptr) << name;
  auto* button = qobject_cast<QAbstractButton*>(b->object());
  test::Press(b);
  if (button) {
    ASSERT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 2000)) << name;
  }
}

struct Window : test::FakeWindow {
  Window()
      : FakeWindow(
            [](TEinstellung& e) {
              e.TinnFreqL = 4000.0f;
              e.AbgleichVonL = 3600.0f;
              e.AbgleichBisL = 4400.0f;
            },
            true) {
    form->show();
    form->PageControl1()->setCurrentIndex(2);
  }
  AssessmentDialog& dialog() { return *form->findChild<AssessmentDialog*>("AssessmentDialog"); }
};

// What the output got while `play` ran, its left ear; the blocks are played until the
// assessment's sound has nothing more to play.
std::vector<int16_t> Played(Window& w, int most = 20) {
  const std::size_t from = w.device.left.size();
  for (int b = 0; b < most && w.dialog().sound()->playing(); ++b) w.device.blockPlayed();
  w.device.blockPlayed();
  return {w.device.left.begin() + static_cast<std::ptrdiff_t>(from), w.device.left.end()};
}

TEST(AssessmentWindow, AnAssessmentThroughTheWindowIsHeardKeptAndWritten) {
  Window w;
  if (!w.form->listeningLevel() || !w.form->listeningLevel()->outputVolume().connected())
    GTEST_SKIP() << "no sound server (scripts/test starts one)";
  // An earlier sitting of this ear on the same headphones, and one on others.
  {
    AssessmentLog log(w.form->context().userDatabase);
    EarAssessment earlier;
    earlier.when = std::time(nullptr) - 30 * 86400;
    earlier.headphones = "Bügel schwarz";
    earlier.volumeDb = -10;
    earlier.thresholds = {{1000, -88.0, false, false, 10}, {4000, -70.0, false, false, 10}};
    ASSERT_TRUE(log.add(earlier));
    earlier.headphones = "andere";
    earlier.when += 60;
    ASSERT_TRUE(log.add(earlier));
  }
  PressNamed(*w.form, "Tinnitus messen…");
  AssessmentDialog& d = w.dialog();
  ASSERT_TRUE(d.isVisible());
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Tinnitus messen – linken Ohr"));
  EXPECT_EQ(test::Child<QLabel>(d, "LabelMessungSchritt").text(), QString::fromUtf8("Schritt 1 von 5: Vorbereitung"));
  test::Child<QComboBox>(d, "ComboBoxMessungKopfhoerer").setEditText("Bügel schwarz");
  d.setPauseMs(0);
  w.device.keepLeft = true;
  PressNamed(d, "Messung beginnen");
  w.device.confirmOpen();
  SV_TRY_VERIFY(d.stage() == Stage::Thresholds, 5000);
  // The output's fade-in first: no tone is asked before it is over.
  EXPECT_FALSE(d.sound()->playing());
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->fadeFactor() == 1.0f; }));
  const double volume = d.volumeDb();  // the user's, read before the sink was lowered
  EXPECT_NEAR(w.form->listeningLevel()->volumeDb(), volume - d.boostDb(), 0.1);
  const double boost = d.boostDb();
  EXPECT_GT(boost, 0);  // the sink was lowered, and the samples carry that much more
  // His thresholds (dBFS at the volume read); one below what the output plays.
  const std::map<double, double> threshold{{1000, -96}, {2000, -92}, {3000, -90}, {4000, -84},
                                           {6000, -79}, {8000, -73}, {500, -200}};
  int presentations = 0, measuredAtFloor = 0;
  while (d.stage() == Stage::Thresholds) {
    SV_TRY_VERIFY(test::Child<QAbstractButton>(d, "ButtonMessungGehoert").isEnabled(), 2000);
    const Presentation p = d.thresholds()->presentation();
    const std::vector<int16_t> x = Played(w);
    if (p.silent) {
      EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](int16_t v) { return v == 0; }));
    } else {
      // Three pulses of 200 ms, 400 ms apart, at the level asked (in the samples: plus what the
      // sink was lowered by), down to the quietest level the output plays.
      const auto pulses = test::FindPulses(x);
      int peak = 0;
      for (int16_t v : x) peak = std::max(peak, std::abs(int(v)));
      ASSERT_EQ(pulses.size(), 3u) << p.hz << " Hz at " << p.dbfs << ": " << x.size() << " samples, peak " << peak
                                   << " fade " << w.form->playback()->fadeFactor();
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(pulses[i].seconds, 0.2, 0.004);
        if (i) {
          EXPECT_NEAR(pulses[i].start - pulses[i - 1].start, 0.4, 0.004);
        }
        EXPECT_NEAR(pulses[i].dbfs, p.dbfs + boost, 0.5) << p.hz << " Hz at " << p.dbfs;
      }
      measuredAtFloor += p.dbfs <= d.floorDb() + 1e-9;
      EXPECT_GE(p.dbfs, d.floorDb());
      EXPECT_LE(p.dbfs, d.toneCeilingDb());
    }
    // Every other answer by its key (1: heard, 2: not heard).
    const bool heard = !p.silent && p.dbfs >= threshold.at(p.hz);
    if (presentations % 2)
      QTest::keyClick(&d, heard ? Qt::Key_1 : Qt::Key_2);
    else
      PressNamed(d, heard ? "Gehört" : "Nicht gehört");
    ASSERT_LT(++presentations, 300);
  }
  EXPECT_GT(measuredAtFloor, 0);
  EXPECT_LE(presentations, 15 * 7 + 10);
  ASSERT_EQ(d.stage(), Stage::Loudness);
  for (const auto& p : d.result().thresholds) {
    ASSERT_TRUE(p.dbfs) << p.hz;
    if (p.hz == 500)
      EXPECT_TRUE(p.atFloor);
    else
      EXPECT_NEAR(*p.dbfs, threshold.at(p.hz), 1.0) << p.hz;
  }
  // The loudness: 9 dB above the threshold at 4 kHz, 12 at 1 kHz.
  EXPECT_TRUE(test::Child<QLabel>(d, "LabelMessungSchritt").text().startsWith("Schritt 3 von 5"));
  for (int i = 0; i < 9; ++i) PressNamed(d, "Lauter");
  PressNamed(d, "So laut wie mein Tinnitus");
  for (int i = 0; i < 12; ++i) PressNamed(d, "Lauter");
  PressNamed(d, "So laut wie mein Tinnitus");
  ASSERT_EQ(d.stage(), Stage::Masking);
  // The noise's own threshold by noise pulses, then the rise from below it.
  const double noiseThreshold = -88, mixing = noiseThreshold + 6, mml = -50;
  while (!d.masking() && d.stage() == Stage::Masking) {
    SV_TRY_VERIFY(test::Child<QAbstractButton>(d, "ButtonMessungGehoert").isEnabled(), 2000);
    const Presentation q = d.noisePresentation();
    const std::vector<int16_t> x = Played(w);
    if (!q.silent) {
      // Three bursts of the band noise (its RMS over 20 ms windows), at the level asked.
      const auto bursts = test::FindPulses(x, 882);
      ASSERT_EQ(bursts.size(), 3u) << q.dbfs;
      // (150 ms of a noise vary by a few tenths of a dB: each within 1 dB, their mean within 0.5 dB.)
      double mean = 0;
      for (const auto& b : bursts) {
        EXPECT_NEAR(b.dbfs, q.dbfs + boost, 1.0) << q.dbfs;
        mean += b.dbfs / 3;
      }
      EXPECT_NEAR(mean, q.dbfs + boost, 0.5) << q.dbfs;
    }
    PressNamed(d, !q.silent && q.dbfs >= noiseThreshold ? "Gehört" : "Nicht gehört");
  }
  ASSERT_TRUE(d.masking());
  EXPECT_NEAR(d.masking()->noiseThreshold(), noiseThreshold, 1.0);
  EXPECT_LT(d.masking()->level(), noiseThreshold);
  d.setSecondsPerTick(8);
  SV_TRY_VERIFY(d.masking()->level() >= mixing, 20000);
  const double pressedMixing = d.masking()->level();
  PressNamed(d, "Er mischt sich mit dem Rauschen");
  SV_TRY_VERIFY(d.masking()->level() >= mml, 20000);
  const double pressedMml = d.masking()->level();
  PressNamed(d, "Nicht mehr zu hören");
  ASSERT_EQ(d.stage(), Stage::Inhibition);
  ASSERT_TRUE(d.result().mixingPointDb && d.result().mmlDb);
  // Where the rise was when pressed (it may take one more step while the press is made), within
  // 2 dB of the listener's own levels.
  EXPECT_NEAR(*d.result().mixingPointDb, pressedMixing, 1.0);
  EXPECT_NEAR(*d.result().mmlDb, pressedMml, 1.0);
  EXPECT_NEAR(*d.result().mixingPointDb, mixing, 2.0);
  EXPECT_NEAR(*d.result().mmlDb, mml, 2.0);
  // Residual inhibition: MML + 10 dB would pass the limit here, so the noise plays at the limit
  // and says so; what the output got never passes the limit by the estimate.
  ASSERT_TRUE(d.inhibition());
  EXPECT_TRUE(d.inhibition()->atCeiling());
  EXPECT_DOUBLE_EQ(d.inhibition()->level(), d.noiseCeilingDb());
  const EarProtection protection = w.form->playback()->earProtection();
  double loudest = -200;
  for (int b = 0; b < 30; ++b) {
    const std::size_t from = w.device.left.size();
    w.device.blockPlayed();
    double s = 0;
    for (std::size_t k = from; k < w.device.left.size(); ++k) s += double(w.device.left[k]) * w.device.left[k];
    const std::size_t n = w.device.left.size() - from;
    if (n) loudest = std::max(loudest, 20 * std::log10(std::sqrt(s / double(n)) / 32767));
  }
  // The band around 4 kHz weighs at most 1.3 dB more under the A-curve; the sink reads lowered.
  EXPECT_LE(loudest + 1.3 + (volume - boost) + protection.calibrationDbA, protection.limitDbA + 0.5) << loudest;
  EXPECT_GT(loudest, d.noiseCeilingDb() + boost - 1.5);  // and it did play, near the limit
  d.setSecondsPerTick(60);
  SV_TRY_VERIFY(d.inhibition()->phase() == ResidualInhibition::Phase::Silence, 20000);
  PressNamed(d, "Er ist wieder da");
  PressNamed(d, "leiser");
  ASSERT_EQ(d.stage(), Stage::Result);
  ASSERT_TRUE(d.result().riSeconds);
  EXPECT_EQ(d.result().riRating, AfterNoise::Quieter);
  const QString shown = test::Child<QLabel>(d, "LabelMessungAnleitung").text();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("Lautheit: 9 dB über Ihrer Hörschwelle bei 4000 Hz")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("Lautheit: 12 dB über Ihrer Hörschwelle bei 1000 Hz")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("kein Hörtest"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("Gespeichert."))) << shown.toStdString();
  // The earlier sitting on the same headphones as a faint line, the other headphones' not.
  EXPECT_TRUE(shown.contains(QString::fromUtf8("Die blasse Linie zeigt 1 frühere Messung(en)"))) << shown.toStdString();
  if (const char* out = std::getenv("SONAVEIL_ASSESSMENT_PICTURE")) d.grab().save(QString::fromUtf8(out));

  // "Als Geräuschpegel übernehmen": pink noise at the left ear, 1 dB under the mixing point (the
  // level from the noise's own RMS, through the setting's owner).
  const SoundSlot& pink = w.form->session().slots.noise[3];
  SV_TRY_VERIFY(!pink.empty(), 5000);
  double sum = 0;
  for (int32_t i = 0; i < pink.frames; ++i)
    sum += double(pink.samples[2 * std::size_t(i)]) * pink.samples[2 * std::size_t(i)];
  const double pinkDbFS = 20 * std::log10(std::sqrt(sum / pink.frames) / 32767);
  const TEinstellung& e = w.form->session().einstellung;
  const int32_t otherEar = e.GeraeuschEin[3][1];
  test::Child<QComboBox>(d, "ComboBoxMessungGeraeusch").setCurrentIndex(3);
  PressNamed(d, "Als Geräuschpegel übernehmen");
  EXPECT_EQ(e.GeraeuschEin[3][0], 1);
  EXPECT_NEAR(e.GeraeuschVol[3][0], std::min(1.0, std::pow(10.0, (*d.result().mixingPointDb - 1 - pinkDbFS) / 20)),
              1e-5);
  EXPECT_EQ(e.GeraeuschEin[3][1], otherEar);  // the other ear as it was
  PressNamed(d, "Schließen");
  EXPECT_FALSE(d.isVisible());
  // Begun again at once, before the sink got its volume back: the user's volume is read, the
  // sink stays lowered as much, and is given back when that sitting ends.
  PressNamed(*w.form, "Tinnitus messen…");
  EXPECT_NEAR(d.volumeDb(), volume, 0.1);
  PressNamed(d, "Messung beginnen");
  SV_TRY_VERIFY(d.stage() == Stage::Thresholds, 5000);
  EXPECT_EQ(d.boostDb(), boost);
  EXPECT_NEAR(w.form->listeningLevel()->volumeDb(), volume - boost, 0.1);
  d.reject();
  SV_TRY_VERIFY(std::fabs(w.form->listeningLevel()->volumeDb() - volume) < 0.1, 5000);

  // Kept, and written by sonaveil --assessments - (the database's folder as the data folder).
  const std::string xdg = w.dir.file("xdg");
  std::filesystem::create_directories(xdg);
  std::filesystem::create_directory_symlink(w.deps.userDataFolder, xdg + "/sonaveil");
  std::string out;
  ASSERT_EQ(test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + xdg + " " + test::BinDir() +
                                 "/sonaveil --assessments -",
                             &out),
            0);
  const QString csv = QString::fromStdString(out);
  EXPECT_TRUE(csv.contains(QString::fromUtf8(",left,Bügel schwarz,"))) << csv.toStdString();
  EXPECT_TRUE(csv.contains(",loudness,4000,")) << csv.toStdString();
  EXPECT_TRUE(csv.contains(",residual_inhibition,4000,")) << csv.toStdString();
  EXPECT_TRUE(csv.contains(",quieter;at_limit,")) << csv.toStdString();
  EXPECT_EQ(csv.count(",threshold,"), 7 + 2 + 2) << csv.toStdString();  // with the two earlier sittings

  // And in the doctor's report (sonaveil --report, as the window writes it), as a table.
  const std::string pdf = w.dir.file("report.pdf");
  ASSERT_EQ(test::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + xdg + " " + test::BinDir() +
                             "/sonaveil --report " + pdf),
            0);
  if (const char* keep = std::getenv("SONAVEIL_ASSESSMENT_REPORT"))
    std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
  std::string text;
  ASSERT_EQ(test::RunCommand("pdftotext " + pdf + " -", &text), 0);
  text = QString::fromStdString(text).simplified().toStdString();  // a cell's lines as one
  // (In the language of the program folder's setting, which other tests may have switched.)
  auto either = [&text](const char* de, const char* en) {
    return text.find(de) != std::string::npos || text.find(en) != std::string::npos;
  };
  EXPECT_TRUE(either("Tinnitus-Messungen (relativ zum eigenen Gehör)",
                     "Tinnitus measurements (relative to the patient's own hearing)"))
      << text;
  EXPECT_NE(text.find("Bügel schwarz"), std::string::npos) << text;
  EXPECT_TRUE(either("9 bei 4000", "9 at 4000")) << text;
  EXPECT_TRUE(either("kein Hörtest", "not a hearing test")) << text;
}

// On the sound server itself: a sink of 32-bit float samples (made for this test, so that the
// quietest levels can be read back), recorded at its monitor, gets three pulses of 200 ms at
// each level asked, down to the quietest the assessment plays; the sink lowered meanwhile.
TEST(AssessmentWindow, OnTheSoundServerThePulsesAreAtTheLevelsAskedDownToTheQuietest) {
  if (!test::SoundServerAnswers()) GTEST_SKIP() << "no sound server (scripts/test starts one)";
  std::string before, module;
  ASSERT_EQ(test::RunCommand("pactl get-default-sink", &before), 0);
  before = QString::fromStdString(before).trimmed().toStdString();
  ASSERT_EQ(test::RunCommand("pactl load-module module-null-sink sink_name=assessfloat format=float32le rate=44100 "
                             "channels=2",
                             &module),
            0);
  module = QString::fromStdString(module).trimmed().toStdString();
  ASSERT_EQ(test::RunCommand("pactl set-default-sink assessfloat"), 0);
  struct Restore {
    std::string sink, module;
    ~Restore() {
      test::RunCommand("pactl set-default-sink " + sink);
      test::RunCommand("pactl unload-module " + module);
    }
  } restore{before, module};
  test::TempDir dir;
  test::CapturedMeldungen messages;
  ASSERT_TRUE(test::WriteProgramFolder(dir, [](TEinstellung& e) {
    e.TinnFreqL = 4000.0f;
    e.AbgleichVonL = 3600.0f;
    e.AbgleichBisL = 4400.0f;
  }));
  TForm1Deps deps;
  deps.programFolder = dir.path();
  deps.meldungen = &messages;
  deps.userDataFolder = dir.file("data");
  deps.userConfigFile = dir.file("config/sonaveil.conf");
  std::filesystem::create_directories(dir.file("config"));
  auto form = std::make_unique<TForm1>(deps);
  form->show();
  form->PageControl1()->setCurrentIndex(2);
  QProcess rec;
  rec.setStandardOutputFile(QString::fromStdString(dir.file("monitor.raw")));
  rec.start("parec", {"--device=assessfloat.monitor", "--format=float32le", "--channels=2", "--rate=44100", "--raw",
                      "--latency-msec=10"});
  ASSERT_TRUE(rec.waitForStarted(3000));
  QTest::qWait(300);
  PressNamed(*form, "Tinnitus messen…");
  AssessmentDialog& d = *form->findChild<AssessmentDialog*>("AssessmentDialog");
  d.setPauseMs(0);
  PressNamed(d, "Messung beginnen");
  SV_TRY_VERIFY(d.stage() == Stage::Thresholds, 5000);
  EXPECT_GT(d.boostDb(), 0);
  // "Heard" to everything: the levels fall 10 dB a time to the quietest, then the next
  // frequency begins 20 dB above it; each presentation is given its time to be recorded.
  std::vector<double> asked;
  int atFloor = 0;
  for (int n = 0; n < 40 && atFloor < 2; ++n) {
    SV_TRY_VERIFY(test::Child<QAbstractButton>(d, "ButtonMessungGehoert").isEnabled(), 5000);
    const Presentation p = d.thresholds()->presentation();
    if (!p.silent) asked.push_back(p.dbfs);
    if (!p.silent && p.dbfs <= d.floorDb() + 1e-9) ++atFloor;
    QTest::qWait(1800);
    PressNamed(d, "Gehört");
  }
  // The one after the last answer plays too.
  SV_TRY_VERIFY(test::Child<QAbstractButton>(d, "ButtonMessungGehoert").isEnabled(), 5000);
  if (!d.thresholds()->presentation().silent) asked.push_back(d.thresholds()->presentation().dbfs);
  QTest::qWait(1800);
  d.reject();
  rec.terminate();
  rec.waitForFinished(3000);
  std::vector<float> left;
  {
    std::ifstream in(dir.file("monitor.raw"), std::ios::binary);
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
  }
  // The recording in groups: stretches of sound with less than 300 ms of silence inside.
  std::vector<std::vector<double>> groups;
  std::size_t quiet = 1 << 30;
  for (float v : left) {
    if (v != 0.0f) {
      if (quiet > static_cast<std::size_t>(0.3 * 44100)) groups.emplace_back();
      quiet = 0;
    } else {
      ++quiet;
    }
    if (!groups.empty() && quiet < static_cast<std::size_t>(0.3 * 44100)) groups.back().push_back(v * 32767.0);
  }
  ASSERT_EQ(groups.size(), asked.size());
  ASSERT_GE(atFloor, 1);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto pulses = test::FindPulses(groups[g]);
    ASSERT_EQ(pulses.size(), 3u) << asked[g];
    std::printf("asked %.1f dBFS: pulses of %.1f, %.1f, %.1f ms at %.2f, %.2f, %.2f dBFS\n", asked[g],
                1000 * pulses[0].seconds, 1000 * pulses[1].seconds, 1000 * pulses[2].seconds, pulses[0].dbfs,
                pulses[1].dbfs, pulses[2].dbfs);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(pulses[i].seconds, 0.2, 0.004) << asked[g];
      // The sink was lowered by what the samples carry more: the ear gets the level asked.
      EXPECT_NEAR(pulses[i].dbfs, asked[g], 0.5) << asked[g];
    }
  }
}

}  // namespace
}  // namespace sv
