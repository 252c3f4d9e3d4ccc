// The course's data: its weeks and exercises, the texts as the agreed format has them (the real
// files of docs/course, and a small made-up lesson for the reader's rules), the weeks' state and
// what the user database keeps of it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "core/Format.h"
#include "tests/support/TestSupport.h"
#include "userdata/Course.h"
#include "userdata/CourseLog.h"
#include "userdata/Diary.h"

namespace sv {
namespace {

using course::Kind;

// The agreed table: which week brings which exercise, and its dose.
TEST(Course, TheWeeksBringTheirExercisesInTheAgreedOrder) {
  // Week w stands at index w - 1. Week 1 brings no exercise and week 5 brings two, whose order
  // counts because whole vectors are compared.
  const std::vector<std::vector<std::string_view>> weeks = {
      {}, {"deep"}, {"breathing"}, {"wholeBody"}, {"rapid", "attention"}, {"situations"}, {"listening"}, {"plan"}};
  for (int w = 1; w <= course::kWeeks; ++w) {
    std::vector<std::string_view> ids;
    for (const Kind k : course::KindsOfWeek(w)) ids.push_back(course::Info(k).id);
    EXPECT_EQ(ids, weeks[static_cast<std::size_t>(w - 1)]) << "week " << w;
  }
  struct Dose {
    std::string_view id;
    int minSeconds, maxSeconds, perDayLow, perDayHigh;
  };
  // Both ends of the length in seconds and of the daily count are pinned for these four; deep, for
  // instance, runs 600 to 900 seconds, twice a day.
  for (const Dose& d : {Dose{"deep", 600, 900, 2, 2}, Dose{"breathing", 300, 420, 2, 2},
                        Dose{"wholeBody", 120, 180, 1, 2}, Dose{"rapid", 20, 60, 5, 10}}) {
    const course::KindInfo* k = course::KindById(d.id);
    ASSERT_NE(k, nullptr) << d.id;
    EXPECT_EQ(k->minSeconds, d.minSeconds) << d.id;
    EXPECT_EQ(k->maxSeconds, d.maxSeconds) << d.id;
    EXPECT_EQ(k->perDayLow, d.perDayLow) << d.id;
    EXPECT_EQ(k->perDayHigh, d.perDayHigh) << d.id;
    // The length offered at first has to lie within the exercise's own range, ends included.
    EXPECT_GE(k->defaultSeconds, k->minSeconds);
    EXPECT_LE(k->defaultSeconds, k->maxSeconds);
  }
  EXPECT_EQ(course::KindById("Deep"), nullptr);  // ids are exact
}

// Mixes what the reader must cope with: a Windows line end after the title, a paragraph and list
// items running over two lines, and a dash between an exercise's name and its text.
constexpr const char* kLesson =
    "# Week 3: Thoughts\r\n"
    "An opening\nof two lines.\n\nAnd a second paragraph.\n\n"
    "## In short\n- one\n- two,\n  continued\n\n"
    "## A topic\nText.\n\n"
    "## Your exercises this week\n"
    "- **Diaphragmatic breathing** – 5 to 7 minutes, twice a day.\n  Sit upright.\n";

TEST(Course, ALessonIsReadAsTheFormatSays) {
  const course::Lesson l = course::ParseLesson(kLesson, Language::English);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(l.problems.empty()) << l.problems.front();
  EXPECT_EQ(l.week, 3);
  EXPECT_EQ(l.title, "Thoughts");
  // A single line break inside a paragraph becomes a space, while the blank line between
  // paragraphs stays.
  EXPECT_EQ(l.opening, "An opening of two lines.\n\nAnd a second paragraph.");
  EXPECT_EQ(l.summary, (std::vector<std::string>{"one", "two, continued"}));
  // The summary and the exercises count as sections too, so the one free topic is at index 1.
  ASSERT_EQ(l.sections.size(), 3u);
  EXPECT_EQ(l.sections[1].heading, "A topic");
  ASSERT_EQ(l.exercises.size(), 1u);
  EXPECT_EQ(l.exercises[0].name, "Diaphragmatic breathing");
  // The dash after the bold name is dropped and the indented line is joined on with a space.
  EXPECT_EQ(l.exercises[0].text, "5 to 7 minutes, twice a day. Sit upright.");
}

// What does not follow the format is named, never a crash: each case one fault.
TEST(Course, ALessonOutOfFormatIsNamed) {
  // Each text is paired with words its first problem must contain. The language matters: a German
  // heading read as English already fails on the first line, and week 9 lies past the last of the
  // eight weeks.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "first line"},
      {"# Woche 3: German heading\nx\n## In short\n- a\n## b\n## Your exercises this week\n- **A** b\n", "first line"},
      {"# Week 9: x\nx\n## In short\n- a\n## b\n## Your exercises this week\n- **A** b\n", "week number"},
      {"# Week 2: x\nx\n## Summary\n- a\n## b\n## Your exercises this week\n- **A** b\n", "In short"},
      {"# Week 2: x\nx\n## In short\n- a\n## b\n## Exercises\n- **A** b\n", "Your exercises"},
      {"# Week 2: x\nx\n## In short\n- a\n## b\n## Your exercises this week\n- A b\n", "bold"},
      {"# Week 2: x\nx\n## In short\n- a\n## Your exercises this week\n- **A** b\n", "three sections"},
      {"# Week 2: x\n## In short\n- a\n## b\n## Your exercises this week\n- **A** b\n", "opening"},
  };
  for (const auto& [md, fault] : cases) {
    const course::Lesson l = course::ParseLesson(md, Language::English);
    // Must stop the test here, because the next line takes the first problem.
    ASSERT_FALSE(l.problems.empty()) << md;
    EXPECT_NE(l.problems.front().find(fault), std::string::npos) << l.problems.front();
  }
}

TEST(Course, TheExercisesFileGivesStepsAndQuestions) {
  // Items that begin with a number and a colon are timed steps, 45 + 60 = 105 seconds for deep.
  // The plan's items have no number and are read as questions.
  const course::ExerciseTexts t = course::ParseExercises(
      "# Exercises\n\n## deep: Deep relaxation\nLie down.\n- 45: Close your eyes.\n- 60: Breathe out\n  slowly.\n\n"
      "## plan: My plan\nWrite it down.\n- What helps?\n- Who helps?\n## nonsense: x\n- 5: y\n");
  const course::ExerciseText* deep = t.find(Kind::Deep);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->name, "Deep relaxation");
  EXPECT_EQ(deep->intro, "Lie down.");
  ASSERT_EQ(deep->steps.size(), 2u);
  EXPECT_EQ(deep->steps[1].text, "Breathe out slowly.");
  EXPECT_EQ(deep->totalSeconds(), 105);
  ASSERT_NE(t.find(Kind::Plan), nullptr);
  EXPECT_EQ(t.find(Kind::Plan)->questions, (std::vector<std::string>{"What helps?", "Who helps?"}));
  // The unknown id and the six exercises without a text are named.
  EXPECT_EQ(t.problems.size(), 7u);
}

