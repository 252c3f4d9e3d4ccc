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
  int exercises = 0;  // done while it was the current week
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

}  // namespace sv::course
