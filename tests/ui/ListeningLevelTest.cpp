// The listening level group of the playback page: the level calibration and the week's dose.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/UserConfig.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/listening/CalibrationDialog.h"
#include "ui/listening/ListeningLevel.h"
#include "userdata/ListeningLog.h"

namespace sv {
namespace {

// The figure is what the meter read minus the noise's dB(A)FS minus the system volume; a figure
// outside 60-150 dB(A) or an unknown volume gives none.
TEST(ListeningLevel, TheCalibrationFigureComesFromTheMeasurement) {
  const struct {
    int measured;
    double noise, volume;
    std::optional<int> figure;
  } cases[] = {
      {75, -34.15, 0.0, 109},    // 75 + 34.15
      {40, -34.15, -60.0, 134},  // a quiet measurement at a low volume
      {40, -34.15, 0.0, 74},
      {120, -34.15, 0.0, std::nullopt},       // 154: louder than any headphone output may be
      {70, -34.15, -HUGE_VAL, std::nullopt},  // muted
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CalibrationFigure(c.measured, c.noise, c.volume), c.figure) << c.measured << " " << c.volume;
  }
  EXPECT_EQ(CalibrationFigure(40, -34.15, 20.0), std::nullopt);  // 54.15: below 60
}

// "Pegel kalibrieren…" plays the pink noise instead of the mix; the level measured, entered
// through accessibility, becomes the figure in the user configuration and the estimate's.
TEST(ListeningLevel, CalibrationPlaysPinkNoiseAndKeepsTheMeasuredFigure) {
  test::FakeWindow w;
  w.form->show();
  test::Press(test::FindAccessible(*w.form, QAccessible::PageTab, QString::fromUtf8("Wiedergabe + Export")));
  test::Press(test::FindAccessible(*w.form, QAccessible::Button, QString::fromUtf8("Pegel kalibrieren…")));
  CalibrationDialog& dialog = *w.form->calibrationDialog();
  SV_TRY_VERIFY(dialog.isVisible(), 2000);
  w.device.confirmOpen();
  EXPECT_EQ(w.form->playback()->state(), PlayState::Matching);
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->fadeFactor() == 1.0f; }));
  for (int b = 0; b < 4; ++b) w.device.blockPlayed();
  // -30 dBFS RMS is 1036 of 32768; a block of pink noise peaks at 3 to 6 times that.
  EXPECT_GT(w.device.writtenPeaks.back(), 3 * 1036);
  EXPECT_LT(w.device.writtenPeaks.back(), 6 * 1036);
  QAccessibleInterface* box = test::FindAccessible(dialog, QAccessible::SpinBox, QString::fromUtf8("Gemessen:"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->valueInterface(), nullptr);
  box->valueInterface()->setCurrentValue(75);
  const double volume = w.form->listeningLevel()->volumeDb();
  test::Press(test::FindAccessible(dialog, QAccessible::Button, QString::fromUtf8("Übernehmen")));
  SV_TRY_VERIFY(!dialog.isVisible(), 2000);
  // The noise is -34.15 dB(A)FS (its filter's response under the A-curve).
  const auto figure = ReadConfigNumber(w.deps.userConfigFile, kCalibrationKey);
  ASSERT_TRUE(figure.has_value());
  EXPECT_NEAR(*figure, 75 + 34.15 - volume, 1.0);
  EXPECT_EQ(w.form->playback()->earProtection().calibrationDbA, *figure);
  EXPECT_NE(w.form->playback()->state(), PlayState::Matching);
}

