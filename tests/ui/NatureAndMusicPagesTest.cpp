// The nature sound and music pages, and the user's own music file, worked as a user works them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/Wav.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/kit/Controls.h"
#include "ui/kit/LabelButton.h"
#include "ui/pages/NaturePage.h"

namespace sv {
namespace {

// Font colour the tests expect on the tile or title now chosen; the others are white on the nature
// page and blue on the music page.
const QColor kFuchsia(255, 0, 255);

// A shown window with its loaders finished, so a test can read the sound slots straight after
// construction. The helpers find widgets by object name, and the tests compare what those show
// with the setting record and the session.
struct Window : test::FakeWindow {
  // The setting function fills the record the window starts from, the library flag gives it the
  // test library's sounds, and the chooser takes the place of the open dialog.
  explicit Window(const std::function<void(TEinstellung&)>& setting = {}, bool library = false,
                  MusicFileChooser chooser = {})
      : FakeWindow(setting, library, std::move(chooser)) {
    form->show();
    // A timeout here marks the test as failed but does not end it, so later checks may fail as a
    // consequence.
    EXPECT_TRUE(QTest::qWaitFor([this] { return test::LoadersDone(*form); }, 5000));
  }
  TEinstellung& e() { return form->session().einstellung; }
  Knob& knob(const char* name) { return test::Child<Knob>(*form, name); }
  QString text(const char* label) { return test::Child<QLabel>(*form, label).text(); }
  QColor colour(const char* label) { return FontColour(&test::Child<QLabel>(*form, label)); }
  // The page loads a chosen sound from a timer, so an active timer means a load is still to come.
  bool timerActive(const char* name) { return test::Child<QTimer>(*form, name).isActive(); }
  void page(int index) { form->PageControl1()->setCurrentIndex(index); }
  // A drag from the knob's centre by dx pixels.
  void drag(const char* name, int dx) { test::DragBy(knob(name), dx); }
  // A click on whichever picture of the switch is in front.
  void clickSwitch(const char* stem, const char* ear) {
    // A switch is a green picture for on and a grey one for off at the same place. Clicking the
    // front one is what a user's click would reach, so the same helper turns the switch either
    // way.
    auto& green = test::Child<SwitchPicture>(*form, QStringLiteral("Image%1Grun%2").arg(stem, ear));
    auto& grey = test::Child<SwitchPicture>(*form, QStringLiteral("Image%1Grau%2").arg(stem, ear));
    SwitchPicture& front = green.inFront() ? green : grey;
    QTest::mouseClick(&front, Qt::LeftButton, {}, QPoint(5, 5));
  }
  // Tells what the user sees, not what the record holds; the tests check the two separately.
  bool switchOn(const char* stem, const char* ear) {
    return test::Child<SwitchPicture>(*form, QStringLiteral("Image%1Grun%2").arg(stem, ear)).inFront();
  }
  void press(const char* label) {
    auto& l = test::Child<ButtonLabel>(*form, label);
    QTest::mousePress(&l, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&l, Qt::LeftButton, {}, QPoint(10, 10));
  }
};

// "Immer neu" ticked through accessibility is the record's word at offset 184, stays across a
// restart (Setup.dat), and shows in the overview (and so in the printout).
// Every tile's caption fits inside the tile in both languages, wrapped within its rounded edge
// ("Summer rain in the forest" ran across it); the chosen one's fuchsia stands on a ground of its
// own at 4.5:1 at least on every picture (on the waterfall's light water it read at 3:1).
TEST(NaturePage, EveryCaptionFitsItsTileAndTheChosenOneReadsOnItsGround) {
  Window w;
  w.page(6);
  auto& page = *w.form->findChild<NaturePage*>();
  const QColor fuchsia(255, 0, 255);
  for (const Language language : {Language::German, Language::English}) {
    w.form->session().setting.setLanguage(language);
    for (int nr = 0; nr < 15; ++nr) {
      const ButtonLabel& tile = *page.tiles()[static_cast<std::size_t>(nr)].label;
      const std::string name = tile.text().toStdString();
      const QRect inside = tile.contentsRect().adjusted(tile.margin(), tile.margin(), -tile.margin(), -tile.margin());
      const QRect words = tile.fontMetrics().boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap, tile.text());
      EXPECT_GE(words.left(), 4) << name;
      EXPECT_LE(words.right(), tile.width() - 5) << name;
      EXPECT_LE(words.height(), inside.height()) << name;
      for (const QString& word : tile.text().split(QLatin1Char(' ')))
        EXPECT_LE(tile.fontMetrics().horizontalAdvance(word), inside.width()) << name << ": " << word.toStdString();
    }
  }
  for (int nr = 0; nr < 15; ++nr) {
    page.showLoaded(nr);
    const ButtonLabel& tile = *page.tiles()[static_cast<std::size_t>(nr)].label;
    ASSERT_EQ(FontColour(&tile), fuchsia);
    const QImage shot = page.grab(tile.geometry()).toImage();
    const QRect inside = tile.contentsRect().adjusted(tile.margin(), tile.margin(), -tile.margin(), -tile.margin());
    const QRect words = tile.fontMetrics().boundingRect(inside, Qt::AlignCenter | Qt::TextWordWrap, tile.text());
    // The ground: what is not the caption's ink (reddish-blue) in the words' box; its lightest pixels.
    std::vector<double> ground;
    for (int y = words.top(); y <= words.bottom(); ++y)
      for (int x = words.left(); x <= words.right(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() - c.green() > 30 && c.blue() - c.green() > 30) continue;
        ground.push_back(test::Contrast(fuchsia, c));
      }
    ASSERT_FALSE(ground.empty());
    std::sort(ground.begin(), ground.end());
    EXPECT_GE(ground[ground.size() / 100], 4.5) << tile.text().toStdString();
  }
}

TEST(NaturePage, EverNewIsTheSettingsAndSurvivesARestart) {
  Window w([](TEinstellung& e) {
    e.NaturklangVolL = e.NaturklangVolR = 0.3f;
    e.NaturklangEinL = e.NaturklangEinR = 1;
  });
  w.page(6);
  QAccessibleInterface* box =
      test::FindAccessible(*w.form, QAccessible::CheckBox, QStringLiteral("Immer neu (wiederholt sich nicht)"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->state().checked);
  test::Press(box);
  SV_TRY_EQ(w.e().ImmerNeu, 1, 2000);
  const auto bytes = w.e().toBytes();
  EXPECT_EQ(bytes[184] | bytes[185] << 8 | bytes[186] << 16 | bytes[187] << 24, 1);
  w.restart();
  w.form->show();
  EXPECT_EQ(w.e().ImmerNeu, 1);
  EXPECT_TRUE(test::Child<QCheckBox>(*w.form, "CheckBoxImmerNeu").isChecked());
  w.page(9);
  const QTableWidget& grid = test::Child<QTableWidget>(*w.form, "StringGridEinstellungenNatur");
  EXPECT_TRUE(grid.item(2, 1)->text().endsWith(QStringLiteral(" · immer neu"))) << grid.item(2, 1)->text();
}

// The knob travels from 120 to 760, and the level is the square of the travelled share of those
// 640 pixels. Reaching the left end also switches the side off, and leaving it switches the side
// on again.
TEST(NaturePage, KnobEndsSwitchTheSideAndShowTheLevel) {
  Window w([](TEinstellung& e) {
    e.NaturklangVolL = 0.25f;
    e.NaturklangEinL = 1;
  });
  w.page(6);
  EXPECT_EQ(w.knob("ImageSliderNaturklangVolLinks").left(), 440);  // sqrt(0.25) * 640 + 120
  // The label gives decibels and then the level: 20 * log10(0.25) = -12.04, shown as -12.0.
  EXPECT_EQ(w.text("LabelNaturklangVolDBL"), "-12.0 (0.25)");
  // Far more than the way left from 440, so the knob has to stop at 120 instead of following the
  // mouse to -560.
  w.drag("ImageSliderNaturklangVolLinks", -1000);
  EXPECT_EQ(w.knob("ImageSliderNaturklangVolLinks").left(), 120);
  EXPECT_EQ(w.e().NaturklangVolL, 0.0f);
  EXPECT_EQ(w.e().NaturklangEinL, 0);
  EXPECT_FALSE(w.switchOn("Naturklang", "L"));
  // Level 0 has no finite decibel value, so the label shows dashes.
  EXPECT_EQ(w.text("LabelNaturklangVolDBL"), "---");
  // 160 pixels right of the left end: (160 / 640)^2.
  w.drag("ImageSliderNaturklangVolLinks", 160);
  // 0.25 squared is 0.0625, which a float holds exactly, so equality can be asked for. In decibels
  // it is -24.08, and the two-digit level reads 0.06.
  EXPECT_EQ(w.e().NaturklangVolL, 0.0625f);
  EXPECT_EQ(w.e().NaturklangEinL, 1);
  EXPECT_TRUE(w.switchOn("Naturklang", "L"));
  EXPECT_EQ(w.text("LabelNaturklangVolDBL"), "-24.1 (0.06)");
  // From 280 the mouse goes to 5280; the knob stops at 760, the full 640 pixels, which is level 1
  // and 0 dB.
  w.drag("ImageSliderNaturklangVolLinks", 5000);
  EXPECT_EQ(w.knob("ImageSliderNaturklangVolLinks").left(), 760);
  EXPECT_EQ(w.e().NaturklangVolL, 1.0f);
  EXPECT_EQ(w.text("LabelNaturklangVolDBL"), "0.0 (1.00)");
  // The right side was never touched.
  EXPECT_EQ(w.e().NaturklangVolR, 0.0f);
  EXPECT_EQ(w.e().NaturklangEinR, 0);
  EXPECT_EQ(w.text("LabelNaturklangVolDBR"), "---");
  // The switch alone: off keeps the level; on again.
  w.clickSwitch("Naturklang", "L");
  // Unlike the knob's left end, the switch clears only the on flag, so switching on again brings
  // back the same level.
  EXPECT_EQ(w.e().NaturklangEinL, 0);
  EXPECT_EQ(w.e().NaturklangVolL, 1.0f);
  w.clickSwitch("Naturklang", "L");
  EXPECT_EQ(w.e().NaturklangEinL, 1);
}

// With the ears linked, either side's knob or switch works both. The drag starts on the right and
// later on the left, to show that the link holds in both directions.
TEST(NaturePage, EarLinkMovesBothKnobsAndSwitchesBothSides) {
  Window w;
  w.page(6);
  QTest::mouseClick(&test::Child<QCheckBox>(*w.form, "CheckBoxLplusRSeite7"), Qt::LeftButton);
  // Everything below depends on the link, so the test ends here if the click did not set it.
  ASSERT_EQ(w.form->context().setting().earLink(), true);
  w.drag("ImageSliderNaturklangVolRechts", 320);  // 120 + 320 = 440: level 0.25
  EXPECT_EQ(w.knob("ImageSliderNaturklangVolLinks").left(), 440);
  EXPECT_EQ(w.e().NaturklangVolL, 0.25f);
  EXPECT_EQ(w.e().NaturklangVolR, 0.25f);
  EXPECT_EQ(w.e().NaturklangEinL, 1);
  EXPECT_EQ(w.e().NaturklangEinR, 1);
  EXPECT_TRUE(w.switchOn("Naturklang", "L"));
  EXPECT_EQ(w.text("LabelNaturklangVolDBL"), "-12.0 (0.25)");
  // Only the left picture is clicked; the right one has to turn grey with it.
  w.clickSwitch("Naturklang", "L");
  EXPECT_EQ(w.e().NaturklangEinL, 0);
  EXPECT_EQ(w.e().NaturklangEinR, 0);
  EXPECT_FALSE(w.switchOn("Naturklang", "R"));
  w.drag("ImageSliderNaturklangVolLinks", -1000);
  EXPECT_EQ(w.knob("ImageSliderNaturklangVolRechts").left(), 120);
  EXPECT_EQ(w.e().NaturklangVolR, 0.0f);
}

// The test library's nature sounds differ in length, 5009 frames for entry 9 and 5011 for entry
// 11, so the frame count tells which one is in the slot.
TEST(NaturePage, TheCurrentTileKeepsItsLoopAnotherLoadsAndRestarts) {
  Window w([](TEinstellung& e) { e.NaturklangNr = 9; }, true);
  Session& s = w.form->session();
  ASSERT_EQ(s.slots.nature.frames, 5009u);  // nature entry 9 of the test library
  EXPECT_EQ(w.colour("LabelWasserfall"), kFuchsia);
  EXPECT_EQ(w.colour("LabelWaldbach"), QColor(Qt::white));
  // A place inside the 5009 frames and not 0, so that a restart of the loop would show.
  s.mixer.NaturklangPos = 1234;
  w.press("LabelWasserfall");
  EXPECT_FALSE(w.timerActive("TimerNaturklangladen"));  // no reload is coming
  EXPECT_EQ(s.mixer.NaturklangPos, 1234);
  w.press("LabelWaldbach");
  // The number changes with the press itself, while the samples follow when the timer has run;
  // hence the wait before the slot is read.
  EXPECT_EQ(w.e().NaturklangNr, 11);
  EXPECT_EQ(w.e().NaturklangEinL, 0);  // choosing does not switch on
  SV_TRY_VERIFY(!w.timerActive("TimerNaturklangladen"), 5000);
  EXPECT_EQ(s.slots.nature.frames, 5011u);
  // The old position belonged to the other sound; the new loop begins at its first frame.
  EXPECT_EQ(s.mixer.NaturklangPos, 0);
  EXPECT_EQ(w.colour("LabelWaldbach"), kFuchsia);
  EXPECT_EQ(w.colour("LabelWasserfall"), QColor(Qt::white));
}

// A sine of `hz` (a whole number of periods in `frames`, so it loops without a seam), both ears.
std::vector<int16_t> LoopedSine(double hz, int frames, double amplitude) {
  std::vector<int16_t> s(2 * static_cast<std::size_t>(frames));
  for (int n = 0; n < frames; ++n)
    s[2 * static_cast<std::size_t>(n)] = s[2 * static_cast<std::size_t>(n) + 1] =
        static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * n / 44100)));
  return s;
}

