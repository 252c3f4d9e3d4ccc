// The tone pages and the noise pages, worked as a user works them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/SettingFiles.h"
#include "engine/Scales.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"
#include "ui/kit/Controls.h"

namespace sv {
namespace {

// The window on a fake sound device, shown, with a known setting.
struct Window : test::FakeWindow {
  explicit Window(const std::function<void(TEinstellung&)>& setting = {}) : FakeWindow(setting) { form->show(); }
  TEinstellung& e() { return form->session().einstellung; }
  TToneGenerator& tone() { return form->session().tone; }
  Knob& knob(const char* name) { return test::Child<Knob>(*form, name); }
  QString text(const char* label) { return test::Child<QLabel>(*form, label).text(); }
  void page(int index) { form->PageControl1()->setCurrentIndex(index); }
  // A drag with `button` from the knob's centre by dx pixels.
  void drag(const char* name, int dx, Qt::MouseButton button = Qt::LeftButton) { test::DragBy(knob(name), dx, button); }
  void altKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::AltModifier) {
    QTest::keyClick(form->PageControl1(), key, mods);
  }
};

TEST(TonePage, KnobEndsGiveTheScaleEndsInTheLabels) {
  Window w;
  w.page(2);
  w.drag("ImageSliderTinnFreqLinks", -2000);
  EXPECT_EQ(w.knob("ImageSliderTinnFreqLinks").left(), 87);
  EXPECT_EQ(w.e().TinnFreqL, 200.0f);
  EXPECT_EQ(w.text("LabelTinnFreqL"), "Frequenz 200 Hz");
  // The top of the scale: 200 * 1.0002156496047974^21800 = 22003.83 Hz, shown rounded.
  w.drag("ImageSliderTinnFreqLinks", 2000, Qt::RightButton);  // any mouse button drags
  EXPECT_EQ(w.knob("ImageSliderTinnFreqLinks").left(), 770);
  EXPECT_NEAR(w.e().TinnFreqL, 22003.83, 0.01);
  EXPECT_EQ(w.text("LabelTinnFreqL"), "Frequenz 22004 Hz");
  EXPECT_EQ(w.e().TinnFreqR, 1000.0f);  // the other ear untouched without the link
  // The level knob: the decibel text; the tremolo strength lowers the amplitude only.
  w.drag("ImageSliderTinnFreqVolumeLinks", 2000);
  EXPECT_EQ(w.e().TinnFreqVolL, 1.0f);
  EXPECT_EQ(w.text("LabelTinnFreqVolDBL"), "0.0 (1.00)");
  w.knob("ImageSliderTinnTremoloVolLinks").dragTo(87 + 683);  // strength 1.0
  EXPECT_EQ(w.e().TremoloStaerkeL, 1.0f);
  EXPECT_EQ(w.e().TinnFreqVolL, 1.0f);
  EXPECT_EQ(w.tone().AmpL, 0.5f);  // level / (1 + strength)
}

TEST(TonePage, AltArrowsAdjustTheShownEarOnlyAndStopAtTheLimits) {
  Window w([](TEinstellung& e) {
    e.TinnFreqL = 22000.0f;
    e.TinnFreqVolL = 0.995f;
    e.TinnFreqR = 1000.0f;
  });
  w.page(2);
  w.altKey(Qt::Key_Right);
  EXPECT_EQ(w.e().TinnFreqL, 22000.0f);
  EXPECT_EQ(w.knob("ImageSliderTinnFreqLinks").left(), 769);
  w.altKey(Qt::Key_Up);
  EXPECT_EQ(w.e().TinnFreqVolL, 1.0f);
  EXPECT_EQ(w.text("LabelTinnFreqVolDBL"), "0.0 (1.00)");
  w.altKey(Qt::Key_Left);
  EXPECT_EQ(w.e().TinnFreqL, static_cast<float>(22000.0L * 0.9975L));
  EXPECT_EQ(w.text("LabelTinnFreqL"), "Frequenz 21945 Hz");
  // The generator follows: 21945 Hz * 6.28318 / 44100 per sample.
  EXPECT_NEAR(w.tone().PhaseIncL, 21945.0 * 6.28318 / 44100, 1e-3);
  const TEinstellung before = w.e();
  w.altKey(Qt::Key_Left, Qt::NoModifier);  // no Alt: nothing
  w.page(4);
  w.altKey(Qt::Key_Left);  // another page: nothing
  w.page(3);
  EXPECT_TRUE(w.e() == before);
  w.altKey(Qt::Key_Down);
  EXPECT_EQ(w.e().TinnFreqVolR, 0.0f);  // below 0 becomes 0
  EXPECT_EQ(w.e().TinnFreqVolL, 1.0f);
}

TEST(TonePage, EarLinkCopiesFieldKnobAndGeneratorAndAllFiveBoxesGoTogether) {
  Window w;
  w.page(2);
  test::Click<QCheckBox>(*w.form, "CheckBoxLplusRSeite3");
  for (const char* box :
       {"CheckBoxLplusRSeite3", "CheckBoxLplusRSeite4", "CheckBoxLplusRSeite5", "CheckBoxLplusRSeite6"})
    EXPECT_TRUE(test::Child<QCheckBox>(*w.form, box).isChecked()) << box;
  w.knob("ImageSliderTinnFreqVolumeLinks").dragTo(428);
  EXPECT_EQ(w.e().TinnFreqVolR, w.e().TinnFreqVolL);
  EXPECT_EQ(w.knob("ImageSliderTinnFreqVolumeRechts").left(), 428);
  EXPECT_EQ(w.tone().AmpR, w.tone().AmpL);
  EXPECT_EQ(w.text("LabelTinnFreqVolDBR"), "---");  // refreshed when its page is shown
  w.page(3);
  EXPECT_EQ(w.text("LabelTinnFreqVolDBR").toStdString(), DezibelText(w.e().TinnFreqVolL));
  test::Click<QCheckBox>(*w.form, "CheckBoxLplusRSeite5");
  EXPECT_FALSE(test::Child<QCheckBox>(*w.form, "CheckBoxLplusRSeite3").isChecked());
  EXPECT_EQ(w.form->context().setting().earLink(), false);
}

TEST(NoisePage, BarsDriveLevelSwitchAndLabelsAndTheEarLinkMirrors) {
  Window w;
  w.page(4);
  auto& left = test::Child<QScrollBar>(*w.form, "ScrollBarZikadeL");
  auto& right = test::Child<QScrollBar>(*w.form, "ScrollBarZikadeR");
  right.setValue(1);
  const float thousandth = 0.001f;
  EXPECT_EQ(w.e().GeraeuschVol[0][1], thousandth * thousandth);
  EXPECT_EQ(w.e().GeraeuschEin[0][1], 1);
  EXPECT_EQ(w.text("LabelZikadeVolDBR"), "-120.0 (0.00)");
  EXPECT_TRUE(test::Child<SwitchPicture>(*w.form, "ImageZikadeGrunR").inFront());
  right.setValue(0);
  EXPECT_EQ(w.e().GeraeuschEin[0][1], 0);
  EXPECT_EQ(w.text("LabelZikadeVolDBR"), "---");
  EXPECT_TRUE(test::Child<SwitchPicture>(*w.form, "ImageZikadeGrauR").inFront());

  test::Click<QCheckBox>(*w.form, "CheckBoxLplusRSeite5");
  left.setValue(300);
  EXPECT_EQ(right.value(), 700);
  const float seven = 0.7f;
  EXPECT_EQ(w.e().GeraeuschVol[0][0], seven * seven);
  EXPECT_EQ(w.e().GeraeuschVol[0][1], seven * seven);
  EXPECT_EQ(w.e().GeraeuschEin[0][0], 1);
  EXPECT_EQ(w.e().GeraeuschEin[0][1], 1);
  EXPECT_EQ(w.text("LabelZikadeVolDBL"), "-6.2 (0.49)");
  EXPECT_EQ(w.text("LabelZikadeVolDBR"), "-6.2 (0.49)");
  // Clicking a green picture switches both ears off and keeps levels and labels.
  test::Child<SwitchPicture>(*w.form, "ImageZikadeGrunR").click();
  EXPECT_EQ(w.e().GeraeuschEin[0][0], 0);
  EXPECT_EQ(w.e().GeraeuschEin[0][1], 0);
  EXPECT_EQ(w.e().GeraeuschVol[0][0], seven * seven);
  EXPECT_TRUE(test::Child<SwitchPicture>(*w.form, "ImageZikadeGrauL").inFront());
  EXPECT_EQ(w.text("LabelZikadeVolDBL"), "-6.2 (0.49)");
}

TEST(NoisePage, SwitchClickedOffAtAQuarterStaysSilentUntilTheBarMoves) {
  Window w([](TEinstellung& e) {
    e.GeraeuschVol[3] = {0.25f, 0.0f};
    e.GeraeuschEin[3] = {1, 0};
  });
  w.page(4);
  EXPECT_EQ(test::Child<QScrollBar>(*w.form, "ScrollBarRosaL").value(), 500);
  EXPECT_EQ(w.text("LabelRosaVolDBL"), "-12.0 (0.25)");
  test::Child<SwitchPicture>(*w.form, "ImageRosaGrunL").click();
  EXPECT_EQ(w.e().GeraeuschEin[3][0], 0);
  EXPECT_EQ(w.e().GeraeuschVol[3][0], 0.25f);
  EXPECT_EQ(w.text("LabelRosaVolDBL"), "-12.0 (0.25)");
  test::Child<QScrollBar>(*w.form, "ScrollBarRosaL").setValue(499);
  EXPECT_EQ(w.e().GeraeuschEin[3][0], 1);
}

// Alt + arrows reach the window through real focus routing (the key goes to the focused
// control as a window system delivers it): with a page tab or the "L + R" box focused, the
// adjustment is used up and neither the focus nor the page moves.
TEST(TonePage, AltArrowsAreUsedUpWhateverHasTheFocus) {
  Window w([](TEinstellung& e) { e.TinnFreqL = 1000.0f; });
  w.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
  w.page(2);
  QWidget* tab = w.form->PageControl1()->tab(2);
  QWidget* box = &test::Child<QCheckBox>(*w.form, "CheckBoxLplusRSeite3");
  float expected = 1000.0f;
  for (QWidget* focused : {tab, box}) {
    focused->setFocus();
    SV_TRY_VERIFY(focused->hasFocus(), 1000);
    QTest::keyClick(w.form->windowHandle(), Qt::Key_Right, Qt::AltModifier);
    expected = static_cast<float>(static_cast<long double>(expected) * 1.0025L);
    EXPECT_EQ(w.e().TinnFreqL, expected) << focused->objectName().toStdString();
    EXPECT_TRUE(focused->hasFocus()) << "focus moved away from " << focused->objectName().toStdString();
    EXPECT_EQ(w.form->PageControl1()->currentIndex(), 2);
    EXPECT_EQ(w.device.opens, 0);  // no page change, so no playback started
  }
  EXPECT_EQ(w.form->context().setting().earLink(), false);
}

// Assistive technology toggles a box without a click: the link follows the box's state.
TEST(TonePage, TheAccessibleToggleOfAnLPlusRBoxLinksTheEars) {
  Window w;
  w.page(2);
  auto& box = test::Child<QCheckBox>(*w.form, "CheckBoxLplusRSeite3");
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
  ASSERT_TRUE(iface && iface->actionInterface());
  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(w.form->context().setting().earLink(), true);
  for (const char* name : {"CheckBoxLplusRSeite3", "CheckBoxLplusRSeite4", "CheckBoxLplusRSeite5",
                           "CheckBoxLplusRSeite6", "CheckBoxLplusRSeite7"})
    EXPECT_TRUE(test::Child<QCheckBox>(*w.form, name).isChecked()) << name;
  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(w.form->context().setting().earLink(), false);
  EXPECT_FALSE(test::Child<QCheckBox>(*w.form, "CheckBoxLplusRSeite7").isChecked());
}

// Levels a setting file may hold but a knob cannot show: the knob stays on its track, the
// record keeps the value until the user moves the knob.
TEST(TonePage, KnobsForAbsurdLevelsStayOnTheirTracks) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Window w([&](TEinstellung& e) {
    e.TinnFreqVolL = 3.0f;
    e.TremoloStaerkeR = -1.0f;
    e.NaturklangVolL = nan;
    e.MusikVolL = e.MusikVolR = 1e30f;
    e.TinnFreqR = 1e9f;
  });
  const struct {
    const char* knob;
    int left;
  } rows[] = {
      {"ImageSliderTinnFreqVolumeLinks", 770}, {"ImageSliderTinnTremoloVolRechts", 87},
      {"ImageSliderNaturklangVolLinks", 120},  {"ImageSliderMusikVol", 760},
      {"ImageSliderTinnFreqRechts", 770},
  };
  for (const auto& r : rows) EXPECT_EQ(w.knob(r.knob).left(), r.left) << r.knob;
  EXPECT_EQ(w.e().TinnFreqVolL, 3.0f);
  EXPECT_TRUE(std::isnan(w.e().NaturklangVolL));
  w.page(2);
  w.drag("ImageSliderTinnFreqVolumeLinks", -683 / 2);  // dragged back into range
  EXPECT_LT(w.e().TinnFreqVolL, 1.0f);
  EXPECT_EQ(w.knob("ImageSliderTinnFreqVolumeLinks").left(), 770 - 683 / 2);
}

