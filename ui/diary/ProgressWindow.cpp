/*
 * Builds the progress dialog once and refills it from what its owner passes in. show() works out
 * the first day from the chosen range and the diary's age, turns the data into days for the chart
 * and the table, and lists the entries; showCourse() fills the course's table separately. The
 * window changes no data itself: buttons, range and name go out through the std::function members,
 * which may be empty. After a change the owner has to call show() again, as the window does not
 * refresh itself.
 */
#include "ui/diary/ProgressWindow.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Format.h"
#include "ui/TextTable.h"
#include "ui/kit/Keyboard.h"
#include "ui/kit/Style.h"

namespace sv {

namespace {

// A read-only table in which one whole row is selected at a time. Tab leaves it for the next
// control instead of walking through the cells.
QTableWidget* Table(QWidget* parent, const char* name, int columns) {
  auto* t = new QTableWidget(0, columns, parent);
  t->setObjectName(name);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStretchLastSection(true);
  t->setTabKeyNavigation(false);
  return t;
}

// The table owns the item and deletes the one that was in the cell before, so refilling leaks
// nothing.
void Cell(QTableWidget* t, int row, int column, const QString& text) {
  t->setItem(row, column, new QTableWidgetItem(text));
}

// The table's column headers: its Format rows 0.., in the language applied last.
void Headers(QTableWidget* t) {
  // The headers take as many Format rows as there are columns; a table's other texts follow after
  // them, from row 8 for the days and row 4 for the course.
  QStringList headers;
  for (int c = 0; c < t->columnCount(); ++c) headers << FormatText(t, c);
  t->setHorizontalHeaderLabels(headers);
}

}  // namespace

// A missing value shows as a dash, so it can be told from a real 0.0.
QString DiaryNumber(const std::optional<double>& v) { return v ? QString::number(*v, 'f', 1) : QStringLiteral("–"); }

// Both ends count: today - 27 up to today is 28 days, today - 90 is 91. "All" has no start of its
// own and yields today.
int64_t ProgressWindow::RangeStart(Range r, int64_t today) {
  switch (r) {
    case Range::FourWeeks:
      return today - 27;
    case Range::ThreeMonths:
      return today - 90;
    case Range::All:
      break;
  }
  return today;
}

int64_t ProgressWindow::FirstDay(Range r, int64_t today, int64_t earliest) {
  // A diary younger than the range begins at its first day, not weeks of nothing before it.
  const int64_t start = std::min(today, earliest);
  // With today 1000, four weeks start at 973: a diary begun on day 980 starts at 980, one begun on
  // 500 at 973. The min above keeps the start from falling after today when something is dated
  // later.
  return r == Range::All ? start : std::max(RangeStart(r, today), start);
}

ProgressWindow::ProgressWindow(QWidget* window) : QDialog(window) {
  setObjectName("DialogVerlauf");
  new FocusRing(this);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* rangeLabel = new QLabel(this);
  rangeLabel->setObjectName("LabelZeitraum");
  m_range = new QComboBox(this);
  m_range->setObjectName("ComboBoxZeitraum");
  // The items' order must stay that of the enum Range, because range() casts the index straight to
  // it.
  for (int i = 0; i < 3; ++i) m_range->addItem(QString::number(i));  // texts: the table's
  m_range->setCurrentIndex(static_cast<int>(Range::ThreeMonths));
  rangeLabel->setBuddy(m_range);
  // activated comes from the user's choice and not from setCurrentIndex, so setting the range in
  // code tells nobody.
  connect(m_range, &QComboBox::activated, this, [this] {
    if (rangeChanged) rangeChanged();
  });
  m_fromStart = new QLabel(this);  // "seit Beginn": the diary is younger than the range
  m_fromStart->setObjectName("LabelSeitBeginn");
  m_fromStart->hide();
  top->addWidget(rangeLabel);
  top->addWidget(m_range);
  top->addWidget(m_fromStart);
  top->addStretch(1);
  auto* nameLabel = new QLabel(this);
  nameLabel->setObjectName("LabelBerichtName");
  m_name = new QLineEdit(this);
  m_name->setObjectName("EditBerichtName");
  m_name->setMaxLength(80);
  m_name->setMinimumWidth(220);
  nameLabel->setBuddy(m_name);
  // Told when it differs from what was shown or told last, not at every focus change (the owner
  // writes it to the configuration).
  connect(m_name, &QLineEdit::editingFinished, this, [this] {
    if (reportName() == m_toldName) return;
    // Noted before the call, so that a callback which takes the focus from the field does not lead
    // to a second telling.
    m_toldName = reportName();
    if (reportNameChanged) reportNameChanged();
  });
  top->addWidget(nameLabel);
  top->addWidget(m_name);
  layout->addLayout(top);
  auto* middle = new QHBoxLayout;
  m_chart = new ProgressChart(this);
  middle->addWidget(m_chart, 3);
  m_days = Table(this, "TabelleVerlauf", 8);
  // Beside the ratings, the course's weeks (hidden until one is begun).
  auto* side = new QVBoxLayout;
  side->addWidget(m_days, 3);
  m_course = Table(this, "TabelleKursWochen", 4);
  m_course->hide();
  side->addWidget(m_course, 1);
  middle->addLayout(side, 2);
  layout->addLayout(middle, 3);
  m_entries = Table(this, "TabelleEintraege", 6);
  layout->addWidget(m_entries, 1);
  auto* buttons = new QDialogButtonBox(this);
  struct Action {
    const char* name;
    std::function<void()> run;
  };
  // The array ends with the constructor; connect keeps its own copy of each function. Whether a
  // callback is set is tested at the click, so the owner may assign them after construction.
  const Action actions[] = {
      {"KnopfEintragBearbeiten",
       [this] {
         if (const DiaryEntry* e = chosenEntry(); e && edit) edit(*e);
       }},
      {"KnopfEintragLoeschen",
       [this] {
         if (const DiaryEntry* e = chosenEntry(); e && remove) remove(*e);
       }},
      {"KnopfBerichtErstellen",
       [this] {
         if (report) report();
       }},
      {"KnopfTagebuchLoeschen",
       [this] {
         if (removeAll) removeAll();
       }},
  };
  for (const Action& a : actions) {
    // ActionRole neither accepts nor rejects the dialog, so the window stays open after these.
    auto* b = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    b->setObjectName(a.name);
    // Buttons in a dialog are auto-default otherwise, and Return in the name field would press one
    // of them.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, a.run);
  }
  auto* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
  close->setObjectName("KnopfVerlaufSchliessen");
  close->setAutoDefault(false);  // Return in the name field takes the name; it does not close
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  QDialog::hide();
}

// Hides QDialog's show() without arguments, which is why the base is called by its full name at
// the end. It serves for opening and for refreshing an open window alike.
void ProgressWindow::show(const std::vector<DiaryEntry>& entries, const std::map<int64_t, double>& minutes,
                          const std::vector<MatchMark>& matches, const std::vector<LoggedSession>& sessions,
                          int64_t today) {
  // With nothing recorded the first day is today, and the table has that one day.
  const int64_t earliest = EarliestDay(entries, matches, sessions, minutes).value_or(today);
  const int64_t first = FirstDay(range(), today, earliest);
  m_fromStart->setVisible(range() != Range::All && first > RangeStart(range(), today));
  // Asks isHidden and not isVisible: until the dialog itself is on the screen, its children do not
  // count as visible even when they are meant to be shown.
  m_range->setAccessibleDescription(m_fromStart->isHidden() ? QString() : m_fromStart->text());
  m_shown = DiaryDays(entries, minutes, matches, sessions, first, today);
  m_chart->setDays(m_shown);
  Headers(m_days);
  Headers(m_entries);
  // Newest first: the days a user looks for.
  m_days->setRowCount(static_cast<int>(m_shown.size()));
  const QString yes = FormatText(m_days, 8), matchedLeft = FormatText(m_days, 9), matchedRight = FormatText(m_days, 10);
  for (int row = 0; row < m_days->rowCount(); ++row) {
    // Counts from the back: with 28 days, row 0 takes index 27, which is today.
    const DiaryDay& d = m_shown[m_shown.size() - 1 - static_cast<std::size_t>(row)];
    QStringList matched;
    for (int ear : d.matchedEars) matched << (ear == 0 ? matchedLeft : matchedRight);
    const QString cells[] = {QString::fromStdString(LocalTimeText(LocalNoon(d.day), "%Y-%m-%d")),
                             DiaryNumber(d.loudness),
                             DiaryNumber(d.annoyance),
                             DiaryNumber(d.loudness7),
                             DiaryNumber(d.annoyance7),
                             QString::number(d.minutes, 'f', 0),
                             d.survey ? QString::number(*d.survey) : QStringLiteral("–"),
                             (d.notch ? yes : QString()) +
                                 (matched.isEmpty() ? QString() : QLatin1Char(' ') + matched.join(QLatin1Char(' ')))};
    for (int c = 0; c < 8; ++c) Cell(m_days, row, c, cells[c]);
  }
  m_days->resizeColumnsToContents();
  // Not limited to the range. Row n of the table is m_entryList[n], which chosenEntry() relies on;
  // sorting or filtering the table alone would make edit and remove act on another entry.
  m_entryList.assign(entries.rbegin(), entries.rend());
  m_entries->setRowCount(static_cast<int>(m_entryList.size()));
  for (int row = 0; row < m_entries->rowCount(); ++row) {
    const DiaryEntry& e = m_entryList[static_cast<std::size_t>(row)];
    const auto sum = e.surveySum();
    // simplified() turns the note's line breaks and runs of spaces into single spaces for the
    // cell; m_entryList keeps the note as it is.
    const QString cells[] = {QString::fromStdString(LocalTimeText(e.at, "%Y-%m-%d")),
                             QString::fromStdString(LocalTimeText(e.at, "%H:%M")),
                             QString::number(e.loudness),
                             QString::number(e.annoyance),
                             sum ? QString::number(*sum) : QStringLiteral("–"),
                             QString::fromStdString(e.note).simplified()};
    for (int c = 0; c < 6; ++c) Cell(m_entries, row, c, cells[c]);
  }
  m_entries->resizeColumnsToContents();
  // Gives the edit and delete buttons an entry to work on from the start; a row already current is
  // left alone on a refresh.
  if (m_entries->rowCount() > 0 && m_entries->currentRow() < 0) m_entries->setCurrentCell(0, 0);
  // Large for the chart, but never larger than the screen leaves room for (1366 x 768 laptops).
  if (!isVisible()) resize(style::FittingSize(*this, QSize(1100, 760)));
  QDialog::show();
  raise();
  activateWindow();
}

void ProgressWindow::showCourse(const std::array<course::WeekState, course::kWeeks>& weeks) {
  Headers(m_course);
  int rows = 0;
  // Counted first, because the rows must exist before their cells are set. Weeks not begun get no
  // row, and with none begun the table is hidden and leaves its room to the days.
  for (const course::WeekState& w : weeks) rows += w.open && w.opened > 0 ? 1 : 0;
  m_course->setRowCount(rows);
  m_course->setVisible(rows > 0);
  int row = 0;
  for (const course::WeekState& w : weeks) {
    if (!w.open || w.opened == 0) continue;
    const QString cells[] = {
        FormatText(m_course, 4).arg(w.week).arg(QString::fromStdString(LocalTimeText(w.opened, "%Y-%m-%d"))),
        w.readAt ? QString::fromStdString(LocalTimeText(*w.readAt, "%Y-%m-%d")) : QStringLiteral("–"),
        QString::number(w.exercises), QString::number((w.seconds + 30) / 60)};
    for (int c = 0; c < 4; ++c) Cell(m_course, row, c, cells[c]);
    ++row;
  }
  m_course->resizeColumnsToContents();
}

// The entry behind the current row, or null when there is none. The pointer leads into m_entryList
// and holds until the next show() refills it; a callback that needs the entry longer must copy it.
const DiaryEntry* ProgressWindow::chosenEntry() const {
  const int row = m_entries->currentRow();
  return row >= 0 && row < static_cast<int>(m_entryList.size()) ? &m_entryList[static_cast<std::size_t>(row)] : nullptr;
}

}  // namespace sv