// Another nature sound or music title chosen while the mix plays: the one playing glides out as
// every other switch does, and the new one rises from silence after its load. The library's
// recordings here are sines (441 Hz, then 882 Hz): no sample of what is played steps further from
// the one before than the faster sine does by itself, where a cut made a step of the whole
// amplitude; and the new one is heard at its level after.
TEST(NaturePage, AnotherRecordingOrTitleChosenWhilePlayingGlidesOutWithoutAStep) {
  constexpr double kAmplitude = 16000, kLevel = 0.25;
  struct Case {
    const char* what;
    std::function<void(TEinstellung&)> set;
    const char* tile;
    std::function<int(const TEinstellung&)> chosen;
    int expected;
    const char* timer;
  } cases[] = {
      {"nature",
       [](TEinstellung& e) {
         e.NaturklangNr = 9;
         e.NaturklangEinL = e.NaturklangEinR = 1;
         e.NaturklangVolL = e.NaturklangVolR = kLevel;
       },
       "LabelWaldbach", [](const TEinstellung& e) { return e.NaturklangNr; }, 11, "TimerNaturklangladen"},
      {"music",
       [](TEinstellung& e) {
         e.MusikNr = 1;
         e.MusikEinL = e.MusikEinR = 1;
         e.MusikVolL = e.MusikVolR = kLevel;
       },
       "LabelMusikMondklang", [](const TEinstellung& e) { return e.MusikNr; }, 2, "TimerMusikladen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window w([&](TEinstellung& e) {
      e.TinnFreqVolL = e.TinnFreqVolR = 0.0f;
      c.set(e);
    });
    std::vector<LibraryEntry> entries;
    for (int i = 0; i < 12; ++i) entries.push_back({EntryGroup::Noise, test::Ramp(3000)});
    for (int i = 0; i < 15; ++i)
      entries.push_back(
          {EntryGroup::Nature, i == 11 ? LoopedSine(882, 4400, kAmplitude) : LoopedSine(441, 4400, kAmplitude)});
    for (int i = 0; i < 5; ++i)
      entries.push_back(
          {EntryGroup::Music, i == 1 ? LoopedSine(882, 4400, kAmplitude) : LoopedSine(441, 4400, kAmplitude)});
    ASSERT_EQ(WriteLibrary(w.dir.file("sv.dll"), entries), "");
    test::QuietHeadphones(w.deps.userConfigFile);  // the ear's guard leaves the sines alone
    w.restart();
    w.form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::LoadersDone(*w.form); }, 5000));
    test::Click<QPushButton>(*w.form, "KnopfSeite2MinEndlos");
    w.device.confirmOpen();
    ASSERT_TRUE(w.device.playUntil([&] { return w.form->playback()->fadeFactor() >= 1.0f; }));
    w.device.playUntil([] { return false; }, 2);
    w.device.keepLeft = true;
    w.press(c.tile);
    ASSERT_EQ(c.chosen(w.e()), c.expected);
    for (int n = 0; n < 100 && w.timerActive(c.timer); ++n) {
      w.device.blockPlayed();
      QTest::qWait(30);
    }
    ASSERT_FALSE(w.timerActive(c.timer)) << "not loaded";
    w.device.playUntil([] { return false; }, 20);  // the new one rises at 20 dB a second
    const std::vector<int16_t>& x = w.device.left;
    ASSERT_GT(x.size(), 44100u);
    int step = 0;
    std::size_t at = 0;
    for (std::size_t n = 1; n < x.size(); ++n)
      if (std::abs(x[n] - x[n - 1]) > step) step = std::abs(x[n] - x[n - 1]), at = n;
    EXPECT_LE(step, kAmplitude * kLevel * 2 * std::sin(M_PI * 882 / 44100) + 3) << "at frame " << at;
    int lastPeak = 0;
    for (std::size_t n = x.size() - 4410; n < x.size(); ++n) lastPeak = std::max(lastPeak, std::abs(int{x[n]}));
    EXPECT_NEAR(lastPeak, kAmplitude * kLevel, 40);
  }
}