// The keys act on the level on both ears, although the left ear's bar runs mirrored: Right,
// Up and PgUp raise it (PgUp/PgDn by a tenth), Home silences, End is full. A click in the
// trough still moves one step.
TEST(NoisePage, KeysActOnTheLevelOnBothEarsAndTroughClicksStepTheBar) {
  Window w;
  w.page(4);
  for (const char* name : {"ScrollBarZikadeL", "ScrollBarZikadeR"}) {
    auto& bar = test::Child<QScrollBar>(*w.form, name);
    const bool left = name[std::strlen(name) - 1] == 'L';
    const float& level = w.e().GeraeuschVol[0][left ? 0 : 1];
    auto steps = [&] { return left ? 1000 - bar.value() : bar.value(); };  // towards full
    // The quiet-to-loud bar under the level's number: empty in silence, full at full level.
    const auto& loudness =
        test::Child<LoudnessBar>(*w.form, left ? "LabelZikadeVolDBLBalken" : "LabelZikadeVolDBRBalken");
    bar.setFocus();
    const struct {
      Qt::Key key;
      int steps;
    } keys[] = {{Qt::Key_Right, 1},     {Qt::Key_Up, 2},       {Qt::Key_PageUp, 102}, {Qt::Key_Left, 101},
                {Qt::Key_Down, 100},    {Qt::Key_PageDown, 0}, {Qt::Key_PageDown, 0}, {Qt::Key_End, 1000},
                {Qt::Key_PageUp, 1000}, {Qt::Key_Home, 0}};
    for (const auto& k : keys) {
      QTest::keyClick(&bar, k.key);
      EXPECT_EQ(steps(), k.steps) << name << " key " << k.key;
      if (k.steps == 1000 || k.steps == 0) {
        EXPECT_EQ(level, k.steps == 1000 ? 1.0f : 0.0f) << name;
        EXPECT_EQ(loudness.fraction(), k.steps == 1000 ? 1.0 : 0.0) << name;
      }
    }
  }
  auto& bar = test::Child<QScrollBar>(*w.form, "ScrollBarZikadeR");
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 30, bar.height() / 2));
  SV_TRY_EQ(bar.value(), 1, 2000);
  EXPECT_EQ(w.e().GeraeuschEin[0][1], 1);
}

