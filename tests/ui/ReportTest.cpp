// The doctor's report written without a window: a QGuiApplication and no widget (one would end
// this program, as Qt allows no widget without a QApplication), read back with pdftotext page by
// page.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Format.h"
#include "tests/support/TestSupport.h"
#include "ui/diary/DiaryReport.h"
#include "userdata/Diary.h"
#include "userdata/ListeningLog.h"

namespace sv {
namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t Today() { return LocalDay(std::time(nullptr)); }
std::string Day(int64_t day) { return LocalTimeText(LocalNoon(day), "%Y-%m-%d"); }

// A session of `seconds` at `dBA` (nullopt: nothing measured) beginning at `start`.
void Listen(ListeningLog& log, int64_t start, int seconds, std::optional<double> dBA, const std::string& title,
            bool notch = false) {
  log.beginSession(start, title, notch);
  for (int s = 0; s < seconds; ++s) log.addSecond(start + s, dBA);
  log.endSession(start + seconds, SessionEnd::Finished);
}

// A setting whose tones are matched (5800 Hz and 6300 Hz) and play, nothing else.
TEinstellung Matched() {
  TEinstellung e;
  e.Sprache = 2;
  e.TinnFreqL = 5800, e.TinnFreqR = 6300;
  e.AbgleichVonL = 5700, e.AbgleichBisL = 5900, e.AbgleichVonR = 6200, e.AbgleichBisR = 6400;
  e.TinnFreqVolL = e.TinnFreqVolR = 0.02f;
  e.VibFreqL = e.VibFreqR = e.TremFreqL = e.TremFreqR = 2;
  return e;
}

// The text as typed: the ligatures the layout sets ("ﬀ", "ﬁ", "ﬂ") written out.
std::string Plain(std::string text) {
  for (const auto& [ligature, letters] : {std::pair{"ﬀ", "ff"}, std::pair{"ﬁ", "fi"}, std::pair{"ﬂ", "fl"}})
    for (auto at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at))
      text.replace(at, std::string(ligature).size(), letters);
  return text;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Written {
  std::string text;                // the whole report
  std::vector<std::string> pages;  // page by page
};

struct ReportFixture {
  test::TempDir dir;
  std::string file = ListeningLogFile(dir.file("sonaveil"));
  DiaryReport report;
  ReportFixture() {
    report.now = std::time(nullptr);
    report.firstDay = ReportFirstDay(report.now, 90);
    report.setting = Matched();
    report.sprache = 2;
  }
  void diary(const std::function<void(Diary&)>& fill) {
    auto opened = Diary::open(file);
    ASSERT_TRUE(opened.diary);
    fill(*opened.diary);
  }
  void log(const std::function<void(ListeningLog&)>& fill) {
    auto opened = ListeningLog::open(file);
    ASSERT_TRUE(opened.log);
    fill(*opened.log);
  }
  Written write() {
    Written w;
    const std::string pdf = dir.file("report.pdf");
    auto db = UserDatabase::openToRead(file);
    EXPECT_TRUE(WriteDiaryReport(pdf, Diary(db), report));
    if (const char* keep = std::getenv("SONAVEIL_KEEP_REPORT")) std::filesystem::copy_file(pdf, keep);
    EXPECT_EQ(test::RunCommand("pdftotext -enc UTF-8 '" + pdf + "' -", &w.text), 0);
    w.text = Plain(w.text);
    std::string info;
    EXPECT_EQ(test::RunCommand("pdfinfo '" + pdf + "'", &info), 0);
    const auto at = info.find("Pages:");
    const int pages = at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    for (int p = 1; p <= pages; ++p) {
      std::string page;
      EXPECT_EQ(
          test::RunCommand(
              "pdftotext -enc UTF-8 -f " + std::to_string(p) + " -l " + std::to_string(p) + " '" + pdf + "' -", &page),
          0);
      w.pages.push_back(Plain(page));
    }
    return w;
  }
};

TEST(Report, IsWrittenWithoutAWidget) {
  ASSERT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
  ReportFixture f;
  f.diary([](Diary& d) {
    DiaryEntry e{0, std::time(nullptr) - 3600, 5, 4, std::nullopt, "ruhig"};
    ASSERT_TRUE(d.add(e));
  });
  const Written w = f.write();
  EXPECT_TRUE(Has(w.text, "Tinnitus diary – report")) << w.text;
  EXPECT_TRUE(Has(w.text, "ruhig")) << w.text;
}

// What the report says of where the data stays is said of no one's gender, in both languages.
TEST(Report, SaysWhereTheDataStaysWithoutAGender) {
  struct Case {
    int sprache;
    const char* said;
    const char* notSaid;
  };
  for (const Case c :
       {Case{2, "everything stays on this computer", " his "}, Case{1, "alles bleibt auf diesem Computer", "seinem"}}) {
    ReportFixture f;
    f.report.sprache = c.sprache;
    const Written w = f.write();
    EXPECT_TRUE(Has(w.text, c.said)) << w.text;
    EXPECT_FALSE(Has(w.text, c.notSaid)) << w.text;
  }
}

// "The current setting" lists what plays: a tone's level only while it plays, the noises,
// recording and music switched on, and the notch whether on or off.
TEST(Report, TheSettingListsWhatPlaysAndTheNotch) {
  struct Case {
    const char* what;
    std::function<void(TEinstellung&)> change;
    std::vector<const char*> shown, hidden;
  };
  const Case cases[] = {
      {"both tones off",
       [](TEinstellung& e) { e.TonAusL = e.TonAusR = 1; },
       {"5800", "6300", "Notched sound", "Notch:", "off"},
       {"-34.0 (0.02)", "Vibrato", "Tremolo", "5800 Hz"}},
      {"the left tone plays, the notch on",
       [](TEinstellung& e) {
         e.TonAusR = 1;
         e.KerbModus = 1;
         e.KerbBreite = 0.5f;
       },
       {"-34.0 (0.02)", "tone off", "Vibrato-Intensity:", "Notched sound", "5800 Hz", "6300 Hz", "0.5 octaves"},
       {"Notch:"}},
      {"a recording switched off at its level, pink noise on the right",
       [](TEinstellung& e) {
         e.NaturklangNr = 9;
         e.NaturklangVolL = e.NaturklangVolR = 0.36f;
         e.GeraeuschEin[3][1] = 1;
         e.GeraeuschVol[3][1] = 0.2f;
       },
       {"Pink noise:", "-14.0 (0.20)", "Tinnitus noise [dB]"},
       {"Small Waterfall", "Sounds of nature", "Cicada:"}},
  };
  for (const Case& c : cases) {
    ReportFixture f;
    c.change(f.report.setting);
    const Written w = f.write();
    for (const char* s : c.shown) EXPECT_TRUE(Has(w.text, s)) << c.what << ": " << s << "\n" << w.text;
    for (const char* s : c.hidden) EXPECT_FALSE(Has(w.text, s)) << c.what << ": " << s << "\n" << w.text;
  }
}

// A table that runs onto the next page begins there with its header; a block of the setting is
// never cut off from its header and no "dto." stands anywhere ("the same" spans both ears).
TEST(Report, ATableAcrossAPageBreakRepeatsItsHeader) {
  ReportFixture f;
  TEinstellung& e = f.report.setting;
  for (int k = 0; k < 12; ++k) e.GeraeuschEin[k][0] = e.GeraeuschEin[k][1] = 1, e.GeraeuschVol[k][0] = 0.1f;
  e.NaturklangNr = 9, e.NaturklangEinL = e.NaturklangEinR = 1, e.NaturklangVolL = e.NaturklangVolR = 0.36f;
  e.MusikNr = 2, e.MusikEinL = e.MusikEinR = 1, e.MusikVolL = e.MusikVolR = 0.1f;
  e.KerbModus = 1, e.KerbBreite = 1;
  f.report.name = "Anna Muster";
  f.diary([](Diary& d) {
    for (int i = 0; i < 150; ++i) {
      DiaryEntry entry{
          0, LocalNoon(Today() - 80 + i / 2) + (i % 2) * 3600, i % 11, 3, std::nullopt, "entry " + std::to_string(i)};
      ASSERT_TRUE(d.add(entry));
    }
  });
  const Written w = f.write();
  ASSERT_GE(w.pages.size(), 4u);
  EXPECT_FALSE(Has(w.text, "dto.")) << w.text;
  struct Table {
    std::string header;
    std::vector<std::string> rows;
  };
  Table entries{"Annoyance", {}};
  for (int i = 0; i < 150; ++i) entries.rows.push_back("entry " + std::to_string(i));
  const Table tables[] = {
      {"Tinnitus noise [dB]", {"Cicada:", "Cricket 1:", "Fridge:", "Solar wind:"}},
      {"Tinnitus frequency", {"Frequency [Hz]:", "Trem.-Frequency [Hz]:"}},
      {"Sounds of nature", {"Small Waterfall"}},
      {"Music", {"Moony Sound"}},
      {"Notched sound", {"1 octave"}},
      entries,
  };
  for (std::size_t p = 0; p < w.pages.size(); ++p)
    for (const Table& t : tables)
      for (const std::string& row : t.rows) {
        const auto rowAt = w.pages[p].find(row + "\n");
        if (rowAt == std::string::npos) continue;
        const auto headerAt = w.pages[p].find(t.header);
        EXPECT_TRUE(headerAt != std::string::npos && headerAt < rowAt)
            << "page " << p + 1 << ": " << row << " without " << t.header << "\n"
            << w.pages[p];
      }
}

// A diary younger than the range chosen: the period (and the chart) begin at its first day; an
// older one keeps the range.
TEST(Report, ThePeriodBeginsAtTheFirstDayOfAYoungDiary) {
  struct Case {
    int diaryDays, rangeDays;
    std::string period;
  };
  const Case cases[] = {
      {5, 28, "Period: " + Day(Today() - 5) + " to " + Day(Today()) + " (since the diary's first day)"},
      {40, 28, "Period: " + Day(Today() - 27) + " to " + Day(Today()) + "\n"},
  };
  for (const Case& c : cases) {
    ReportFixture f;
    f.report.firstDay = ReportFirstDay(f.report.now, c.rangeDays);
    f.diary([&](Diary& d) {
      DiaryEntry first{0, LocalNoon(Today() - c.diaryDays), 5, 5, std::nullopt, "first"};
      ASSERT_TRUE(d.add(first));
    });
    const Written w = f.write();
    EXPECT_TRUE(Has(w.text, c.period)) << c.period << "\n" << w.text;
  }
}

// The dates under the chart in the report's language: "Jan 5" in English, "05.01." in German.
TEST(Report, TheChartsDatesInTheReportsLanguage) {
  for (const int sprache : {2, 1}) {
    ReportFixture f;
    f.report.sprache = sprache;
    f.report.firstDay = ReportFirstDay(f.report.now, 28);
    const int64_t first = Today() - 20;
    f.diary([&](Diary& d) {
      DiaryEntry e{0, LocalNoon(first), 5, 5, std::nullopt, ""};
      ASSERT_TRUE(d.add(e));
    });
    std::tm day{};
    const std::time_t noon = static_cast<std::time_t>(LocalNoon(Today()));
    localtime_r(&noon, &day);
    char german[16];
    std::snprintf(german, sizeof german, "%02d.%02d.", day.tm_mday, day.tm_mon + 1);
    const std::string english = std::string(kMonths[day.tm_mon]) + " " + std::to_string(day.tm_mday);
    const Written w = f.write();
    EXPECT_TRUE(Has(w.text, sprache == 2 ? english : german)) << w.text;
    EXPECT_FALSE(Has(w.text, sprache == 2 ? german : english + "\n")) << w.text;
  }
}

// The minutes of each day as numbers, and what played: each session with its time, title, length
// and whether the notch was on, from the listening log.
TEST(Report, TheMinutesAndWhatPlayedEachDay) {
  ReportFixture f;
  const int64_t night = LocalNoon(Today() - 2) + 10 * 3600 + 30 * 60;  // 22:30
  f.log([&](ListeningLog& log) {
    Listen(log, night, 300, 50.0, "Tinnitus 5800 Hz · Summer-rain in the forest");
    Listen(log, night + kDaySeconds, 600, 50.0, "Tinnitus 5800 Hz");
    Listen(log, night + kDaySeconds + 3600, 1200, 50.0, "Rocky Coast", true);
  });
  const Written w = f.write();
  for (const std::string& s :
       {std::string("Listening per day"), std::string("Minutes"), std::string("What played"),
        std::string("22:30: Tinnitus 5800 Hz · Summer-rain in the forest (5 min)"),
        std::string("22:30: Tinnitus 5800 Hz (10 min)"), std::string("23:30: Rocky Coast (20 min) · notched"),
        Day(Today() - 2), Day(Today() - 1)})
    EXPECT_TRUE(Has(w.text, s)) << s << "\n" << w.text;
  // 5 minutes on the first night, 10 + 20 on the second.
  const auto table = w.text.find("Listening per day");
  ASSERT_NE(table, std::string::npos);
  EXPECT_TRUE(Has(w.text.substr(table), "\n5\n")) << w.text.substr(table);
  EXPECT_TRUE(Has(w.text.substr(table), "\n30\n")) << w.text.substr(table);
}

// The week's dose: "not measured" where nothing was measured, "under 1 %" for a trace, the
// percentage otherwise (80 dB(A) for 4 hours: a tenth of the 40 hours of the weekly dose).
TEST(Report, TheDoseSaysWhenItWasNotMeasured) {
  struct Case {
    const char* what;
    std::optional<double> dBA;
    int seconds;
    int64_t ago;
    const char* said;
  };
  const Case cases[] = {
      {"nothing played", std::nullopt, 0, 0, "This week: not measured"},
      {"only silence", std::nullopt, 600, 3600, "This week: not measured"},
      {"played before the week", 80.0, 600, 9 * kDaySeconds, "This week: not measured"},
      {"a trace", 50.0, 300, 3600, "This week: under 1 % of the weekly dose"},
      {"four hours at 80 dB(A)", 80.0, 4 * 3600, 6 * 3600, "This week: 10 % of the weekly dose"},
  };
  for (const Case& c : cases) {
    ReportFixture f;
    if (c.seconds > 0) f.log([&](ListeningLog& log) { Listen(log, f.report.now - c.ago, c.seconds, c.dBA, "t"); });
    const Written w = f.write();
    EXPECT_TRUE(Has(w.text, c.said)) << c.what << "\n" << w.text;
    EXPECT_FALSE(Has(w.text, " 0 %")) << c.what << "\n" << w.text;
  }
}

}  // namespace
}  // namespace sv

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(status);
}