// Each label covers its picture exactly and takes the mouse for it. While the button is held the
// picture sits one pixel right and down, and the release must put it back.
TEST(NaturePage, TilesLieAtTheirPlacesAndReturnAfterAPress) {
  Window w;
  struct Case {
    const char* stem;
    QPoint at;
  };
  const Case cases[] = {{"DerWaldErwacht", {26, 123}},
                        {"DelphineUnterWasser", {188, 245}},
                        {"Buckelwal", {25, 365}},
                        {"RegenImSommerwald", {674, 123}},
                        {"DerWaldGehtSchlafen", {677, 365}}};
  for (const Case& c : cases) {
    auto& picture = test::Child<QLabel>(*w.form, QStringLiteral("Image") + c.stem);
    auto& label = test::Child<QLabel>(*w.form, QStringLiteral("Label") + c.stem);
    EXPECT_EQ(picture.geometry(), QRect(c.at, QSize(156, 102))) << c.stem;
    EXPECT_EQ(label.geometry(), picture.geometry()) << c.stem;
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picture.pos(), c.at + QPoint(1, 1)) << c.stem;
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picture.pos(), c.at) << c.stem;
  }
}

// Renders one block of every source as the mixer would.
// The loudest value of the setting's mix as an export renders it (live playback glides to it).
float loudest(TForm1& form) {
  // Starts as zeros, so whatever peak is found comes from the rendering.
  MixBlock block{};
  RenderSources(block, ToneMode::Export, form.session().inputs());
  float peak = 0;
  for (float v : block) peak = std::max(peak, std::abs(v));
  return peak;
}

