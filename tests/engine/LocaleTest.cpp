// Numbers keep their decimal point under a German desktop locale, and the duration field
// still takes both separators.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "engine/ControlTable.h"
#include "engine/Scales.h"
#include "playback/Export.h"
#include "tests/support/TestSupport.h"

namespace sv {
namespace {

// Builds de_DE.UTF-8 into a private folder (the machine need not have it) and switches the
// C library to it, as Qt does at start from LANG=de_DE.UTF-8.
class GermanLocale {
 public:
  GermanLocale() {
    const std::string out = m_dir.file("de_DE.UTF-8");
    if (test::RunCommand("localedef -i de_DE -f UTF-8 " + out) != 0) return;
    setenv("LOCPATH", m_dir.path().c_str(), 1);
    m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~GermanLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
  bool active() const { return m_active; }

 private:
  test::TempDir m_dir;
  bool m_active = false;
};

TEST(Locale, GermanLocaleKeepsTheDecimalPoint) {
  GermanLocale german;
  if (!german.active()) GTEST_SKIP() << "localedef or the de_DE sources are missing (package locales)";
  char plain[16];
  std::snprintf(plain, sizeof plain, "%1.2f", 0.5);
  ASSERT_STREQ(plain, "0,50") << "the German locale is not in force";

  EXPECT_EQ(DezibelText(0.5f), "-6.0 (0.50)");
  TEinstellung e;
  EinstellungVorgaben(e);
  e.VibFreqL = 2.5f;
  EXPECT_EQ(ValueLabelText(*FindSettingControl("ImageSliderTinnVibratoFreqLinks"), e, 1), "Vibrato- Frequenz 2.50 Hz");
  EXPECT_EQ(ExportFrames("1.5"), 3969000u);
  EXPECT_EQ(ExportFrames("1,5"), 3969000u);
}

}  // namespace
}  // namespace sv
