// The settings overview: what its grids show, levels changed from it, and the commands on
// the setting as a whole.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "core/SettingFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/Controls.h"
#include "ui/MainWindow.h"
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
  EXPECT_EQ(w.cell(2, 8, 0), "Fridgidaire:");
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
  ASSERT_EQ(w.form->context().OhrenKopplung, 1);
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

TEST(SettingCommands, NewGivesGermanSilenceAndStartsEndlessPlayback) {
  Window w([](TEinstellung& e) {
    e.Sprache = 2;
    e.TinnFreqVolL = 0.7f;
    e.MusikNr = 10;
    e.setMusikDatei("/music/mine.wav");
  });
  w.click("KnopfSeite2EinstellungNeu");
  EXPECT_EQ(w.e().Sprache, 1);
  EXPECT_EQ(w.e().TinnFreqVolL, 0.0f);
  EXPECT_EQ(w.e().MusikNr, 0);
  EXPECT_EQ(w.e().musikDateiText(), "/music/mine.wav");  // kept in the record
  EXPECT_EQ(w.e().EinfuehrungGelesen, 1);
  EXPECT_EQ(w.form->session().musikdateiVorgemerkt, "");
  EXPECT_EQ(test::Child<QLabel>(*w.form, "LabelMusikdatei").text(), "---");
  EXPECT_EQ(w.device.opens, 1);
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