// A click on a grey switch switches that noise on: one ear alone, both with the link.
TEST(NoisePage, AGreySwitchSwitchesOnWithAndWithoutTheEarLink) {
  for (const bool linked : {false, true}) {
    Window w;
    w.page(5);
    if (linked) test::Click<QCheckBox>(*w.form, "CheckBoxLplusRSeite6");
    ASSERT_EQ(w.e().GeraeuschEin[11][0], 0);
    QTest::mouseClick(&test::Child<SwitchPicture>(*w.form, "ImageSolarwindGrauL"), Qt::LeftButton);
    EXPECT_EQ(w.e().GeraeuschEin[11][0], 1) << linked;
    EXPECT_EQ(w.e().GeraeuschEin[11][1], linked ? 1 : 0) << linked;
    EXPECT_TRUE(test::Child<SwitchPicture>(*w.form, "ImageSolarwindGrunL").inFront());
    EXPECT_EQ(test::Child<SwitchPicture>(*w.form, "ImageSolarwindGrunR").inFront(), linked);
  }
}

// The noise page's show handler writes its labels from the record.
TEST(NoisePage, ShowingThePageRefreshesItsSixteenLabels) {
  Window w;
  w.page(4);
  for (int k = 0; k < 8; ++k) w.e().GeraeuschVol[k] = {0.25f, 0.0f};
  w.page(0);
  w.page(4);
  int checked = 0;
  for (QLabel* l : w.form->PageControl1()->page(4)->findChildren<QLabel*>()) {
    const QString name = l->objectName();
    if (!name.startsWith("Label") || !name.contains("VolDB")) continue;
    ++checked;
    EXPECT_EQ(l->text(), name.endsWith("L") ? "-12.0 (0.25)" : "---") << name.toStdString();
  }
  EXPECT_EQ(checked, 16);
}

