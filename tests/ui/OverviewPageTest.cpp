// The settings overview: what its grids show, levels changed from it, and the commands on
// the setting as a whole.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <limits>

#include "core/SettingFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/kit/Controls.h"
#include "ui/pages/OverviewPage.h"

namespace sv {
namespace {

constexpr const char* kGrids[] = {nullptr, "StringGridEinstellungenTinn", "StringGridEinstellungenGer1",
                                  "StringGridEinstellungenNatur", "StringGridEinstellungenMusik"};

struct Window : test::FakeWindow {
  explicit Window(const std::function<void(TEinstellung&)>& setting = {}) : FakeWindow(setting) {
    form->show();
    form->PageControl1()->setCurrentIndex(9);
  }
  TEinstellung& e() { return form->session().einstellung; }
  QTableWidget& grid(int g) { return test::Child<QTableWidget>(*form, kGrids[g]); }
  QString cell(int g, int row, int column) { return grid(g).item(row, column)->text(); }
  // The user selects a cell (with the mouse or the arrow keys).
  void select(int g, int row, int column) { grid(g).setCurrentCell(row, column); }
  void click(const char* button) { QTest::mouseClick(&test::Child<QPushButton>(*form, button), Qt::LeftButton); }
  Knob& knob() { return test::Child<Knob>(*form, "ImageSliderEinstellungen"); }
  void drag(int dx) { test::DragBy(knob(), dx); }
};

TEST(Overview, CellsShowTheRecordInTheirFormats) {
  Window w([](TEinstellung& e) {
    e.TinnFreqL = 1000.4f;
    e.TinnFreqR = 22000.0f;
    e.TinnFreqVolL = 0.5f;
    e.VibratoStaerkeR = 0.25f;
    e.GeraeuschVol[3][0] = 0.25f;  // pink noise, left: a level but switched off
    e.GeraeuschVol[3][1] = 0.25f;
    e.GeraeuschEin[3][1] = 1;
    e.NaturklangNr = 9;
    e.NaturklangVolR = 1.0f;  // switched off, still shown
    e.MusikNr = 0;
    e.MusikVolL = 0.01f;
  });
  struct Case {
    int grid, row, column;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, 1, "1000"}, {1, 1, 2, "22000"},        {1, 2, 1, "-6.0 (0.50)"}, {1, 2, 2, "---"},
      {1, 3, 2, "0.25"}, {1, 4, 1, "2.00"},         {2, 4, 1, "---"},         {2, 4, 2, "-12.0 (0.25)"},
      {2, 1, 1, "---"},  {3, 1, 1, "---"},          {3, 1, 2, "0.0 (1.00)"},  {3, 2, 1, "Kleiner Wasserfall"},
      {3, 2, 2, "dto."}, {4, 1, 1, "-40.0 (0.01)"}, {4, 2, 1, "Mondklang"},   {2, 8, 0, "Kühlschrank:"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(w.cell(c.grid, c.row, c.column).toStdString(), c.text) << c.grid << "/" << c.row << "/" << c.column;
  // English descriptions; both nature levels 0 give "---"; a number out of range keeps the text.
  w.e().Sprache = 2;
  w.form->SpracheAnwenden();
  w.form->overviewPage()->PageControlEinstellungenShow();
  EXPECT_EQ(w.cell(3, 2, 1), "Small Waterfall");
  EXPECT_EQ(w.cell(4, 2, 1), "Moony Sound");
  EXPECT_EQ(w.cell(2, 8, 0), "Fridge:");
  w.e().NaturklangNr = 15;
  w.form->overviewPage()->PageControlEinstellungenShow();
  EXPECT_EQ(w.cell(3, 2, 1), "Small Waterfall");
  w.e().NaturklangVolR = 0.0f;
  w.e().MusikVolL = 0.0f;
  w.form->overviewPage()->PageControlEinstellungenShow();
  EXPECT_EQ(w.cell(3, 2, 1), "---");
  EXPECT_EQ(w.cell(4, 2, 1), "---");
}

// One decibel up or down on a level cell: the stored level and the source's switch.
TEST(Overview, OneDecibelStepsScaleTheStoredLevel) {
  struct Case {
    const char* what;
    int grid, row, column;
    float before;
    int32_t onBefore;
    bool up;
    float after;  // 1.122 or 1 / 1.122 times the level, worked by hand
    int32_t onAfter;
  };
  const Case cases[] = {
      {"noise from 0 up: -70 dB", 2, 4, 1, 0.0f, 0, true, 0.000316227f, 1},
      {"switched-off noise up", 2, 4, 1, 0.25f, 0, true, 0.2805f, 1},
      {"switched-off noise down", 2, 4, 1, 0.25f, 0, false, 0.2228164f, 1},
      {"0 down stays 0", 2, 4, 2, 0.0f, 0, false, 0.0f, 0},
      {"capped at 0 dB", 2, 4, 2, 0.95f, 1, true, 1.0f, 1},
      {"nature up", 3, 1, 2, 0.5f, 1, true, 0.561f, 1},
      {"tone level up, linear", 1, 2, 1, 0.5f, 1, true, 0.561f, 1},
  };
  for (const Case& c : cases) {
    Window w([&](TEinstellung& e) {
      const Ear ear = c.column == 1 ? Ear::Left : Ear::Right;
      if (c.grid == 2) {
        FieldOf(e, Field::GeraeuschVol, ear, c.row - 1) = c.before;
        SwitchOf(e, Switch::Geraeusch, ear, c.row - 1) = c.onBefore;
      } else if (c.grid == 3) {
        FieldOf(e, Field::NaturklangVol, ear) = c.before;
        SwitchOf(e, Switch::Naturklang, ear) = c.onBefore;
      } else {
        FieldOf(e, Field::TinnFreqVol, ear) = c.before;
      }
    });
    w.select(c.grid, c.row, c.column);
    w.click(c.up ? "BitBtnEinstellungenPegelPlus" : "BitBtnEinstellungenPegelMinus");
    const Ear ear = c.column == 1 ? Ear::Left : Ear::Right;
    const float level = c.grid == 2   ? FieldOf(w.e(), Field::GeraeuschVol, ear, c.row - 1)
                        : c.grid == 3 ? FieldOf(w.e(), Field::NaturklangVol, ear)
                                      : FieldOf(w.e(), Field::TinnFreqVol, ear);
    EXPECT_NEAR(level, c.after, 2e-7) << c.what;
    if (c.grid == 2) {
      EXPECT_EQ(SwitchOf(w.e(), Switch::Geraeusch, ear, c.row - 1), c.onAfter) << c.what;
    } else if (c.grid == 3) {
      EXPECT_EQ(SwitchOf(w.e(), Switch::Naturklang, ear), c.onAfter) << c.what;
    }
    EXPECT_EQ(w.form->context().UebersichtEditAktiv, 0) << c.what;
  }
}

TEST(Overview, MusicStepAndKnobSetBothEars) {
  Window w;
  w.select(4, 1, 1);
  w.click("BitBtnEinstellungenPegelPlus");
  EXPECT_FLOAT_EQ(w.e().MusikVolL, 0.000316227f);
  EXPECT_FLOAT_EQ(w.e().MusikVolR, 0.000316227f);
  EXPECT_EQ(w.e().MusikEinL, 1);
  EXPECT_EQ(w.e().MusikEinR, 1);
  w.drag(1000);
  EXPECT_EQ(w.knob().left(), 740);
  EXPECT_EQ(w.e().MusikVolR, 1.0f);
  EXPECT_EQ(w.cell(4, 1, 2), "0.0 (1.00)");
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelMusikVolDB").text(), "0.0 (1.00)");
  EXPECT_EQ(test::Child<Knob>(*w.form, "ImageSliderMusikVol").left(), 760);  // the music page follows
  w.drag(-1000);
  EXPECT_EQ(w.knob().left(), 100);
  EXPECT_EQ(w.e().MusikVolL, 0.0f);
  EXPECT_EQ(w.e().MusikEinL, 0);
}

TEST(Overview, KnobOnANoiseRowWithTheEarLinkSetsBothEars) {
  Window w;
  QTest::mouseClick(&test::Child<QCheckBox>(*w.form, "CheckBoxLplusRSeite3"), Qt::LeftButton);
  ASSERT_EQ(w.form->context().setting().earLink(), true);
  w.select(2, 1, 2);  // cicada, right
  EXPECT_EQ(w.knob().left(), 100);
  w.drag(-w.knob().left() + 420);  // left edge 420: half the travel, level 0.25
  EXPECT_EQ(w.knob().left(), 420);
  EXPECT_EQ(w.e().GeraeuschVol[0][1], 0.25f);
  EXPECT_EQ(w.e().GeraeuschVol[0][0], 0.25f);
  EXPECT_EQ(w.e().GeraeuschEin[0][0], 1);
  EXPECT_EQ(w.e().GeraeuschEin[0][1], 1);
  EXPECT_EQ(w.cell(2, 1, 1), "-12.0 (0.25)");
  EXPECT_EQ(w.form->context().UebersichtEditAktiv, 0);
  // The noise page shows it: bars at half their travel, both switches on.
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelZikadeVolDBL").text(), "-12.0 (0.25)");
  EXPECT_TRUE(test::Child<SwitchPicture>(*w.form, "ImageZikadeGrunL").inFront());
}

// Knob places worked by hand: the tone level linear (level * 640 + 100), the others over
// the square root of on * level; levels a setting file may hold but no knob can show stay
// on the track.
TEST(Overview, KnobPlacesForLevelCells) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Window w([&](TEinstellung& e) {
    e.TinnFreqVolL = 0.25f;
    e.TinnFreqVolR = nan;
    e.GeraeuschVol[2] = {0.25f, 0.25f};
    e.GeraeuschEin[2] = {1, 0};
    e.NaturklangVolL = 0.5625f;
    e.NaturklangEinL = 1;
    e.NaturklangVolR = -4.0f;
    e.NaturklangEinR = 1;
    e.MusikVolL = 1e30f;
    e.MusikEinL = 1;
  });
  struct Case {
    int grid, row, column, left;
  };
  const Case cases[] = {
      {1, 2, 1, 260},  // 0.25 * 640 + 100
      {1, 2, 2, 100},  // NaN
      {2, 3, 1, 420},  // sqrt(0.25) * 640 + 100
      {2, 3, 2, 100},  // switched off
      {3, 1, 1, 580},  // sqrt(0.5625) = 0.75
      {3, 1, 2, 100},  // negative
      {4, 1, 1, 740},  // far above 1
  };
  for (const Case& c : cases) {
    w.knob().setLeft(600);
    w.select(c.grid, c.row, c.column);
    EXPECT_EQ(w.knob().left(), c.left) << c.grid << "/" << c.row << "/" << c.column;
  }
}

// "+ 1 dB" on the left tone level reaches the generator as a drag on the tone page does
// (amplitude = level / (1 + tremolo strength)); the ear link copies the amplitude.
TEST(Overview, AToneLevelStepReachesTheGeneratorAndTheLinkedEar) {
  Window w([](TEinstellung& e) {
    e.TinnFreqVolL = 0.5f;
    e.TremoloStaerkeL = 0.25f;
  });
  QTest::mouseClick(&test::Child<QCheckBox>(*w.form, "CheckBoxLplusRSeite3"), Qt::LeftButton);
  w.select(1, 2, 1);
  w.click("BitBtnEinstellungenPegelPlus");
  const float level = static_cast<float>(0.5 * 1.122);
  EXPECT_EQ(w.e().TinnFreqVolL, level);
  EXPECT_EQ(w.e().TinnFreqVolR, level);
  EXPECT_NEAR(w.form->session().tone.AmpL, level / 1.25f, 1e-7);
  EXPECT_EQ(w.form->session().tone.AmpR, w.form->session().tone.AmpL);
}

// The user's own music: the description cell names the file; a path too long for the cell
// is shortened in the middle and whole in the tool tip; the column can be widened by a drag
// on its border.
TEST(Overview, TheOwnMusicFileIsNamedAndItsColumnCanBeWidened) {
  const std::string path = "/home/listener/Musik/Entspannung/Sammlung 2026/ein sehr langer Titel.wav";
  Window w([&](TEinstellung& e) {
    e.MusikNr = 10;
    e.MusikVolL = e.MusikVolR = 0.25f;
    e.setMusikDatei(path);  // loaded at start without a dialog (and missing here)
  });
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 5000);
  w.form->session().musikdateiAktuell = path;  // as if it had been found
  w.form->overviewPage()->PageControlEinstellungenShow();
  QTableWidget& music = w.grid(4);
  EXPECT_EQ(w.cell(4, 2, 1).toStdString(), path);
  EXPECT_EQ(music.item(2, 1)->toolTip().toStdString(), path);
  EXPECT_EQ(music.textElideMode(), Qt::ElideMiddle);
  // Column 1's right border, dragged 60 pixels to the right inside the grid.
  const int border = music.columnViewportPosition(1) + music.columnWidth(1);
  const int width = music.columnWidth(1);
  const int y = music.rowViewportPosition(0) + 5;
  QWidget* viewport = music.viewport();
  QTest::mouseMove(viewport, QPoint(border, y));
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(border, y));
  QMouseEvent move(QEvent::MouseMove, QPointF(border - 60, y), viewport->mapToGlobal(QPointF(border - 60, y)),
                   Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(border - 60, y));
  EXPECT_EQ(music.columnWidth(1), width - 60);
  // The tone grid keeps its widths.
  QTableWidget& tone = w.grid(1);
  const int toneBorder = tone.columnViewportPosition(0) + tone.columnWidth(0);
  QTest::mousePress(tone.viewport(), Qt::LeftButton, {}, QPoint(toneBorder, 5));
  QTest::mouseRelease(tone.viewport(), Qt::LeftButton, {}, QPoint(toneBorder + 40, 5));
  EXPECT_EQ(tone.columnWidth(0), 120);
}

