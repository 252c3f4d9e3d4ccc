// The fade-out choice and "15 Min. länger" on the playback page.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QTest>

#include "core/UserConfig.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/MainWindow.h"

namespace sv {
namespace {

// The choice, made by keyboard, is the playback's and stays in the user configuration for the
// next start; "15 Min. länger" is there only while a timed session plays and adds 15 minutes.
TEST(Bedtime, TheFadeOutChoiceStaysAndFifteenMinutesMoreExtendsTheSession) {
  test::FakeWindow w;
  w.form->show();
  w.form->PageControl1()->setCurrentIndex(8);
  auto& choice = test::Child<QComboBox>(*w.form, "ComboBoxAusklingen");
  EXPECT_EQ(choice.currentText(), QString::fromUtf8("kurz"));
  choice.setFocus();
  QTest::keyClick(&choice, Qt::Key_Down);
  QTest::keyClick(&choice, Qt::Key_Down);  // "über 5 Minuten"
  EXPECT_EQ(w.form->playback()->fadeOut(), 300);
  EXPECT_EQ(ReadConfigNumber(w.deps.userConfigFile, kFadeOutKey), 300);
  QAccessibleInterface* more =
      test::FindAccessible(*w.form, QAccessible::Button, QString::fromUtf8("15 Minuten länger"));
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->state().disabled);
  QAccessibleInterface* start = test::FindAccessible(*w.form, QAccessible::Button, QString::fromUtf8("15 min."));
  ASSERT_NE(start, nullptr);
  test::Press(start);
  SV_TRY_VERIFY(w.device.listener != nullptr, 2000);  // the press's click comes from the event loop
  w.device.confirmOpen();
  SV_TRY_VERIFY(!more->state().disabled, 2000);
  const int before = w.form->playback()->timeLeft();
  EXPECT_NEAR(before, 15 * 60000, 1000);  // the fade counts inside the length
  test::Press(more);
  SV_TRY_VERIFY(w.form->playback()->timeLeft() > before + 14 * 60000, 2000);
  EXPECT_EQ(w.form->playback()->timedLength(), 30 * 60000);
  w.restart();
  EXPECT_EQ(test::Child<QComboBox>(*w.form, "ComboBoxAusklingen").currentText(), QString::fromUtf8("über 5 Minuten"));
  EXPECT_EQ(w.form->playback()->fadeOut(), 300);
}

}  // namespace
}  // namespace sv