// The real texts: eight lessons in both languages, in order, every exercise of a week named in its
// lesson and given its timed steps as agreed.
TEST(Course, TheTextsHoldEightLessonsInBothLanguagesAndEveryExercise) {
  const std::string folder = std::string(SONAVEIL_SOURCE_DIR) + "/docs/course";
  // Without the first German lesson the test is skipped, not failed.
  if (!std::filesystem::exists(folder + "/week1.de.md")) GTEST_SKIP() << "the course's texts are not there yet";
  for (const Language language : {Language::German, Language::English}) {
    const course::Texts t = course::LoadTexts(folder, language);
    // Reports each problem as its own failure and goes on, so one run shows them all.
    for (const std::string& p : t.problems) ADD_FAILURE() << p;
    EXPECT_FALSE(t.about.empty());
    for (int w = 1; w <= course::kWeeks; ++w) {
      const course::Lesson& l = t.lessons[static_cast<std::size_t>(w - 1)];
      EXPECT_EQ(l.week, w);
      EXPECT_FALSE(l.title.empty());
      EXPECT_GE(l.summary.size(), 3u) << "week " << w;
      EXPECT_FALSE(l.exercises.empty()) << "week " << w;
      for (const Kind k : course::KindsOfWeek(w)) {
        const course::ExerciseText* e = t.exercises.find(k);
        ASSERT_NE(e, nullptr) << course::Info(k).id;
        EXPECT_FALSE(e->name.empty());
        EXPECT_FALSE(e->intro.empty()) << course::Info(k).id;
      }
    }
    struct Total {
      Kind kind;
      int seconds;
    };
    // Only exercises with a fixed course of steps are listed; breathing has no timed steps, as
    // checked below.
    for (const Total& total : {Total{Kind::Deep, 720}, Total{Kind::WholeBody, 150}, Total{Kind::Rapid, 40},
                               Total{Kind::Situations, 60}, Total{Kind::Listening, 480}}) {
      const course::ExerciseText* e = t.exercises.find(total.kind);
      ASSERT_NE(e, nullptr);
      // A quarter either way is allowed, in whole seconds: 720 accepts 540 to 900, and 150 accepts
      // 113 to 187, since 150 / 4 is cut to 37.
      EXPECT_NEAR(e->totalSeconds(), total.seconds, total.seconds / 4) << course::Info(total.kind).id;
    }
    EXPECT_TRUE(t.exercises.find(Kind::Breathing)->steps.empty());
    EXPECT_FALSE(t.exercises.find(Kind::Plan)->questions.empty());
  }
}