// Both tones are at level 0, so the music is the only source expected to be heard once its level
// rises. The page has one knob and one switch for both ears.
TEST(MusicPage, SwitchAtLevelZeroStaysSilentUntilTheKnobMoves) {
  Window w([](TEinstellung& e) { e.TinnFreqVolL = e.TinnFreqVolR = 0.0f; }, true);
  w.page(7);
  // Without a loaded piece the silence checked below would prove nothing.
  ASSERT_GT(w.form->session().slots.music.frames, 0u);
  EXPECT_FALSE(w.switchOn("Musik", "L"));
  w.clickSwitch("Musik", "L");
  EXPECT_EQ(w.e().MusikEinL, 1);
  EXPECT_EQ(w.e().MusikEinR, 1);
  EXPECT_TRUE(w.switchOn("Musik", "L"));
  // Switched on but at level 0: exactly zero, not merely quiet. The switch does not raise the
  // level by itself.
  EXPECT_EQ(loudest(*w.form), 0.0f);
  w.drag("ImageSliderMusikVol", 5000);
  EXPECT_EQ(w.e().MusikVolL, 1.0f);
  EXPECT_EQ(w.e().MusikVolR, 1.0f);
  EXPECT_EQ(w.text("LabelMusikVolDB"), "0.0 (1.00)");
  EXPECT_GT(loudest(*w.form), 1000.0f);
  // Far left: both ears off, the picture follows.
  w.drag("ImageSliderMusikVol", -5000);
  EXPECT_EQ(w.e().MusikEinL, 0);
  EXPECT_EQ(w.e().MusikEinR, 0);
  EXPECT_FALSE(w.switchOn("Musik", "L"));
  EXPECT_EQ(w.text("LabelMusikVolDB"), "---");
}

