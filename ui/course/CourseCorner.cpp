/*
 * Joins the course window, the exercise dialog and the reminders to the course log, the playback
 * and the user's files. The two windows and the reminders call back through hooks set in the
 * constructor; what they change goes into the log, and refresh() then shows the weeks anew from
 * it, so the log is the one record of progress. follow() has to be called before the reminders can
 * tell a sleeping session and before a stop from outside reaches the dialog.
 */
#include "ui/course/CourseCorner.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGroupBox>
#include <ctime>

#include "core/FileIo.h"
#include "core/Format.h"
#include "core/UserConfig.h"
#include "engine/ControlTable.h"
#include "engine/ExerciseSound.h"
#include "engine/Titles.h"
#include "ui/TextTable.h"
#include "ui/course/CourseWindow.h"
#include "ui/course/ExerciseDialog.h"
#include "userdata/Autostart.h"

namespace sv {

namespace {

using course::Kind;

constexpr const char* kRemindersKey = "course_reminders";
constexpr const char* kPlanFile = "course-plan.txt";
// The exercise dialog's Format rows the attention training's steps are made of.
enum FocusRow { kListenTo = 2, kToTinnitus = 3, kWide = 4 };
// The attention training: each source of the mix for 20 s, then the tinnitus for 30 s, twice;
// then everything at once for a minute.
constexpr int kFocusSeconds = 20, kTinnitusSeconds = 30, kWideSeconds = 60, kRounds = 2;

// Passes the length along, since a string_view need not end in a zero.
QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Heard on at least one ear: switch and level must agree on the same side. Left on at level 0 with
// right off at 0.5 counts as off.
bool On(const std::array<int32_t, 2>& on, const std::array<float, 2>& level) {
  return (on[0] != 0 && level[0] > 0) || (on[1] != 0 && level[1] > 0);
}

}  // namespace

// Asks for a file known to lie in the folder and cuts its name off; the German one serves for all
// languages, as only the folder is used.
std::string CourseFolder(const Session& session) {
  const std::string file = session.dataFile("course/" + course::AboutFile(Language::German));
  return file.substr(0, file.rfind('/'));
}

// The log uses the context's database if there is one, and otherwise opens the listening log's
// file.
CourseCorner::CourseCorner(QWidget* window, PageContext& ctx)
    : QObject(window),
      m_owner(window),
      m_ctx(ctx),
      m_log(ctx.userDatabase ? ctx.userDatabase : UserDatabase::open(ctx.listeningLogFile())) {
  // Two clocks: Unix time for dates in the log, and seconds since construction for running
  // exercises, which a change of the system time should not disturb. The timer is shared because a
  // std::function must be copyable.
  m_now = [] { return static_cast<int64_t>(std::time(nullptr)); };
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();
  m_seconds = [elapsed] { return static_cast<double>(elapsed->nsecsElapsed()) / 1e9; };
  m_window = new CourseWindow(window);
  m_exercise = new ExerciseDialog(window);
  // A week already read returns early, so showing its lesson again neither writes to the log nor
  // refreshes.
  m_window->lessonShown = [this](int week) {
    for (const course::LessonMark& m : m_log.progress().lessons)
      if (m.week == week && m.read) return;
    m_log.markRead(week, now());
    refresh();
  };
  m_window->startExercise = [this](Kind k) { startExercise(k); };
  // Goes one week on from the current one and stops after the last. The week is begun in the log
  // before it is chosen and the window refreshed, so both see it.
  m_window->nextWeek = [this] {
    const int next = course::CurrentWeek(m_log.progress()) + 1;
    if (next > course::kWeeks) return;
    m_log.beginWeek(next, now());
    m_window->choose(next);
    refresh();
  };
  m_window->openBooklet = [this] {
    if (openBooklet) openBooklet();
  };
  m_window->remindersChanged = [this] { remindersChosen(); };
  ExerciseDialog::Hooks hooks;
  // Without playback this returns false, so the dialog learns that no sound was started.
  hooks.play = [this](std::shared_ptr<ExerciseSound> sound) {
    return m_ctx.playback && m_ctx.playback->beginExercise(std::move(sound));
  };
  hooks.emphasise = [this](int place, double db) {
    if (m_ctx.playback) m_ctx.playback->emphasise(place, db);
  };
  hooks.stopSound = [this] {
    if (m_ctx.playback) m_ctx.playback->endExercise();
  };
  hooks.done = [this](const course::ExerciseDone& d) {
    m_log.addExercise(d);
    refresh();
  };
  // Written atomically, so a failed write leaves the earlier plan whole; the user is told the
  // path.
  hooks.savePlan = [this](const QString& text) {
    const std::string file = m_ctx.dataFolder() + "/" + kPlanFile;
    const QByteArray bytes = text.toUtf8();
    if (!WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())))
      m_ctx.meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(m_ctx.sprache()), file));
  };
  // The hooks call through the members instead of copying the clocks, so a later setClock()
  // reaches them too.
  hooks.seconds = [this] { return m_seconds(); };
  hooks.now = [this] { return now(); };
  hooks.level = [this] { return ExerciseLevel(m_ctx.einstellung()); };
  m_exercise->setHooks(std::move(hooks));
  ExerciseReminders::Hooks remind;
  remind.now = [this] { return now(); };
  // Uses the playback given to follow(); before that nothing counts as sleeping. Sound alone isn't
  // enough, the session must also have a fade set or be quiet.
  remind.sleeping = [this] {
    if (!m_playback || !Sounding(m_playback->state())) return false;
    const PlaybackChange c = m_playback->now();
    return c.fadeSeconds > 0 || c.quiet;  // a session that falls asleep with its listener
  };
  remind.due = [this]() -> std::optional<QString> {
    const auto k = todaysExercise();
    if (!k) return std::nullopt;
    return Text(text::kReminderSummary.in(m_ctx.sprache()))
        .arg(Text(course::Info(*k).shortName.in(m_ctx.sprache())), exerciseLine(*k));
  };
  remind.sprache = [this] { return m_ctx.sprache(); };
  // Asks again instead of keeping the exercise the reminder named: it may have been done, or the
  // day may have changed, in between.
  remind.start = [this] {
    if (const auto k = todaysExercise()) startExercise(*k);
  };
  m_reminders = new ExerciseReminders(std::move(remind), this);
  // A missing entry is read as empty text.
  m_reminders->setPlan(course::ParseReminders(ReadConfigText(m_ctx.configFile(), kRemindersKey).value_or("")));
}

