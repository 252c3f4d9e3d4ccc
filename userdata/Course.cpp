/*
 * Reads the course's Markdown into lessons and exercises, steps through an exercise by time, and
 * works out weeks, today's exercise and reminders. The parsers do not stop at the first mistake:
 * they keep what they understood and list the rest in problems, which LoadTexts gathers under the
 * file names for all texts. The functions on Progress and ReminderPlan compute their answer anew
 * from what they are given, with times in seconds; a Run, by contrast, remembers the step it
 * showed last.
 */
#include "userdata/Course.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <map>

#include "core/FileIo.h"
#include "core/Format.h"
#include "userdata/Diary.h"

namespace sv::course {

namespace {

// The entries must stand in the order of the enum Kind, because Info uses the kind's value as
// index. Their order also decides which of two kinds in a week comes first, as with rapid before
// attention in week 5.
constexpr std::array<KindInfo, kKinds> kKindTable{{
    {Kind::Deep, "deep", 2, {"Tiefe Entspannung", "deep relaxation"}, true, 720, 600, 900, 2, 2},
    {Kind::Breathing, "breathing", 3, {"Atmen", "breathing"}, true, 300, 300, 420, 2, 2},
    {Kind::WholeBody,
     "wholeBody",
     4,
     {"Entspannung des ganzen Körpers", "whole-body relaxation"},
     true,
     150,
     120,
     180,
     1,
     2},
    {Kind::Rapid, "rapid", 5, {"Schnelle Entspannung", "rapid relaxation"}, true, 40, 20, 60, 5, 10},
    {Kind::Attention, "attention", 5, {"Aufmerksamkeit lenken", "attention training"}, true, 300, 240, 360, 1, 1},
    {Kind::Situations,
     "situations",
     6,
     {"Entspannen, wo es schwer ist", "relaxing where it is hard"},
     true,
     60,
     20,
     90,
     3,
     6},
    {Kind::Listening, "listening", 7, {"Dem Tinnitus zuhören", "listening to the tinnitus"}, true, 480, 300, 600, 1, 1},
    {Kind::Plan, "plan", 8, {"Mein Plan", "my plan"}, false, 0, 0, 0, 0, 0},
}};

// The headings the format fixes.
constexpr text::Zweisprachig kSummaryHeading{"Kurz gesagt", "In short"};
// Compared exactly with the trimmed heading, so another spelling in a lesson file is reported as a
// problem.
constexpr text::Zweisprachig kExercisesHeading{"Ihre Übungen diese Woche", "Your exercises this week"};
constexpr text::Zweisprachig kWeekWord{"Woche", "Week"};

// The casts matter for UTF-8: isspace is undefined for a negative char.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The views point into text, which must outlive them. A final newline adds no empty line, while
// blank lines in between are kept: "a\n\nb\n" gives three lines.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A "- " bullet's text; nullopt for another line.
std::optional<std::string_view> Bullet(std::string_view line) {
  // The dash must be the line's first character; an indented one is not a bullet and counts as
  // continued text.
  if (!StartsWith(line, "- ")) return std::nullopt;
  return Trimmed(line.substr(2));
}

// The bullets of a section's body, a bullet's continued lines joined to it with a space.
std::vector<std::string> Bullets(std::string_view body) {
  // A blank line closes the bullet, and text after it is dropped until the next one: "- a", "  b",
  // "", "c" gives the single item "a b".
  std::vector<std::string> items;
  bool inBullet = false;
  for (std::string_view line : Lines(body)) {
    if (const auto b = Bullet(line)) {
      items.emplace_back(*b);
      inBullet = true;
    } else if (Trimmed(line).empty()) {
      inBullet = false;
    } else if (inBullet) {
      items.back() += ' ';
      items.back() += Trimmed(line);
    }
  }
  return items;
}

// The paragraphs' text joined into one, lines with a space, paragraphs with a blank line.
void AddParagraphLine(std::string& to, std::string_view line, bool& blankBefore) {
  // Called line by line, with blankBefore kept by the caller in between: "a", "b", "", "c" gives
  // "a b", a blank line and "c". Blank lines before the first text add nothing.
  line = Trimmed(line);
  if (line.empty()) {
    blankBefore = true;
    return;
  }
  if (!to.empty()) to += blankBefore ? "\n\n" : " ";
  to += line;
  blankBefore = false;
}

// The whole text has to be the number: "", "5x", " 5" and one too large for an int give nullopt. A
// minus sign is accepted, so callers check the range themselves.
std::optional<int> Number(std::string_view s) {
  int n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

}  // namespace

const std::array<KindInfo, kKinds>& Kinds() { return kKindTable; }

const KindInfo& Info(Kind kind) { return kKindTable[static_cast<std::size_t>(kind)]; }

// Matches the id exactly, capitals included; null when there is none. The pointer leads into the
// constant table and stays valid.
const KindInfo* KindById(std::string_view id) {
  for (const KindInfo& k : kKindTable)
    if (k.id == id) return &k;
  return nullptr;
}

// Empty for a week without exercises, as week 1 is in the table.
std::vector<Kind> KindsOfWeek(int week) {
  std::vector<Kind> kinds;
  for (const KindInfo& k : kKindTable)
    if (k.week == week) kinds.push_back(k.kind);
  return kinds;
}

// Expects a "# Week N: title" line (in German "# Woche"), an opening and at least three "## "
// sections, the summary first and the exercises last. A lesson with problems still comes back with
// what could be read.
Lesson ParseLesson(std::string_view markdown, Language language) {
  Lesson lesson;
  lesson.markdown = std::string(markdown);
  const std::vector<std::string_view> lines = Lines(markdown);
  std::size_t i = 0;
  while (i < lines.size() && Trimmed(lines[i]).empty()) ++i;
  const std::string week = std::string("# ") + std::string(kWeekWord.in(language)) + " ";
  // A first line that does not fit is not skipped; it is read again as part of the opening.
  if (i == lines.size() || !StartsWith(lines[i], week)) {
    lesson.problems.push_back("the first line is not \"" + week + "N: title\"");
  } else {
    // For "# Week 3: Sleep" head is "3: Sleep", which gives week 3 and the title "Sleep".
    const std::string_view head = lines[i].substr(week.size());
    const std::size_t colon = head.find(':');
    const auto n = Number(head.substr(0, colon));
    if (colon == std::string_view::npos || !n || *n < 1 || *n > kWeeks)
      lesson.problems.push_back("the first line has no week number from 1 to 8 and a colon");
    else
      lesson.week = *n, lesson.title = std::string(Trimmed(head.substr(colon + 1)));
    ++i;
  }
  bool blank = false;
  for (; i < lines.size() && !StartsWith(lines[i], "## "); ++i) AddParagraphLine(lesson.opening, lines[i], blank);
  for (; i < lines.size(); ++i) {
    if (StartsWith(lines[i], "## ")) {
      lesson.sections.push_back({std::string(Trimmed(lines[i].substr(3))), {}});
      continue;
    }
    // back() is valid because the loop before stopped at a "## " line, so the first pass here has
    // added a section.
    std::string& body = lesson.sections.back().body;
    body += lines[i];
    body += '\n';
  }
  if (lesson.opening.empty()) lesson.problems.push_back("no opening paragraph");
  // Returns before front() and back() are used: below they must exist and be two different
  // sections. The summary and exercises then stay empty.
  if (lesson.sections.size() < 3) {
    lesson.problems.push_back("fewer than three sections");
    return lesson;
  }
  const Section& summary = lesson.sections.front();
  if (summary.heading != kSummaryHeading.in(language))
    lesson.problems.push_back("the first section is not \"" + std::string(kSummaryHeading.in(language)) + "\"");
  lesson.summary = Bullets(summary.body);
  if (lesson.summary.empty()) lesson.problems.push_back("the summary has no bullets");
  const Section& exercises = lesson.sections.back();
  if (exercises.heading != kExercisesHeading.in(language))
    lesson.problems.push_back("the last section is not \"" + std::string(kExercisesHeading.in(language)) + "\"");
  for (const std::string& b : Bullets(exercises.body)) {
    // "**Name** – how to do it"
    if (!StartsWith(b, "**")) {
      lesson.problems.push_back("an exercise without its name in bold first: " + b.substr(0, 40));
      continue;
    }
    // Searches from 2, behind the opening stars. In "**Breathing** – sit down" close is 11, the
    // name takes 9 characters from 2, and the rest begins at 13.
    const std::size_t close = b.find("**", 2);
    if (close == std::string::npos) {
      lesson.problems.push_back("an exercise's bold name is not closed: " + b.substr(0, 40));
      continue;
    }
    std::string_view rest = Trimmed(std::string_view(b).substr(close + 2));
    // The long dashes are several bytes in UTF-8, so they are compared as strings and removed by
    // their own size.
    for (std::string_view dash : {"–", "—", "-", ":"})
      if (StartsWith(rest, dash)) rest = Trimmed(rest.substr(dash.size()));
    lesson.exercises.push_back({b.substr(2, close - 2), std::string(rest)});
  }
  if (lesson.exercises.empty()) lesson.problems.push_back("no exercise in the last section");
  return lesson;
}

int ExerciseText::totalSeconds() const {
  int total = 0;
  for (const Step& s : steps) total += s.seconds;
  return total;
}

// The pointer leads into exercises and is no longer valid once that vector grows.
const ExerciseText* ExerciseTexts::find(Kind kind) const {
  for (const ExerciseText& e : exercises)
    if (e.kind == kind) return &e;
  return nullptr;
}

// Goes through the lines once, with current as the exercise being filled. A bullet "20: breathe
// in" is a step of 20 seconds; one without a number before a colon is a question, and "Note: sit"
// is one too.
ExerciseTexts ParseExercises(std::string_view markdown) {
  ExerciseTexts texts;
  ExerciseText* current = nullptr;
  bool blank = false, inBullet = false;
  // Points to the text of the last step or question, so that continued lines can be added. It is
  // set anew after each push_back, which may have moved the strings.
  std::string* bulletText = nullptr;
  for (std::string_view line : Lines(markdown)) {
    if (StartsWith(line, "# ")) continue;
    if (StartsWith(line, "## ")) {
      current = nullptr;
      // Cleared because inBullet may still be set from the exercise before; a line right after the
      // heading would otherwise be added to that exercise's last bullet.
      bulletText = nullptr;
      const std::string_view head = Trimmed(line.substr(3));
      const std::size_t colon = head.find(':');
      const KindInfo* kind = colon == std::string_view::npos ? nullptr : KindById(Trimmed(head.substr(0, colon)));
      if (!kind) {
        texts.problems.push_back("a heading without a known exercise id: " + std::string(head));
        continue;
      }
      // The first text of a kind is kept; the lines under the second are dropped, as current is
      // null until the next good heading.
      if (texts.find(kind->kind)) {
        texts.problems.push_back("the exercise " + std::string(kind->id) + " twice");
        continue;
      }
      texts.exercises.push_back({kind->kind, std::string(Trimmed(head.substr(colon + 1))), {}, {}, {}});
      // Taken after the push_back, since growing the vector moves the exercises and leaves older
      // pointers dangling.
      current = &texts.exercises.back();
      blank = false;
      continue;
    }
    if (!current) continue;
    if (const auto b = Bullet(line)) {
      inBullet = true;
      const std::size_t colon = b->find(':');
      const auto seconds = colon == std::string_view::npos ? std::nullopt : Number(Trimmed(b->substr(0, colon)));
      if (seconds && *seconds > 0 && *seconds <= 3600) {
        current->steps.push_back({*seconds, std::string(Trimmed(b->substr(colon + 1)))});
        bulletText = &current->steps.back().text;
      } else if (seconds) {
        texts.problems.push_back("a step of " + std::to_string(*seconds) + " seconds in " +
                                 std::string(Info(current->kind).id));
        bulletText = nullptr;
      } else {
        current->questions.emplace_back(*b);
        bulletText = &current->questions.back();
      }
      continue;
    }
    if (Trimmed(line).empty()) {
      inBullet = false;
      blank = true;
      continue;
    }
    if (inBullet && bulletText) {
      *bulletText += ' ';
      *bulletText += Trimmed(line);
      continue;
    }
    AddParagraphLine(current->intro, line, blank);
  }
  // Each kind of the table needs a text, the plan included, though it has no seconds there.
  for (const KindInfo& k : Kinds())
    if (!texts.find(k.kind)) texts.problems.push_back("no text for the exercise " + std::string(k.id));
  return texts;
}

std::string LessonFile(int week, Language language) {
  return "week" + std::to_string(week) + (language == Language::English ? ".en.md" : ".de.md");
}
std::string AboutFile(Language language) { return language == Language::English ? "about.en.md" : "about.de.md"; }
std::string ExercisesFile(Language language) {
  return language == Language::English ? "exercises.en.md" : "exercises.de.md";
}

Texts LoadTexts(const std::string& folder, Language language) {
  Texts texts;
  // Notes a missing file and gives an empty text, on which the code below skips the parsing; the
  // other files are still read.
  auto read = [&](const std::string& name) -> std::string {
    const auto bytes = ReadFileHead(folder + "/" + name, 1 << 20);  // a lesson is a few kilobytes
    if (!bytes) {
      texts.problems.push_back(name + ": missing");
      return {};
    }
    return std::string(bytes->begin(), bytes->end());
  };
  for (int w = 1; w <= kWeeks; ++w) {
    const std::string name = LessonFile(w, language);
    const std::string md = read(name);
    if (md.empty()) continue;
    Lesson& lesson = texts.lessons[static_cast<std::size_t>(w - 1)];
    lesson = ParseLesson(md, language);
    // Checked only for a lesson without problems: a bad first line leaves no usable week and has
    // been reported already.
    if (lesson.week != w && lesson.problems.empty())
      lesson.problems.push_back("says it is week " + std::to_string(lesson.week));
    for (const std::string& p : lesson.problems) texts.problems.push_back(name + ": " + p);
  }
  const std::string exercises = read(ExercisesFile(language));
  if (!exercises.empty()) {
    texts.exercises = ParseExercises(exercises);
    for (const std::string& p : texts.exercises.problems) texts.problems.push_back(ExercisesFile(language) + ": " + p);
  }
  texts.about = read(AboutFile(language));
  return texts;
}

// A positive totalSeconds sets the length whatever the steps add up to; otherwise their sum does,
// with negative seconds counted as 0.
Run::Run(std::vector<Step> steps, int totalSeconds) : m_steps(std::move(steps)) {
  int own = 0;
  for (const Step& s : m_steps) own += std::max(0, s.seconds);
  m_total = totalSeconds > 0 ? totalSeconds : own;
}

// Finds the last step that has begun. With steps of 10, 20 and 30 seconds, 12 passes the
// beginnings 0 and 10, stops before 30 and gives step 1; exactly 10 gives step 1 too. A step of 0
// seconds is passed over when another follows.
Run::Moment Run::at(double seconds) {
  Moment m;
  m.over = seconds >= m_total;
  double begins = 0;
  for (std::size_t i = 0; i < m_steps.size(); ++i) {
    if (seconds < begins) break;
    m.step = static_cast<int>(i);
    begins += std::max(0, m_steps[i].seconds);
  }
  // (Past the steps' own total the last step stays shown until the exercise is over.)
  m.newStep = m.step != m_shown && m.step >= 0;
  // Remembered so that newStep is true once per change of step. Each call uses up the change, so
  // two callers sharing a Run would take it from each other.
  m_shown = m.step;
  return m;
}

namespace {

// The headings of a text one level down (a lesson's "#" becomes a chapter's "##").
std::string HeadingsDown(std::string_view markdown) {
  // Every line that begins with # gets one more, so "## In short" becomes "### In short" and the
  // levels keep their distance.
  std::string out;
  for (std::string_view line : Lines(markdown)) {
    if (StartsWith(line, "#")) out += '#';
    out += line;
    out += '\n';
  }
  return out;
}

constexpr text::Zweisprachig kBookletTitle{"# Sonaveil – Der Kurs: Mit Tinnitus leben lernen",
                                           "# Sonaveil – The course: learning to live with tinnitus"};
constexpr text::Zweisprachig kBookletExercises{"## Die Übungen ohne das Programm",
                                               "## The exercises without the program"};
constexpr text::Zweisprachig kBookletExercisesIntro{
    "Alle Übungen gehen auch ohne Sonaveil. Lesen Sie die Schritte einmal durch, dann folgen Sie ihnen in Ruhe. "
    "Die Zahl in Klammern ist ungefähr die Zeit für einen Schritt.",
    "Every exercise works without Sonaveil too. Read the steps through once, then follow them calmly. The number in "
    "brackets is roughly the time a step takes."};
constexpr text::Zweisprachig kSecondsShort{"Sek.", "s"};

}  // namespace

std::string BookletMarkdown(const Texts& texts, Language language) {
  std::string md = std::string(kBookletTitle.in(language)) + "\n\n";
  md += HeadingsDown(texts.about) + "\n";
  // Uses the Markdown as it was read, not the parsed parts, so a lesson with problems is printed
  // in full. One that is missing adds just an empty line.
  for (const Lesson& l : texts.lessons) md += HeadingsDown(l.markdown) + "\n";
  md +=
      std::string(kBookletExercises.in(language)) + "\n\n" + std::string(kBookletExercisesIntro.in(language)) + "\n\n";
  for (const ExerciseText& e : texts.exercises.exercises) {
    // One level below the chapter heading above. Steps are numbered from 1 within an exercise,
    // questions follow as bullets.
    md += "### " + e.name + "\n\n" + e.intro + "\n\n";
    int n = 0;
    for (const Step& s : e.steps)
      md += std::to_string(++n) + ". " + s.text + " (" + std::to_string(s.seconds) + " " +
            std::string(kSecondsShort.in(language)) + ")\n";
    for (const std::string& q : e.questions) md += "- " + q + "\n";
    md += "\n";
  }
  return md;
}

// The highest week marked, whatever the order of the marks; 1 without marks. A mark outside the
// range is drawn into it, so 12 counts as 8.
int CurrentWeek(const Progress& progress) {
  int week = 1;
  for (const LessonMark& m : progress.lessons) week = std::max(week, std::clamp(m.week, 1, kWeeks));
  return week;
}

namespace {

// When each week began; 0 for one not begun (week 1 counts as begun at its first mark or never).
std::array<int64_t, kWeeks + 1> OpenedAt(const Progress& progress) {
  // One slot more than there are weeks, so the week itself is the index and slot 0 stays unused.
  std::array<int64_t, kWeeks + 1> at{};
  for (const LessonMark& m : progress.lessons) {
    if (m.week < 1 || m.week > kWeeks) continue;
    int64_t& a = at[static_cast<std::size_t>(m.week)];
    // The earliest mark counts; opening a lesson again does not move the week's beginning.
    if (a == 0 || m.opened < a) a = m.opened;
  }
  return at;
}

}  // namespace

// 0 means that no week is due, which also holds after the last week. If week 3 was opened at t,
// the answer is 4 from t + kWeekSeconds on.
int WeekDue(const Progress& progress, int64_t now) {
  const int current = CurrentWeek(progress);
  if (current >= kWeeks) return 0;
  const int64_t began = OpenedAt(progress)[static_cast<std::size_t>(current)];
  // Without this test for 0 a course not yet begun would seem to have started in 1970 and week 2
  // would be due at once.
  if (began == 0 || now < began + kWeekSeconds) return 0;
  return current + 1;
}

std::array<WeekState, kWeeks> WeekStates(const Progress& progress, int64_t now) {
  std::array<WeekState, kWeeks> states{};
  const auto opened = OpenedAt(progress);
  const int current = CurrentWeek(progress);
  for (int w = 1; w <= kWeeks; ++w) {
    WeekState& s = states[static_cast<std::size_t>(w - 1)];
    s.week = w;
    s.open = w <= current;
    s.current = w == current;
    // Of several marks that were read, the earliest time is kept.
    for (const LessonMark& m : progress.lessons)
      if (m.week == w && m.read && (!s.readAt || *m.read < *s.readAt)) s.read = true, s.readAt = m.read;
    // Its exercises: done from its beginning to the next week's (or now).
    const int64_t from = opened[static_cast<std::size_t>(w)];
    s.opened = from;
    // An open week may have no mark when a later one was opened directly; it has no beginning to
    // count from, so its exercises stay at 0.
    if (!s.open || from == 0) continue;
    // The end is exclusive, so now + 1 still counts an exercise done this very second.
    int64_t to = now + 1;
    // Looks for the next week that was opened, not simply w + 1: with weeks 2 and 4 opened, week 2
    // lasts until week 4 began.
    for (int later = w + 1; later <= kWeeks; ++later)
      if (opened[static_cast<std::size_t>(later)] != 0) {
        to = opened[static_cast<std::size_t>(later)];
        break;
      }
    for (const ExerciseDone& e : progress.exercises)
      if (e.at >= from && e.at < to) ++s.exercises, s.seconds += e.seconds;
  }
  return states;
}

// Takes the kind done least today in the current week; if that week has none with sound, it goes
// back week by week. Week 8 holds just the plan, so the listening of week 7 is offered; in week 1
// there is nothing to go back to and the result is nullopt.
std::optional<Kind> TodaysExercise(const Progress& progress, int64_t now) {
  const int64_t today = LocalDay(now);
  for (int w = CurrentWeek(progress); w >= 1; --w) {
    std::optional<Kind> best;
    int fewest = 0;
    for (const Kind k : KindsOfWeek(w)) {
      if (!Info(k).sound) continue;
      const int done = static_cast<int>(
          std::count_if(progress.exercises.begin(), progress.exercises.end(),
                        [&](const ExerciseDone& e) { return e.kind == k && LocalDay(e.at) == today; }));
      // The strict comparison leaves a tie to the table's order: in week 5 rapid comes first,
      // after one rapid attention has fewer, and at one each it is rapid again.
      if (!best || done < fewest) best = k, fewest = done;
    }
    if (best) return best;
  }
  return std::nullopt;
}

// By local time, 22:00 is night and 07:00 no longer is.
bool AtNight(int64_t t) {
  const std::time_t at = static_cast<std::time_t>(t);
  std::tm local{};
  localtime_r(&at, &local);
  return local.tm_hour >= 22 || local.tm_hour < 7;
}

// Tries the day of after and the two following, and takes the earliest fitting time of the first
// day that has one, so the minutes need no order. After 20:00, a plan with 08:00 and 19:00 gives
// 08:00 tomorrow.
std::optional<int64_t> NextReminder(const ReminderPlan& plan, int64_t after) {
  if (!plan.on) return std::nullopt;
  std::optional<int64_t> next;
  const std::time_t base = static_cast<std::time_t>(after);
  for (int day = 0; day <= 2; ++day) {
    for (const int minute : plan.minutes) {
      // Filled anew for every time, because mktime rewrites the fields it is given.
      std::tm local{};
      localtime_r(&base, &local);
      // May run past the month's end; mktime turns a 32nd into the next month's first or second
      // day.
      local.tm_mday += day;
      local.tm_hour = minute / 60;
      local.tm_min = minute % 60;
      local.tm_sec = 0;
      // Lets mktime find out whether summer time holds on that day; the flag of base would shift
      // the hour across a clock change.
      local.tm_isdst = -1;
      const int64_t t = static_cast<int64_t>(std::mktime(&local));
      // Strictly later than after, so passing the time of the reminder just shown gives the next
      // one and not the same again.
      if (t <= after || (!plan.night && AtNight(t))) continue;
      if (!next || t < *next) next = t;
    }
    if (next) return next;
  }
  // Still empty here when the plan has no times, or has night times alone while night is off.
  return next;
}

// The minutes 480 and 1170 of a day plan that is on give "on|day|08:00,19:30", the form
// ParseReminders reads.
std::string ReminderText(const ReminderPlan& plan) {
  std::string text = std::string(plan.on ? "on" : "off") + "|" + (plan.night ? "night" : "day") + "|";
  for (std::size_t i = 0; i < plan.minutes.size(); ++i)
    text += (i ? "," : "") + FormatC("%02d:%02d", plan.minutes[i] / 60, plan.minutes[i] % 60);
  return text;
}

ReminderPlan ParseReminders(std::string_view text) {
  ReminderPlan plan;
  const std::size_t a = text.find('|'), b = a == std::string_view::npos ? a : text.find('|', a + 1);
  // Without both bars the text is not a plan, and the default one is returned.
  if (b == std::string_view::npos) return plan;
  plan.on = text.substr(0, a) == "on";
  plan.night = text.substr(a + 1, b - a - 1) == "night";
  std::string_view times = text.substr(b + 1);
  while (!times.empty() && plan.minutes.size() < kMostReminders) {
    const std::size_t comma = times.find(',');
    const std::string_view one = times.substr(0, comma);
    const std::size_t colon = one.find(':');
    const auto h = colon == std::string_view::npos ? std::nullopt : Number(one.substr(0, colon));
    const auto m = colon == std::string_view::npos ? std::nullopt : Number(one.substr(colon + 1));
    // A time that does not fit is left out and the others stay: "25:00,08:00" gives the single
    // minute 480. Dropped times do not count towards kMostReminders.
    if (h && m && *h >= 0 && *h < 24 && *m >= 0 && *m < 60) plan.minutes.push_back(*h * 60 + *m);
    if (comma == std::string_view::npos) break;
    times.remove_prefix(comma + 1);
  }
  // A plan without a usable time counts as off, whatever the text said.
  if (plan.minutes.empty()) plan.on = false;
  return plan;
}

}  // namespace sv::course