// A music file of the user's, offered by a stand-in for the open dialog.
struct OwnMusic {
  // The chooser keeps a pointer to this object, so it must outlive the window that calls it; the
  // tests declare it first. The folder and its files go when it does.
  test::TempDir files;
  // Read anew at each opening, so a test can change it between clicks; empty stands for a
  // cancelled dialog.
  std::string chosen;
  MusicFileChooser chooser() {
    return [this]() -> std::optional<std::string> {
      if (chosen.empty()) return std::nullopt;
      return chosen;
    };
  }
  // Writes a stereo file of this many frames and returns its path. The samples are a fixed ramp,
  // so a test can build the same ramp again and compare the loaded music sample by sample.
  std::string wav(const char* name, int frames) {
    const auto samples = test::Ramp(frames, 13, 1, 2);
    EXPECT_TRUE(WriteStereoWav(files.file(name), samples.data(), static_cast<std::size_t>(frames)));
    return files.file(name);
  }
};

// A plain and a scrambled copy of the same music must load to the same samples. Then a built-in
// title replaces the file, and a cancelled dialog leaves that title in place.
TEST(MusicPage, OwnWavAndScrambledFileLoadThroughTheOpenButton) {
  OwnMusic own;
  Window w({}, true, own.chooser());
  w.page(7);
  const std::string wav = own.wav("own.wav", 1003);
  ASSERT_EQ(test::RunCommand(test::BinDir() + "/sonaveil-library scramble " + wav + " -o " + own.files.file("own.vas")),
            0);
  auto& open = test::Child<QToolButton>(*w.form, "SpeedButtonDateiOeffnen");
  for (const std::string& path : {wav, own.files.file("own.vas")}) {
    own.chosen = path;
    // Emptied for each file, so the volume hint is counted once per load.
    w.messages.texts.clear();
    QTest::mouseClick(&open, Qt::LeftButton);
    // Number 10 stands for the user's own file; the built-in titles have lower numbers here.
    EXPECT_EQ(w.e().MusikNr, 10) << path;
    EXPECT_EQ(w.text("LabelMusikdatei").toStdString(), path);
    EXPECT_STREQ(w.e().MusikDatei.data(), path.c_str());
    // Compared right after the click without waiting: these files are loaded before the click
    // returns, unlike the compressed ones below.
    EXPECT_EQ(w.form->session().slots.music.samples, test::Ramp(1003, 13, 1, 2)) << path;
    EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Bitte passen Sie die Lautstärke der ausgewählten Musik an!"});
    for (const char* title : {"LabelMusikSilberklang", "LabelMusikMondklang"})
      EXPECT_EQ(w.colour(title), QColor(Qt::blue));
  }
  // A built-in title replaces the file: the label at once, the music once the loader ran.
  w.press("LabelMusikSilberklang");
  EXPECT_EQ(w.text("LabelMusikdatei"), "---");
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 5000);
  EXPECT_EQ(w.e().MusikNr, 1);
  // The record counts titles from 1 and the library from 0, so number 1 is entry 0.
  EXPECT_EQ(w.form->session().slots.music.frames, 7000u);  // music entry 0 of the test library
  EXPECT_EQ(w.colour("LabelMusikSilberklang"), kFuchsia);
  EXPECT_EQ(w.colour("LabelMusikMondklang"), QColor(Qt::blue));
  EXPECT_STREQ(w.e().MusikDatei.data(), own.files.file("own.vas").c_str());  // remembered for another day
  // The dialog cancelled: nothing changes.
  own.chosen.clear();
  w.messages.texts.clear();
  QTest::mouseClick(&open, Qt::LeftButton);
  EXPECT_EQ(w.e().MusikNr, 1);
  EXPECT_TRUE(w.messages.texts.empty());
}