CourseCorner::~CourseCorner() = default;

int64_t CourseCorner::now() const { return m_now(); }

// Both clocks are replaced before the plan is set again, so whatever the reminders work out from
// it uses the new time.
void CourseCorner::setClock(std::function<int64_t()> unixNow, std::function<double()> seconds) {
  m_now = std::move(unixNow);
  m_seconds = std::move(seconds);
  m_reminders->setPlan(m_reminders->plan());
}

// Loaded on first use and again when the language has changed. The reference is good only until
// such a reload, so don't keep it.
const course::Texts& CourseCorner::texts() const {
  if (!m_texts || m_textsSprache != m_ctx.sprache()) {
    m_textsSprache = m_ctx.sprache();
    m_texts = course::LoadTexts(CourseFolder(m_ctx.session), LanguageOf(m_ctx.sprache()));
  }
  return *m_texts;
}

// Brings the log up to date before anything is shown: the first opening begins week 1, a later one
// begins the week that is due, if any. The login choice is read from the autostart file itself,
// not from the saved plan.
void CourseCorner::open() {
  const course::Progress p = m_log.progress();
  if (p.lessons.empty())
    m_log.beginWeek(1, now());  // the course begins the first time it is opened
  else if (const int due = course::WeekDue(p, now()))
    m_log.beginWeek(due, now());  // one week at a time: none is passed over
  ApplyTexts(m_window, m_ctx.sprache());
  const course::ReminderPlan plan = m_reminders->plan();
  m_window->showReminders({plan.on, plan.minutes, plan.night, AutostartIsTray(autostartFile())});
  m_window->choose(-1);
  refresh();
  m_window->show();
  m_window->raise();
  m_window->activateWindow();
}

// Keeps no state of its own; call it after each change to the log.
void CourseCorner::refresh() { m_window->present(texts(), course::WeekStates(m_log.progress(), now())); }

void CourseCorner::remindersChosen() {
  const CourseWindow::Reminders r = m_window->reminders();
  course::ReminderPlan plan{r.on, r.times, r.night};
  // Times beyond the most allowed are dropped from the end, before the plan is used or saved.
  if (plan.minutes.size() > course::kMostReminders) plan.minutes.resize(course::kMostReminders);
  // Takes effect before it is saved, so a failed write costs only the next start's plan, not this
  // session's.
  m_reminders->setPlan(plan);
  if (!WriteConfigText(m_ctx.configFile(), kRemindersKey, course::ReminderText(plan)))
    m_ctx.meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(m_ctx.sprache()), m_ctx.configFile()));
  // The login start in the tray, with the reminders on; a programme's login start stays as it is.
  const std::string file = autostartFile();
  const bool tray = AutostartIsTray(file);
  bool written = true;
  // Writes the tray entry only where neither it nor a programme's entry exists, and removes only a
  // tray entry. With reminders off, the login start goes too, even if its box is still ticked.
  if (r.on && r.atLogin && !tray && !AutostartProgramme(file))
    written = WriteAutostartTray(file);
  else if ((!r.on || !r.atLogin) && tray)
    written = RemoveAutostart(file);
  if (!written) m_ctx.meldungen.zeigen(mitPfad(text::kCouldNotWritePath.in(m_ctx.sprache()), file));
  // Shows what really holds: the shortened list of times, and the login box as the file now says,
  // so it goes back if the write failed or a programme has the entry.
  m_window->showReminders({plan.on, plan.minutes, plan.night, AutostartIsTray(file)});
}