constexpr int64_t kDay = 86400;
constexpr int64_t kT0 = 1767261600;  // 2026-01-01 10:00 UTC

TEST(Course, AWeekOpensAfterSevenDaysOrByChoiceAndCountsItsExercises) {
  course::Progress p;
  EXPECT_EQ(course::CurrentWeek(p), 1);
  // Zero means that no week is due.
  EXPECT_EQ(course::WeekDue(p, kT0), 0);  // a course not begun waits
  p.lessons.push_back({1, kT0, kT0});
  // The seven days run to the second: one second short gives nothing, the full span opens week 2.
  EXPECT_EQ(course::WeekDue(p, kT0 + 7 * kDay - 1), 0);
  EXPECT_EQ(course::WeekDue(p, kT0 + 7 * kDay), 2);
  EXPECT_EQ(course::TodaysExercise(p, kT0), std::nullopt);  // week 1 reads
  // Week 2 chosen early, on day 3; its exercises are counted from then.
  p.lessons.push_back({2, kT0 + 3 * kDay, std::nullopt});
  // An exercise carries no week of its own; its time decides. The one on day 1 falls to week 1,
  // the two on day 4 to week 2, which began on day 3.
  p.exercises = {{kT0 + kDay, Kind::Deep, 600, true},
                 {kT0 + 4 * kDay, Kind::Deep, 720, true},
                 {kT0 + 4 * kDay + 3600, Kind::Deep, 100, false}};
  const auto s = course::WeekStates(p, kT0 + 5 * kDay);
  EXPECT_TRUE(s[0].open && s[0].read && !s[0].current);
  EXPECT_EQ(s[0].exercises, 1);
  EXPECT_TRUE(s[1].open && !s[1].read && s[1].current);
  EXPECT_EQ(s[1].exercises, 2);
  // The exercise broken off counts as well, in the number and in the time: 720 + 100 = 820.
  EXPECT_EQ(s[1].seconds, 820);
  EXPECT_FALSE(s[2].open);
  // The seven days count from the start of the latest week, not of the course: begun on day 3,
  // week 2 gives way on day 10. It does so although week 2 is still unread.
  EXPECT_EQ(course::WeekDue(p, kT0 + 9 * kDay), 0);
  EXPECT_EQ(course::WeekDue(p, kT0 + 10 * kDay), 3);
  EXPECT_EQ(course::TodaysExercise(p, kT0 + 5 * kDay), Kind::Deep);
  // Week 5 offers the one done less today.
  p.lessons.push_back({5, kT0 + 20 * kDay, std::nullopt});
  // One rapid exercise today against no attention exercise makes attention the next. Weeks 3 and 4
  // were not begun, which does not keep week 5 from being the current one.
  p.exercises.push_back({kT0 + 20 * kDay + 60, Kind::Rapid, 40, true});
  EXPECT_EQ(course::TodaysExercise(p, kT0 + 20 * kDay + 120), Kind::Attention);
}