// Positions from the hand-worked scale values (1000 Hz -> 320 and so on); the record
// comes out unchanged, also with the ear link on and ears that differ.
TEST(EinstellungAnzeigen, PositionsFromTheSettingAndTheRecordUnchanged) {
  Window w([](TEinstellung& e) {
    e.TinnFreqL = 1000.0f;
    e.TinnFreqR = 200.0f;
    e.TinnFreqVolL = 0.5f;
    e.TremoloStaerkeR = 1.0f;
    e.VibFreqL = 2.0f;
    e.TremFreqR = 5.0f;
    e.GeraeuschVol[0] = {0.25f, 0.25f};
    e.GeraeuschVol[5] = {0.81f, 0.01f};
    e.NaturklangVolL = 1.0f;
  });
  const struct {
    const char* control;
    int position;
  } rows[] = {
      {"ImageSliderTinnFreqLinks", 320},
      {"ImageSliderTinnFreqRechts", 87},
      {"ImageSliderTinnFreqVolumeLinks", 428},
      {"ImageSliderTinnTremoloVolRechts", 770},
      {"ImageSliderTinnVibratoFreqLinks", 351},
      {"ImageSliderTinnTremoloFreqRechts", 769},
      {"ScrollBarZikadeL", 500},
      {"ScrollBarZikadeR", 500},
      // 0.81f is 0.8100000024: trunc(1000 - 900.0000013) = 99; 0.01f is 0.0099999998:
      // trunc(99.9999988) = 99.
      {"ScrollBarWeissL", 99},
      {"ScrollBarWeissR", 99},
  };
  auto check = [&] {
    for (const auto& r : rows) {
      if (auto* k = w.form->findChild<Knob*>(r.control)) {
        EXPECT_EQ(k->left(), r.position) << r.control;
      } else {
        EXPECT_EQ(test::Child<QScrollBar>(*w.form, r.control).value(), r.position) << r.control;
      }
    }
  };
  check();
  const TEinstellung before = w.e();
  test::Click<QCheckBox>(*w.form, "CheckBoxLplusRSeite3");
  w.form->EinstellungAnzeigen();
  EXPECT_TRUE(w.e() == before);
}

}  // namespace
}  // namespace sv