// A long compressed file is decoded in the background: the window answers meanwhile, the
// status line shows the part read with a cancel button, and the music playing so far stays
// until the file is whole. Cancelled, nothing changes; a short file then loads and is announced.
TEST(MusicPage, ALongCompressedFileDecodesInTheBackgroundAndCanBeCancelled) {
  OwnMusic own;
  Window w({}, true, own.chooser());
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 5000);
  w.page(7);
  const std::vector<int16_t> before = w.form->session().slots.music.samples;
  ASSERT_FALSE(before.empty());
  // Fifty minutes at 2757 Hz: seconds of decoding and resampling even on a fast machine (ten
  // minutes were decoded before the test could press "Abbrechen").
  const std::string longFile = own.files.file("long.flac"), shortFile = own.files.file("short.flac");
  ASSERT_EQ(test::RunCommand("ffmpeg -v error -y -f lavfi -i anoisesrc=r=2757:a=0.1 -ac 2 -t 3000 -c:a flac '" +
                             longFile + "'"),
            0);
  ASSERT_EQ(test::RunCommand("sox -n -r 44100 -c 2 -b 16 '" + shortFile + "' synth 0.5 sine 440"), 0);
  own.chosen = longFile;
  QTest::mouseClick(&test::Child<QToolButton>(*w.form, "SpeedButtonDateiOeffnen"), Qt::LeftButton);
  auto& bar = test::Child<QProgressBar>(*w.form, "ProgressBarArbeit");
  auto& cancel = test::Child<QPushButton>(*w.form, "KnopfArbeitAbbrechen");
  EXPECT_FALSE(cancel.isHidden());
  EXPECT_EQ(w.text("LabelStatus"), QString::fromUtf8("Die Musikdatei wird gelesen …"));
  SV_TRY_VERIFY(bar.value() > 0, 20000);  // the window's loop runs and the bar moves
  EXPECT_EQ(w.form->session().slots.music.samples, before);
  // The open dialog cancelled meanwhile leaves the decoding running.
  own.chosen.clear();
  QTest::mouseClick(&test::Child<QToolButton>(*w.form, "SpeedButtonDateiOeffnen"), Qt::LeftButton);
  EXPECT_FALSE(cancel.isHidden());
  const int reached = bar.value();
  SV_TRY_VERIFY(bar.value() > reached, 20000);
  QAccessibleInterface* button = test::FindAccessible(*w.form, QAccessible::Button, QStringLiteral("Abbrechen"));
  ASSERT_NE(button, nullptr);
  test::Press(button);
  SV_TRY_VERIFY(cancel.isHidden(), 5000);
  EXPECT_TRUE(bar.isHidden());
  EXPECT_EQ(w.form->session().slots.music.samples, before);
  EXPECT_NE(w.e().MusikNr, 10);
  EXPECT_EQ(w.text("LabelMusikdatei"), "---");
  EXPECT_EQ(w.form->session().musikdateiAktuell, "");       // the title names no file either
  EXPECT_EQ(w.messages.texts, std::vector<std::string>{});  // nothing loaded: no volume hint

  own.chosen = shortFile;
  QTest::mouseClick(&test::Child<QToolButton>(*w.form, "SpeedButtonDateiOeffnen"), Qt::LeftButton);
  SV_TRY_VERIFY(test::LoadersDone(*w.form), 20000);
  EXPECT_EQ(w.e().MusikNr, 10);
  EXPECT_EQ(w.form->session().slots.music.frames, 22050);
  EXPECT_EQ(w.text("LabelMusikdatei").toStdString(), shortFile);
  EXPECT_EQ(w.text("LabelStatus"), QString::fromUtf8("Musik geladen."));
}

