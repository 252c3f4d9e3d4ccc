// The self-help course: its eight weeks with their topics and exercises, the reader of the lesson
// and exercise texts (docs/course/*.md), and what a week's state is from the progress kept. Plain
// C++: the window, the booklets and the tests read the same texts through it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"
#include "core/Meldungen.h"

namespace sv::course {

inline constexpr int kWeeks = 8;

// The exercises, in the order the weeks bring them.
enum class Kind { Deep, Breathing, WholeBody, Rapid, Attention, Situations, Listening, Plan };
inline constexpr int kKinds = 8;

// What an exercise is and how much of it the course asks for.
struct KindInfo {
  Kind kind;
  std::string_view id;  // in the texts and the database; never translated
  int week;             // the week that brings it
  text::Zweisprachig shortName;
  bool sound;          // played with a sound of its own (or the user's mix)
  int defaultSeconds;  // one session, as the window starts it
  int minSeconds, maxSeconds;
  int perDayLow, perDayHigh;  // times a day
};
const std::array<KindInfo, kKinds>& Kinds();
const KindInfo& Info(Kind kind);
// The exercise of `id`; nullptr for an unknown one.
const KindInfo* KindById(std::string_view id);
// The exercises week `week` (1-8) brings.
std::vector<Kind> KindsOfWeek(int week);

// A week's lesson as its file says it.
struct Section {
  std::string heading;
  std::string body;  // the section's Markdown, without its heading
};
struct LessonExercise {
  std::string name;  // the bold name the bullet begins with
  std::string text;  // the rest of the bullet
};
struct Lesson {
  int week = 0;
  std::string title;    // after "Woche N: " / "Week N: "
  std::string opening;  // the paragraphs before the first section
  std::vector<std::string> summary;
  std::vector<Section> sections;  // every "##" section, the summary and the exercises included
  std::vector<LessonExercise> exercises;
  std::string markdown;               // the whole file
  std::vector<std::string> problems;  // what does not follow the format (empty: all well)
};
Lesson ParseLesson(std::string_view markdown, Language language);

// The timed steps and texts of the exercises.
struct Step {
  int seconds = 0;
  std::string text;
};
struct ExerciseText {
  Kind kind = Kind::Deep;
  std::string name;
  std::string intro;
  std::vector<Step> steps;
  std::vector<std::string> questions;  // bullets without seconds (the plan's questions)
  int totalSeconds() const;
};
struct ExerciseTexts {
  std::vector<ExerciseText> exercises;
  std::vector<std::string> problems;
  const ExerciseText* find(Kind kind) const;
};
ExerciseTexts ParseExercises(std::string_view markdown);

// The files of the course in its folder.
std::string LessonFile(int week, Language language);  // "week3.de.md"
std::string AboutFile(Language language);             // "about.en.md"
std::string ExercisesFile(Language language);         // "exercises.de.md"

// Every text of the course in one language, read from `folder`; `problems` names missing files
// and what does not follow the format.
struct Texts {
  std::array<Lesson, kWeeks> lessons;
  ExerciseTexts exercises;
  std::string about;
  std::vector<std::string> problems;
};
Texts LoadTexts(const std::string& folder, Language language);

// An exercise's timed steps as it runs: which step is shown at a time, and when it is over.
class Run {
 public:
  // `steps` one after the other; `totalSeconds` the whole exercise (0: the steps' own total).
  Run(std::vector<Step> steps, int totalSeconds);
  struct Moment {
    int step = -1;         // the step shown (-1: none)
    bool newStep = false;  // it began since the last moment asked for
    bool over = false;     // the exercise has run its length
  };
  // At `seconds` since the start (asked for in rising order).
  Moment at(double seconds);
  int totalSeconds() const { return m_total; }
  const std::vector<Step>& steps() const { return m_steps; }

 private:
  std::vector<Step> m_steps;
  int m_total = 0;
  int m_shown = -1;
};

// The booklet's text in Markdown from the course's texts: the title, the honest words, a
// chapter a week (its lesson's headings one level down, so each week begins a page) and a last
// chapter with the exercises as instructions to follow without the program.
std::string BookletMarkdown(const Texts& texts, Language language);

// What the user database keeps of the course.
struct LessonMark {
  int week = 0;
  int64_t opened = 0;           // Unix seconds the week began
  std::optional<int64_t> read;  // the first day its lesson was read
  bool operator==(const LessonMark&) const = default;
};
struct ExerciseDone {
  int64_t at = 0;  // Unix seconds it ended
  Kind kind = Kind::Deep;
  int seconds = 0;         // how long it ran
  bool completed = false;  // ran to its end (else stopped)
  bool operator==(const ExerciseDone&) const = default;
};
struct Progress {
  std::vector<LessonMark> lessons;
  std::vector<ExerciseDone> exercises;
};

// A week as the course window shows it.
struct WeekState {
  int week = 0;
  bool open = false;     // begun (week 1 always; the others after seven days or by choice)
  bool current = false;  // the newest week begun
  bool read = false;
  int64_t opened = 0;             // when it began (0: not begun)
  std::optional<int64_t> readAt;  // when its lesson was first read
  int exercises = 0;              // done while it was the current week
  int seconds = 0;
};
inline constexpr int64_t kWeekSeconds = 7 * 86400;
std::array<WeekState, kWeeks> WeekStates(const Progress& progress, int64_t now);
// The newest week begun (1 when none was).
int CurrentWeek(const Progress& progress);
// The week that begins by itself now: seven days after the current one began; 0 when none does.
int WeekDue(const Progress& progress, int64_t now);
// Today's exercise: the current week's with sound (the one done least today), or the nearest
// earlier week's; nullopt in week 1.
std::optional<Kind> TodaysExercise(const Progress& progress, int64_t now);

// The reminders: off unless chosen, at up to three times of day (minutes after local midnight),
// none between 22:00 and 07:00 unless chosen. Kept in the user's preferences as
// "on|night|08:00,13:00" (ReminderText).
struct ReminderPlan {
  bool on = false;
  std::vector<int> minutes;
  bool night = false;
  bool operator==(const ReminderPlan&) const = default;
};
inline constexpr std::size_t kMostReminders = 3;
// Whether `t` (Unix seconds) lies between 22:00 and 07:00 local time.
bool AtNight(int64_t t);
// The first reminder later than `after`; nullopt when off or no time is chosen.
std::optional<int64_t> NextReminder(const ReminderPlan& plan, int64_t after);
std::string ReminderText(const ReminderPlan& plan);
// Bad or missing text: off; times beyond the day or the first three are left out.
ReminderPlan ParseReminders(std::string_view text);

}  // namespace sv::course