TEST(Overview, AFrequencyCellIsHighlightedOnlyBriefly) {
  Window w;
  w.select(1, 1, 1);
  EXPECT_FALSE(w.grid(1).selectedItems().isEmpty());
  EXPECT_TRUE(test::Child<QTimer>(*w.form, "TimerTabellenFokusLoeschen").isActive());
  SV_TRY_VERIFY(w.grid(1).selectedItems().isEmpty(), 2000);
  EXPECT_FALSE(test::Child<QTimer>(*w.form, "TimerTabellenFokusLoeschen").isActive());
  // The knob and buttons act on no level: the setting stays.
  const auto before = w.e().toBytes();
  w.click("BitBtnEinstellungenPegelPlus");
  EXPECT_EQ(w.e().toBytes(), before);
}

TEST(SettingCommands, RestoreBringsBackTheSavedSetting) {
  Window w([](TEinstellung& e) { e.GeraeuschVol[5][0] = 0.5f; });
  const auto saved = test::ReadAll(w.dir.file("Setup.dat"));
  w.select(2, 6, 1);
  w.click("BitBtnEinstellungenPegelPlus");
  ASSERT_NE(w.e().GeraeuschVol[5][0], 0.5f);
  w.click("BitBtnGrundeinstellungLaden");
  const auto bytes = w.e().toBytes();
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), saved);
  EXPECT_EQ(w.cell(2, 6, 1), "---");  // the noise is off in the saved setting
  // The left bar runs mirrored: trunc(1000 - sqrt(0.5) * 1000) = trunc(292.9).
  EXPECT_EQ(test::Child<QScrollBar>(*w.form, "ScrollBarWeissL").value(), 292);
}