// A path given in the dependencies takes the place of the one in the user's configuration folder.
std::string CourseCorner::autostartFile() const {
  return m_ctx.deps.autostartFile.empty() ? AutostartFile(UserConfigHome()) : m_ctx.deps.autostartFile;
}

std::optional<Kind> CourseCorner::todaysExercise() const { return course::TodaysExercise(m_log.progress(), now()); }

// Below a minute in seconds, otherwise rounded to the nearest minute: 89 seconds give 1, 90 give
// 2.
QString CourseCorner::exerciseLine(Kind kind) const {
  const int seconds = course::Info(kind).defaultSeconds;
  const int s = m_ctx.sprache();
  return seconds < 60 ? Text(text::kReminderSeconds.in(s)).arg(seconds)
                      : Text(text::kReminderMinutes.in(s)).arg((seconds + 30) / 60);
}

// Keeps the address, so the playback must live as long as this object uses it. A fade that belongs
// to a switch of sound is no stop, and the exercise runs on.
void CourseCorner::follow(PlaybackControl& playback) {
  m_playback = &playback;
  // Stopped from outside the dialog (the tray, the media controls): the exercise stops with it.
  playback.listen([this](const PlaybackChange& c) {
    if (m_exercise->running() && m_playback->exercising() &&
        (c.state == PlayState::FadingOut || c.state == PlayState::Stopped) && !m_playback->switching())
      m_exercise->stop();
  });
}

// The steps of the attention training are built from the settings as they are now; sources
// switched on later don't join a training already started. Other kinds get an empty list.
void CourseCorner::startExercise(Kind kind) {
  ApplyTexts(m_exercise, m_ctx.sprache());
  std::vector<ExerciseDialog::Focus> focus;
  if (kind == Kind::Attention) {
    const TEinstellung& e = m_ctx.einstellung();
    // Each source's place in the mix with its name: the noises by index, then nature at
    // kNoiseCount and music one after it. The emphasise hook passes such places on to the
    // playback.
    std::vector<std::pair<int, QString>> sources;
    for (const NoiseRow& row : NoiseRows()) {
      const auto i = static_cast<std::size_t>(row.index);
      if (!On(e.GeraeuschEin[i], e.GeraeuschVol[i])) continue;
      // Takes the name from the main window's group box, so it matches what the user sees there;
      // without a box, the number counted from 1.
      auto* box = m_owner->findChild<QGroupBox*>(QStringLiteral("GroupBox") + QString::fromLatin1(row.stem));
      sources.emplace_back(row.index, box ? box->title() : QString::number(row.index + 1));
    }
    if (On({e.NaturklangEinL, e.NaturklangEinR}, {e.NaturklangVolL, e.NaturklangVolR}))
      sources.emplace_back(kNoiseCount, Text(NatureDescription(e.NaturklangNr, m_ctx.sprache())));
    if (On({e.MusikEinL, e.MusikEinR}, {e.MusikVolL, e.MusikVolR}))
      sources.emplace_back(kNoiseCount + 1, Text(MusicDescription(e.MusikNr, m_ctx.sprache())));
    // Two sources make 2 × (2 × 20 + 30) + 60 = 200 seconds. With none, the tinnitus and wide
    // steps remain, 120 seconds. The places -2 and -1 are no sources but stand for the tinnitus
    // and for everything at once.
    for (int round = 0; round < kRounds; ++round) {
      for (const auto& [place, name] : sources)
        focus.push_back({place, kFocusSeconds, FormatText(m_exercise, kListenTo).arg(name)});
      focus.push_back({-2, kTinnitusSeconds, FormatText(m_exercise, kToTinnitus)});
    }
    focus.push_back({-1, kWideSeconds, FormatText(m_exercise, kWide)});
  }
  m_exercise->present(kind, texts().exercises.find(kind), std::move(focus));
  // Filled in after present() and before the dialog is shown. At most 64 KiB are read, and without
  // a saved plan the field is emptied, so no text from an earlier showing stays.
  if (kind == Kind::Plan) {
    if (auto* edit = m_exercise->findChild<QPlainTextEdit*>(QStringLiteral("EditPlan"))) {
      const auto saved = ReadFileHead(m_ctx.dataFolder() + "/" + kPlanFile, 1 << 16);
      edit->setPlainText(
          saved ? QString::fromUtf8(reinterpret_cast<const char*>(saved->data()), static_cast<qsizetype>(saved->size()))
                : QString());
    }
  }
  m_exercise->show();
  m_exercise->raise();
  m_exercise->activateWindow();
}

}  // namespace sv