// The week's dose from the listening log: 60 s at 114 dB(A) (loud, so that one minute holds a
// week's dose) is (20 uPa)^2 * 10^11.4 = 100.5 Pa^2 for 1/60 h, 1.675 Pa^2 h: 105 % of
// 1.6 Pa^2 h. The line shows it, the message says so once a day (not again after a restart),
// and the status line keeps saying it. A second minute (3.349 Pa^2 h, 209 %) is told again as
// 200 %. "Empfindliche Ohren" (0.51 Pa^2 h): 657 %, told as 600 % with its own figures, and the
// limit becomes 80 dB(A).
TEST(ListeningLevel, EachFurtherHundredPercentOfTheWeeksDoseIsTold) {
  test::FakeWindow w;
  const int64_t start = std::time(nullptr) - 3600;
  auto loudMinute = [&](int64_t at) {
    auto opened = ListeningLog::open(ListeningLogFile(w.deps.userDataFolder));
    ASSERT_TRUE(opened.log);
    opened.log->beginSession(at, "t", false);
    for (int s = 0; s < 60; ++s) opened.log->addSecond(at + s, 114.0);
    opened.log->endSession(at + 60, SessionEnd::Stopped);
  };
  auto isDose = [](const char* percent) {
    return [start = std::string("Ihre geschätzte Hördosis der letzten sieben Tage hat ") +
                    percent](const std::string& t) { return t.rfind(start, 0) == 0; };
  };
  const auto told = [&](const char* percent) {
    return std::count_if(w.messages.texts.begin(), w.messages.texts.end(), isDose(percent));
  };
  const auto message = [&](const char* percent) {
    const auto it = std::find_if(w.messages.texts.begin(), w.messages.texts.end(), isDose(percent));
    return it == w.messages.texts.end() ? std::string() : *it;
  };
  w.form.reset();
  loudMinute(start);
  w.restart();
  w.form->show();
  auto* line = &test::Child<QLabel>(*w.form, "LabelHoerdosis");
  EXPECT_EQ(line->text(), QString::fromUtf8("Hördosis diese Woche: 105 % (geschätzt)"));
  EXPECT_FALSE(line->toolTip().isEmpty());
  SV_TRY_EQ(told("100 %"), 1, 2000);
  EXPECT_NE(message("100 %").find("80 dB(A) für 40 Stunden"), std::string::npos);
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelStatus").text(),
            QString::fromUtf8(text::kStatusHoerdosisVoll.deutsch.data()));
  w.restart();
  QTest::qWait(50);
  EXPECT_EQ(told("100 %"), 1);

  w.form.reset();
  loudMinute(start + 120);
  w.restart();
  w.form->show();
  line = &test::Child<QLabel>(*w.form, "LabelHoerdosis");
  EXPECT_EQ(line->text(), QString::fromUtf8("Hördosis diese Woche: 209 % (geschätzt)"));
  SV_TRY_EQ(told("200 %"), 1, 2000);

  w.form->PageControl1()->setCurrentIndex(8);  // the playback page
  // A screen reader reads the choice with its caption: "Hörschutz: Erwachsene (80 dB(A), 40 h)".
  ASSERT_NE(
      test::FindAccessible(*w.form, QAccessible::ComboBox, QStringLiteral("Hörschutz: Erwachsene (80 dB(A), 40 h)")),
      nullptr);
  auto& box = test::Child<QComboBox>(*w.form, "ComboBoxHoerschutz");
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(ReadConfigNumber(w.deps.userConfigFile, kDoseModeKey), 2);
  EXPECT_EQ(line->text(), QString::fromUtf8("Hördosis diese Woche: 657 % (geschätzt)"));
  SV_TRY_EQ(told("600 %"), 1, 2000);
  EXPECT_NE(message("600 %").find("75 dB(A) für 40 Stunden, für empfindliche Ohren"), std::string::npos);
  EXPECT_EQ(w.form->playback()->earProtection().limitDbA, 80);
}

// The estimate's bars and the dose line speak the language switched to, at once.
// The bars' text reads over the fill and over the empty part alike: one dark colour on both, each
// at 4.5:1 at least, the fill 3:1 from the ground (it was white over the fill and black beside it,
// "left abou|t 73 dB(A)").
TEST(ListeningLevel, TheBarsTextReadsOverTheFillAndTheEmptyPart) {
  test::FakeWindow w;
  w.form->show();
  w.form->PageControl1()->setCurrentIndex(8);
  auto& bar = test::Child<QProgressBar>(*w.form, "ProgressBarHoerpegelL");
  bar.setValue(73);
  bar.setFormat(QStringLiteral("left about 73 dB(A)"));
  const QImage shot = bar.grab().toImage();
  if (const char* keep = std::getenv("SONAVEIL_SHOTS_DIR")) shot.save(QString::fromUtf8(keep) + "/level-bar.png");
  const QPalette p = bar.palette();
  const QColor text = p.color(QPalette::Text), fill = p.color(QPalette::Highlight), ground = p.color(QPalette::Base);
  EXPECT_EQ(p.color(QPalette::HighlightedText), text);
  EXPECT_GE(test::Contrast(text, fill), 4.5);
  EXPECT_GE(test::Contrast(text, ground), 4.5);
  EXPECT_GE(test::Contrast(fill, ground), 3.0);
  // In the picture (rows of the letters' middle): the text's dark strokes on both sides of the fill's
  // end (47 % of the width), and no white strokes over the fill.
  const int end = shot.width() * (73 - 40) / (110 - 40);
  int darkInFill = 0, darkBeside = 0, whiteInFill = 0;
  for (int y = shot.height() / 3; y < shot.height() * 2 / 3; ++y)
    for (int x = 3; x < shot.width() - 3; ++x) {
      if (x > end - 3 && x < end + 3) continue;  // the fill's edge
      const QColor c = shot.pixelColor(x, y);
      const bool dark = c.lightness() < 60;
      if (x < end) {
        darkInFill += dark ? 1 : 0;
        whiteInFill += c.lightness() > 235 ? 1 : 0;
      } else {
        darkBeside += dark ? 1 : 0;
      }
    }
  EXPECT_GT(darkInFill, 20);
  EXPECT_GT(darkBeside, 20);
  EXPECT_EQ(whiteInFill, 0);
}

TEST(ListeningLevel, TheBarsAndTheDoseLineFollowALanguageSwitch) {
  test::FakeWindow w;
  w.form->show();
  const auto& line = test::Child<QLabel>(*w.form, "LabelHoerdosis");
  const auto& left = test::Child<QProgressBar>(*w.form, "ProgressBarHoerpegelL");
  EXPECT_TRUE(line.text().startsWith(QString::fromUtf8("Hördosis diese Woche"))) << line.text();
  EXPECT_EQ(left.format(), QString::fromUtf8("links –"));
  w.form->session().setting.setLanguage(Language::English);
  SV_TRY_VERIFY(line.text().startsWith(QStringLiteral("Listening dose this week")), 2000);
  EXPECT_EQ(left.format(), QString::fromUtf8("left –"));
}

}  // namespace
}  // namespace sv