TEST(CourseLog, KeepsWeeksReadingsAndExercisesAndWritesThemAsCsv) {
  test::TempDir dir;
  // The inner block closes the database before the file is read back by its path.
  const std::string file = UserDatabaseFile(dir.path());
  {
    std::string error;
    auto db = UserDatabase::openAlone(file, error);
    ASSERT_TRUE(error.empty()) << error;
    CourseLog log(db);
    EXPECT_TRUE(log.beginWeek(1, kT0));
    // Beginning a week again reports success but leaves the first start in place, as the
    // comparison below shows.
    EXPECT_TRUE(log.beginWeek(1, kT0 + kDay));  // begun once
    EXPECT_TRUE(log.markRead(1, kT0 + 60));
    EXPECT_TRUE(log.markRead(1, kT0 + kDay));      // the first reading stays
    EXPECT_TRUE(log.markRead(2, kT0 + 2 * kDay));  // read ahead: begun with it
    EXPECT_TRUE(log.addExercise({kT0 + 2 * kDay + 900, Kind::Deep, 750, true}));
    EXPECT_TRUE(log.addExercise({kT0 + 2 * kDay + 1800, Kind::Deep, 93, false}));
    const course::Progress p = log.progress();
    // Week 2 has the same time for its start and its reading, because marking it read also began
    // it.
    EXPECT_EQ(p.lessons, (std::vector<course::LessonMark>{{1, kT0, kT0 + 60}, {2, kT0 + 2 * kDay, kT0 + 2 * kDay}}));
    EXPECT_EQ(p.exercises.size(), 2u);
  }
  std::string error;
  const auto read = ReadCourseLog(file, error);
  ASSERT_TRUE(read) << error;
  EXPECT_TRUE(error.empty());
  const std::string csv = CourseLogCsv(*read);
  // Dates and times are built with the local time conversion, so the expected text fits any time
  // zone.
  const std::string d1 = LocalTimeText(kT0, "%Y-%m-%d"), d3 = LocalTimeText(kT0 + 2 * kDay, "%Y-%m-%d");
  // A lesson's row bears the time it was read, not begun. Minutes are rounded to one decimal: 750
  // seconds give 12.5 and 93 give 1.6. Both exercises fall to week 2, begun 15 and 30 minutes
  // before them.
  EXPECT_EQ(csv, "date,time,what,week,minutes,result\n" + d1 + "," + LocalTimeText(kT0 + 60, "%H:%M") +
                     ",lesson,1,,read\n" + d3 + "," + LocalTimeText(kT0 + 2 * kDay, "%H:%M") + ",lesson,2,,read\n" +
                     d3 + "," + LocalTimeText(kT0 + 2 * kDay + 900, "%H:%M") + ",deep,2,12.5,completed\n" + d3 + "," +
                     LocalTimeText(kT0 + 2 * kDay + 1800, "%H:%M") + ",deep,2,1.6,stopped\n");
  // A missing database has no progress and no error.
  std::string none;
  EXPECT_TRUE(ReadCourseLog(dir.file("none.sqlite"), none).has_value());
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace sv
