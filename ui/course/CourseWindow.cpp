/*
 * Builds the course dialog and keeps its controls in step with the progress handed to it, without
 * storing any of it. The owner calls present() with the texts and week states and showReminders()
 * with the reminder settings, and hears back through callbacks that are skipped while unset.
 * present() rebuilds the week and exercise lists, then showRow() renders the chosen row and
 * reports an open week through lessonShown. The texts are held by pointer, so they must stay alive
 * until another present() replaces them.
 */
#include "ui/course/CourseWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/TextTable.h"
#include "ui/kit/Keyboard.h"

namespace sv {

namespace {

// The window's Format rows.
enum Row { kAbout, kWeekTitle, kNotBegun, kRead, kNotRead, kExercises, kThisWeek, kWeek, kTextsMissing };

// Minutes after midnight: 8:00, 13:00 and 19:00. Indexed together with m_times, so both need the
// same length.
constexpr int kDefaultTimes[3] = {8 * 60, 13 * 60, 19 * 60};

}  // namespace

CourseWindow::CourseWindow(QWidget* window) : QDialog(window) {
  setObjectName("DialogKurs");
  new FocusRing(this);
  resize(960, 680);
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  m_weeks = new QListWidget(this);
  m_weeks->setObjectName("ListeKursWochen");
  m_weeks->setMinimumWidth(300);
  m_weeks->setWordWrap(true);
  m_weeks->setSpacing(3);
  connect(m_weeks, &QListWidget::currentRowChanged, this, [this] { showRow(); });
  m_lesson = new QTextBrowser(this);
  m_lesson->setObjectName("TextKursLektion");
  m_lesson->setOpenLinks(false);  // the texts hold no links; nothing is ever loaded
  m_lesson->setMinimumWidth(560);
  middle->addWidget(m_weeks, 1);
  middle->addWidget(m_lesson, 2);
  layout->addLayout(middle, 1);
  auto* row = new QHBoxLayout;
  auto* exerciseLabel = new QLabel(this);
  exerciseLabel->setObjectName("LabelKursUebung");
  m_exercise = new QComboBox(this);
  m_exercise->setObjectName("ComboBoxKursUebung");
  m_exercise->setMinimumWidth(320);
  exerciseLabel->setBuddy(m_exercise);
  m_start = new QPushButton(this);
  m_start->setObjectName("KnopfUebungStarten");
  connect(m_start, &QPushButton::clicked, this, [this] {
    // chosenExercise() is empty while the list holds nothing, and the click then has no effect.
    if (const auto k = chosenExercise(); k && startExercise) startExercise(*k);
  });
  row->addWidget(exerciseLabel);
  row->addWidget(m_exercise);
  row->addWidget(m_start);
  row->addStretch(1);
  m_next = new QPushButton(this);
  m_next->setObjectName("KnopfNaechsteWoche");
  connect(m_next, &QPushButton::clicked, this, [this] {
    if (nextWeek) nextWeek();
  });
  row->addWidget(m_next);
  layout->addLayout(row);
  // The reminders: off until chosen.
  auto* remind = new QGroupBox(this);
  remind->setObjectName("GroupBoxErinnerungen");
  auto* remindRow = new QHBoxLayout(remind);
  m_remind = new QCheckBox(remind);
  m_remind->setObjectName("CheckBoxErinnerungen");
  remindRow->addWidget(m_remind);
  for (std::size_t i = 0; i < m_times.size(); ++i) {
    m_timeOn[i] = new QCheckBox(remind);
    m_timeOn[i]->setObjectName(QStringLiteral("CheckBoxErinnerung%1").arg(i + 1));
    m_times[i] = new QTimeEdit(remind);
    m_times[i]->setObjectName(QStringLiteral("ZeitErinnerung%1").arg(i + 1));
    m_times[i]->setDisplayFormat(QStringLiteral("HH:mm"));
    m_times[i]->setTime(QTime(kDefaultTimes[i] / 60, kDefaultTimes[i] % 60));
    remindRow->addWidget(m_timeOn[i]);
    remindRow->addWidget(m_times[i]);
    connect(m_timeOn[i], &QCheckBox::toggled, this, [this] {
      if (remindersChanged) remindersChanged();
    });
    // editingFinished comes on Enter or when the field loses focus, so a half-typed time isn't
    // reported.
    connect(m_times[i], &QTimeEdit::editingFinished, this, [this] {
      if (remindersChanged) remindersChanged();
    });
  }
  m_night = new QCheckBox(remind);
  m_night->setObjectName("CheckBoxErinnerungNachts");
  remindRow->addWidget(m_night);
  m_atLogin = new QCheckBox(remind);
  m_atLogin->setObjectName("CheckBoxErinnerungAnmelden");
  remindRow->addWidget(m_atLogin);
  remindRow->addStretch(1);
  for (QCheckBox* b : {m_remind, m_night, m_atLogin})
    connect(b, &QCheckBox::toggled, this, [this] {
      if (remindersChanged) remindersChanged();
    });
  layout->addWidget(remind);
  auto* bottom = new QHBoxLayout;
  auto* booklet = new QPushButton(this);
  booklet->setObjectName("KnopfKursHeft");
  connect(booklet, &QPushButton::clicked, this, [this] {
    if (openBooklet) openBooklet();
  });
  auto* close = new QPushButton(this);
  close->setObjectName("KnopfKursSchliessen");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  bottom->addWidget(booklet);
  bottom->addStretch(1);
  bottom->addWidget(close);
  layout->addLayout(bottom);
}

// Rebuilds both lists from scratch but keeps the user's choices: the row and the exercise are read
// before the clearing and looked up again afterwards. Each state's week must lie in 1..kWeeks,
// because it indexes the lessons.
void CourseWindow::present(const course::Texts& texts, const std::array<course::WeekState, course::kWeeks>& weeks) {
  m_texts = &texts;
  m_states = weeks;
  const int chosen = m_weeks->currentRow();
  // Clearing and refilling move the current row; unblocked, that would run showRow() in the middle
  // of the rebuild and could report a lesson nobody chose. The blocker lasts to the end of the
  // method, which is why showRow() is called by hand there.
  const QSignalBlocker quiet(m_weeks);
  m_weeks->clear();
  m_weeks->addItem(FormatText(this, kAbout));
  // Stays 1 when no open week is marked current; the exercise list then covers week 1 alone.
  int current = 1;
  for (const course::WeekState& s : weeks) {
    const course::Lesson& l = texts.lessons[static_cast<std::size_t>(s.week - 1)];
    QStringList state;
    if (!s.open) {
      state << FormatText(this, kNotBegun);
    } else {
      state << FormatText(this, s.read ? kRead : kNotRead);
      // The count is left out for a week that has no exercises of its own, unless some were done
      // in it. Seconds round to the nearest minute: 89 gives (89 + 30) / 60 = 1, 90 gives 2.
      if (!course::KindsOfWeek(s.week).empty() || s.exercises > 0)
        state << FormatText(this, kExercises).arg(s.exercises).arg((s.seconds + 30) / 60);
      if (s.current) state << FormatText(this, kThisWeek), current = s.week;
    }
    auto* item = new QListWidgetItem(FormatText(this, kWeekTitle).arg(s.week).arg(QString::fromStdString(l.title)) +
                                     QStringLiteral("\n") + state.join(QStringLiteral(" · ")));
    if (!s.open) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    m_weeks->addItem(item);
  }
  // The exercises of the weeks begun, the newest first.
  const QVariant before = m_exercise->currentData();
  m_exercise->clear();
  for (int w = current; w >= 1; --w)
    for (const course::Kind k : course::KindsOfWeek(w)) {
      const course::ExerciseText* e = texts.exercises.find(k);
      // Without a text the kind's id stands in for the name. data() passes a bare pointer, so the
      // id must be zero-terminated.
      const QString name = e ? QString::fromStdString(e->name) : QString::fromUtf8(course::Info(k).id.data());
      m_exercise->addItem(FormatText(this, kWeek).arg(w) + QStringLiteral(" – ") + name, static_cast<int>(k));
    }
  // A kind that belongs to several weeks is found at its first entry, which is the newest week.
  if (const int at = m_exercise->findData(before); at >= 0) m_exercise->setCurrentIndex(at);
  m_start->setEnabled(m_exercise->count() > 0);
  m_exercise->setEnabled(m_exercise->count() > 0);
  m_next->setEnabled(current < course::kWeeks);
  // Row and week number agree because row 0 is the about text. A list without a chosen row gives
  // -1 and takes the current week. With week 3 current, a chosen row 2 stays, while a row 5 falls
  // back to 3.
  m_weeks->setCurrentRow(chosen >= 0 && chosen <= current ? chosen : current);
  showRow();
}

std::optional<course::Kind> CourseWindow::chosenExercise() const {
  if (m_exercise->currentIndex() < 0) return std::nullopt;
  return static_cast<course::Kind>(m_exercise->currentData().toInt());
}

void CourseWindow::showRow() {
  if (!m_texts) return;
  const int row = m_weeks->currentRow();
  QString md;
  if (row == 0) {
    md = QString::fromStdString(m_texts->about);
  } else if (row >= 1 && row <= course::kWeeks) {
    md = QString::fromStdString(m_texts->lessons[static_cast<std::size_t>(row - 1)].markdown);
  }
  // An empty text is replaced by the first problem noted with the texts, so the page isn't left
  // blank without a reason.
  if (md.isEmpty() && !m_texts->problems.empty())
    md = FormatText(this, kTextsMissing).arg(QString::fromStdString(m_texts->problems.front()));
  m_lesson->setMarkdown(md);
  m_lesson->setAccessibleDescription(m_weeks->currentItem() ? m_weeks->currentItem()->text() : QString());
  // Row 0 and weeks not yet open don't reach lessonShown.
  if (row >= 1 && row <= course::kWeeks && m_states[static_cast<std::size_t>(row - 1)].open && lessonShown)
    lessonShown(row);
}

void CourseWindow::showReminders(const Reminders& r) {
  // setChecked() raises toggled when the state changes; without the blockers the owner would be
  // told of changes while the controls are only half filled.
  const QSignalBlocker a(m_remind), b(m_night), login(m_atLogin);
  m_remind->setChecked(r.on);
  m_night->setChecked(r.night);
  m_atLogin->setChecked(r.atLogin);
  m_atLogin->setEnabled(r.on);
  for (std::size_t i = 0; i < m_times.size(); ++i) {
    const QSignalBlocker c(m_timeOn[i]), d(m_times[i]);
    m_timeOn[i]->setChecked(i < r.times.size());
    // Rows past the end of the list are unticked and get their default time; times past the third
    // aren't shown. With {1200} the first row reads 20:00, the others 13:00 and 19:00.
    const int t = i < r.times.size() ? r.times[i] : kDefaultTimes[i];
    // The % 24 turns 1440 into 00:00; an hour of 24 would make the QTime invalid.
    m_times[i]->setTime(QTime(t / 60 % 24, t % 60));
  }
}

CourseWindow::Reminders CourseWindow::reminders() const {
  Reminders r;
  r.on = m_remind->isChecked();
  r.night = m_night->isChecked();
  r.atLogin = m_atLogin->isChecked();
  // Unticked rows leave no gap: with only the third ticked at 19:00 the list is {1140}, and
  // showReminders() would put that into the first row. The order is that of the rows, not of the
  // day.
  for (std::size_t i = 0; i < m_times.size(); ++i)
    if (m_timeOn[i]->isChecked()) r.times.push_back(m_times[i]->time().hour() * 60 + m_times[i]->time().minute());
  return r;
}

}  // namespace sv