TEST(SettingCommands, ArchiveRoundTripAndADamagedArchive) {
  Window w([](TEinstellung& e) {
    e.TinnFreqL = 7777.0f;
    e.Sprache = 2;
  });
  std::string chosen = w.dir.file("profile");
  w.deps.settingFileChooser = [&](bool) { return std::optional<std::string>(chosen); };
  w.restart();  // the chooser reaches the window
  w.form->PageControl1()->setCurrentIndex(9);
  w.click("BitBtnEinstellungSpeichernDialog");
  const auto archived = test::ReadAll(w.dir.file("profile.sv"));
  const auto bytes = w.e().toBytes();
  EXPECT_EQ(archived, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  // Loaded back after a "Neu": the same 624 bytes, English again.
  w.click("KnopfSeite2EinstellungNeu");
  EXPECT_EQ(w.e().Sprache, 1);
  EXPECT_EQ(test::Child<QPushButton>(*w.form, "BitBtnGrundeinstellungSpeichern").text(), "Speichern");
  chosen = w.dir.file("profile.sv");
  w.click("BitBtnEinstellungLadenDialog");
  EXPECT_EQ(w.e().toBytes(), bytes);
  EXPECT_EQ(test::Child<QPushButton>(*w.form, "BitBtnGrundeinstellungSpeichern").text(), "Save");
  EXPECT_EQ(w.cell(1, 1, 1), "7777");
  // A damaged archive: the message, the setting as it was, the refresh all the same.
  test::WriteAll(w.dir.file("short.sv"), std::vector<uint8_t>(100, 9));
  chosen = w.dir.file("short.sv");
  w.messages.texts.clear();
  test::Child<Knob>(*w.form, "ImageSliderNaturklangVolLinks").setLeft(500);  // out of line with the record
  w.click("BitBtnEinstellungLadenDialog");
  EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Could not read the file!"});
  EXPECT_EQ(w.e().toBytes(), bytes);
  EXPECT_TRUE(test::Child<QTimer>(*w.form, "TimerNaturklangladen").isActive());
  EXPECT_EQ(test::Child<Knob>(*w.form, "ImageSliderNaturklangVolLinks").left(), 120);
}

TEST(SettingCommands, NewAsksFirstAndANoChangesNothing) {
  Window w([](TEinstellung& e) {
    e.Sprache = 2;
    e.TinnFreqVolL = 0.7f;
  });
  const auto before = w.e().toBytes();
  w.messages.answer = false;
  w.click("KnopfSeite2EinstellungNeu");
  EXPECT_EQ(w.messages.questions, std::vector<std::string>{"Reset all settings?"});
  EXPECT_EQ(w.e().toBytes(), before);
  EXPECT_EQ(w.device.opens, 0);
  w.e().Sprache = 1;
  w.click("KnopfSeite2EinstellungNeu");
  EXPECT_EQ(w.messages.questions.back(), "Alle Einstellungen zurücksetzen?");
}

TEST(SettingCommands, NewGivesGermanSilenceAndStartsEndlessPlayback) {
  Window w([](TEinstellung& e) {
    e.Sprache = 2;
    e.TinnFreqVolL = 0.7f;
    e.MusikNr = 10;
    e.setMusikDatei("/music/mine.wav");
  });
  w.click("KnopfSeite2EinstellungNeu");
  EXPECT_EQ(w.messages.questions, std::vector<std::string>{"Reset all settings?"});  // answered yes
  EXPECT_EQ(w.e().Sprache, 1);
  EXPECT_EQ(w.e().TinnFreqVolL, 0.0f);
  EXPECT_EQ(w.e().MusikNr, 0);
  EXPECT_EQ(w.e().musikDateiText(), "/music/mine.wav");  // kept in the record
  EXPECT_EQ(w.e().EinfuehrungGelesen, 1);
  EXPECT_EQ(w.form->session().musikdateiVorgemerkt, "");
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelMusikdatei").text(), "---");
  EXPECT_EQ(w.device.opens, 1);
}

// "Speichern" says so in the status line until the setting changes.
TEST(SettingCommands, SaveConfirmsInTheStatusLineUntilTheNextChange) {
  Window w;
  auto& status = test::Child<QLabel>(*w.form, "LabelStatus");
  w.click("BitBtnGrundeinstellungSpeichern");
  EXPECT_EQ(status.text(), "Einstellung gespeichert.");
  QTest::qWait(400);  // nothing changed: the note stays
  EXPECT_EQ(status.text(), "Einstellung gespeichert.");
  w.select(2, 1, 1);
  w.click("BitBtnEinstellungenPegelPlus");
  SV_TRY_VERIFY(status.text().isEmpty(), 2000);
  // A failed save says nothing of the kind (its message box does).
  std::filesystem::remove(w.dir.file("Setup.dat"));
  std::filesystem::create_directory(w.dir.file("Setup.dat"));
  w.click("BitBtnGrundeinstellungSpeichern");
  EXPECT_EQ(status.text(), QString());
}

// As a user: a level changed on the overview, saved, the program closed and started again.
TEST(SettingCommands, ALevelSavedOnTheOverviewComesBackAfterARestart) {
  Window w;
  w.select(3, 1, 1);
  w.drag(-w.knob().left() + 580);  // (480 / 640)^2 = 0.5625
  ASSERT_EQ(w.e().NaturklangVolL, 0.5625f);
  w.click("BitBtnGrundeinstellungSpeichern");
  const auto saved = w.e().toBytes();
  EXPECT_EQ(test::ReadAll(w.dir.file("Setup.dat")), std::vector<uint8_t>(saved.begin(), saved.end()));
  w.restart();
  EXPECT_EQ(w.form->session().einstellung.toBytes(), saved);
  EXPECT_EQ(test::Child<Knob>(*w.form, "ImageSliderNaturklangVolLinks").left(), 600);  // 0.75 * 640 + 120
}

}  // namespace
}  // namespace sv