// A picture chosen in the open dialog (as a PNG, or named as one of the sound kinds) gets one
// message, that it is no music Sonaveil can read, with the kinds it reads; no volume hint, as
// nothing loaded (it got the hint, then "Only 16-Bit-Stereo-WAV-Files are supported.").
TEST(MusicPage, APictureChosenAsMusicGetsOneMessageNamingTheKindsRead) {
  OwnMusic own;
  Window w({}, true, own.chooser());
  w.page(7);
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  const std::vector<std::string> notMusicDe{
      "Diese Datei kann Sonaveil nicht als Musik lesen. Sonaveil liest WAV-Dateien (16 Bit, Stereo, 44,1 kHz), "
      "Sonaveil-Dateien (VAS), MP3, FLAC, Ogg Vorbis und Opus."};
  for (const char* name : {"cover.png", "cover.wav", "cover.mp3"}) {
    ASSERT_TRUE(picture.save(QString::fromStdString(own.files.file(name)), "PNG")) << name;
    own.chosen = own.files.file(name);
    w.messages.texts.clear();
    QTest::mouseClick(&test::Child<QToolButton>(*w.form, "SpeedButtonDateiOeffnen"), Qt::LeftButton);
    SV_TRY_VERIFY(!w.messages.texts.empty(), 10000);
    QTest::qWait(50);
    EXPECT_EQ(w.messages.texts, notMusicDe) << name;
    EXPECT_NE(w.e().MusikNr, 10) << name;
    EXPECT_EQ(w.text("LabelMusikdatei"), "---") << name;
  }
  w.e().Sprache = 2;
  own.chosen = own.files.file("cover.png");
  w.messages.texts.clear();
  QTest::mouseClick(&test::Child<QToolButton>(*w.form, "SpeedButtonDateiOeffnen"), Qt::LeftButton);
  EXPECT_EQ(w.messages.texts, std::vector<std::string>{"Sonaveil cannot read this file as music. Sonaveil reads WAV "
                                                       "files (16-bit, stereo, 44.1 kHz), Sonaveil files (VAS), MP3, "
                                                       "FLAC, Ogg Vorbis and Opus."});
}

