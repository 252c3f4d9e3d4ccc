// The fade-out choice and "15 Min. länger" on the playback page.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include "core/UserConfig.h"
#include "tests/ui/FakeWindow.h"
#include "tests/ui/WindowDriver.h"
#include "ui/BackgroundPlay.h"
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

// Closing the window while sound plays hides it and the sound goes on; a quit then fades the sound
// out and closes the window for good. With nothing playing a close is a close, as always.
TEST(Bedtime, ClosingWhilePlayingHidesTheWindowAndAQuitFadesOutFirst) {
  test::FakeWindow w;
  w.form->show();
  QSignalSpy closed(w.form.get(), &TForm1::closedForGood);
  w.form->playback()->startIfIdle();
  w.device.confirmOpen();
  ASSERT_EQ(w.form->playback()->state(), PlayState::Playing);

  EXPECT_FALSE(w.form->close());
  EXPECT_FALSE(w.form->isVisible());
  EXPECT_EQ(w.form->playback()->state(), PlayState::Playing);
  EXPECT_TRUE(w.form->background()->playingHidden());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_EQ(ReadConfigNumber(w.deps.userConfigFile, "background_notice_given"), 1);  // said once only
  w.form->bringToFront();  // the media controls' Raise, or a second start
  EXPECT_TRUE(w.form->isVisible());
  EXPECT_FALSE(w.form->close());  // still playing: hidden again

  w.form->quitGently();  // Ctrl+Q, the media controls' Quit, a logout's SIGTERM
  EXPECT_EQ(w.form->playback()->state(), PlayState::FadingOut);
  EXPECT_EQ(closed.count(), 0);  // not before the sound has faded
  EXPECT_TRUE(w.device.playUntil([&] { return w.form->playback()->state() == PlayState::Stopped; }));
  SV_TRY_EQ(closed.count(), 1, 2000);

  test::FakeWindow idle;
  idle.form->show();
  QSignalSpy idleClosed(idle.form.get(), &TForm1::closedForGood);
  EXPECT_TRUE(idle.form->close());
  EXPECT_EQ(idleClosed.count(), 1);
}

}  // namespace
}  // namespace sv