TEST(MusicPage, MonoAnd48kHzFilesAreRefusedWithTheFormatMessage) {
  OwnMusic own;
  Window w({}, true, own.chooser());
  const std::string wav = own.wav("good.wav", 500);
  struct Case {
    const char* name;
    std::size_t offset;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"mono.wav", 22, {1, 0}}, {"fast.wav", 24, {0x80, 0xBB, 0, 0}}};  // 48000 = 0xBB80
  for (const Case& c : cases) {
    auto data = test::ReadAll(wav);
    std::copy(c.bytes.begin(), c.bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(c.offset));
    test::WriteAll(own.files.file(c.name), data);
    own.chosen = own.files.file(c.name);
    w.messages.texts.clear();
    QTest::mouseClick(&test::Child<QToolButton>(*w.form, "SpeedButtonDateiOeffnen"), Qt::LeftButton);
    // The format message alone: no volume hint for a file that did not load.
    EXPECT_EQ(w.messages.texts,
              std::vector<std::string>{"Es sind nur 16-Bit-Stereo-WAV-Dateien mit Abtastrate 44.1 kHz möglich."})
        << c.name;
    EXPECT_NE(w.e().MusikNr, 10) << c.name;
    EXPECT_EQ(w.text("LabelMusikdatei"), "---") << c.name;
    EXPECT_EQ(w.form->session().musikdateiAktuell, "") << c.name;
    EXPECT_EQ(w.form->session().slots.music.frames, 7000u) << c.name;  // the built-in piece stays
  }
}

// The number 10 and the path in the record are enough to load the file while the window starts.
// The chooser only notes that it was called, which must not happen.
TEST(MusicPage, RememberedFileComesBackAtStartWithoutADialog) {
  OwnMusic own;
  const std::string wav = own.wav("kept.wav", 800);
  bool asked = false;
  Window w(
      [&](TEinstellung& e) {
        e.MusikNr = 10;
        // The record holds the path in an array of fixed size; snprintf keeps within it and ends
        // it with a zero.
        std::snprintf(e.MusikDatei.data(), e.MusikDatei.size(), "%s", wav.c_str());
      },
      true,
      [&]() -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
      });
  EXPECT_FALSE(asked);
  // 800 frames are the kept file's, read through the path in the record since the chooser offers
  // none.
  EXPECT_EQ(w.form->session().slots.music.frames, 800u);
  EXPECT_EQ(w.text("LabelMusikdatei").toStdString(), wav);
  EXPECT_TRUE(w.messages.texts.empty());  // no volume hint for a remembered file
}

}  // namespace
}  // namespace sv
