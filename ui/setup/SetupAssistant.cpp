/*
 * Leads the user through five pages in a stack, laid as a frame over the window's own pages. The
 * constructor builds all steps once; begin() resets the answers and shows the first, and end()
 * stops the test sound, drops waiting matches and hides the frame. showStep() both changes the
 * step and, called with the current one, brings the buttons and the notch box up to date, so
 * handlers that change an answer end there. Work tied to a step is done in next(), on leaving it.
 * Matching runs as a queue of ears: matchNext() opens the dialog for one, and the dialog's
 * `finished` signal asks for the next.
 */
#include "ui/setup/SetupAssistant.h"

#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

#include "engine/CalibrationNoise.h"
#include "ui/TextTable.h"
#include "ui/course/CourseCorner.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Style.h"
#include "ui/match/MatchDialog.h"
#include "ui/pages/WelcomePage.h"
#include "userdata/Starters.h"

namespace sv {

namespace {

constexpr const char* kGreen = "color: rgb(22,132,35);";

// The page must already have its layout, since the label is appended to it; the same holds for
// control(). Plain text keeps characters such as "<" from being read as markup.
QLabel* paragraph(QWidget* page, const char* name, bool heading = false) {
  auto* label = new QLabel(page);
  label->setObjectName(name);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  if (heading) label->setStyleSheet(QStringLiteral("%1 font: 22px 'Tahoma';").arg(kGreen));
  page->layout()->addWidget(label);
  return label;
}

template <class T>
T* control(QWidget* page, const char* name) {
  auto* c = new T(page);
  c->setObjectName(name);
  page->layout()->addWidget(c);
  return c;
}

// The radio buttons of one question, a group of their own.
template <std::size_t N>
std::array<QRadioButton*, N> choices(QWidget* page, const std::array<const char*, N>& names) {
  std::array<QRadioButton*, N> made{};
  // Without a group, radio buttons of one parent exclude each other, so two questions on a page
  // would share one answer. focusChain() also relies on the group to find the checked button.
  auto* group = new QButtonGroup(page);
  for (std::size_t i = 0; i < N; ++i) {
    made[i] = control<QRadioButton>(page, names[i]);
    group->addButton(made[i]);
  }
  return made;
}

}  // namespace

// `ctx` is kept by reference and used up to the destructor, so it must outlive the assistant. The
// frame stays hidden until begin().
SetupAssistant::SetupAssistant(QWidget* window, PageContext& ctx, Hooks hooks)
    : QFrame(window), m_ctx(ctx), m_hooks(std::move(hooks)) {
  setObjectName("SetupAssistant");
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  hide();
  window->installEventFilter(this);

  // The welcome page's look: its logo beside the steps, its landscape above them, its green.
  setStyleSheet(QStringLiteral("QLabel, QRadioButton, QCheckBox { font: 13px 'Tahoma'; }"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(40, 24, 40, 24);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns, 1);
  auto* logo = new QLabel(this);
  logo->setObjectName("ImageSetupLogo");
  logo->setPixmap(art::Logo(QSize(150, 216)));
  logo->setAlignment(Qt::AlignTop);
  columns->addWidget(logo);
  auto* right = new QVBoxLayout;
  columns->addLayout(right, 1);
  auto* landscape = new QLabel(this);
  landscape->setObjectName("ImageSetupLandschaft");
  landscape->setPixmap(art::Landscape(QSize(600, 90)));
  right->addWidget(landscape);
  m_stepLine = new QLabel(this);
  m_stepLine->setObjectName("LabelSetupSchritt");
  m_stepLine->setStyleSheet(QString::fromLatin1(kGreen));
  right->addWidget(m_stepLine);
  m_stack = new QStackedWidget(this);
  m_stack->setObjectName("StackSetup");
  right->addWidget(m_stack, 1);
  // Added in order, so the stack's index is the step number that showStep(), next() and end()
  // compare with.
  for (int i = 0; i < kSteps; ++i) m_stack->addWidget(makeStep(i));

  auto* row = new QHBoxLayout;
  auto button = [this, row](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setMinimumSize(150, 34);
    b->setCursor(Qt::PointingHandCursor);
    row->addWidget(b);
    return b;
  };
  m_later = button("KnopfSetupSpaeter");
  row->addStretch(1);
  m_back = button("KnopfSetupZurueck");
  m_next = button("KnopfSetupWeiter");
  m_done = button("KnopfSetupFertig");
  outer->addLayout(row);
  connect(m_later, &QPushButton::clicked, this, &SetupAssistant::end);
  connect(m_back, &QPushButton::clicked, this, &SetupAssistant::back);
  connect(m_next, &QPushButton::clicked, this, &SetupAssistant::next);
  connect(m_done, &QPushButton::clicked, this, &SetupAssistant::end);

  // The match's result goes to the tone pages as always; the assistant learns which ears are
  // matched, and a tinnitus inside the head gets the one pitch on both ears.
  if (m_ctx.match) {
    // The earlier handler is captured before `take` is replaced and is called first, so the tone
    // pages get each result even while the assistant is hidden. For a tinnitus inside the head
    // only the left ear is matched: a left result of 6000 Hz is passed on again for the right ear
    // and noted for both.
    m_ctx.match->take = [this, take = m_ctx.match->take](Ear ear, float hz, float level, float low, float high) {
      if (take) take(ear, hz, level, low, high);
      if (!isVisible()) return;
      m_matched[static_cast<std::size_t>(ear)] = hz;
      if (m_insideHead && ear == Ear::Left) {
        if (take) take(Ear::Right, hz, level, low, high);
        m_matched[1] = hz;
      }
    };
    // `finished` comes after a cancelled match too, so cancelling one ear still leads on to the
    // next in the queue. After end() the frame is hidden and nothing more is opened.
    connect(m_ctx.match, &QDialog::finished, this, [this] {
      if (!isVisible()) return;
      showMatched();
      if (!m_toMatch.empty()) return matchNext();
      // Back where the match was asked for.
      QFrame::window()->activateWindow();
      m_match->setFocus(Qt::OtherFocusReason);
    });
  }
}

// A held noise means that beginMatch() succeeded and has not yet been ended, so the playback is
// released only in that case.
SetupAssistant::~SetupAssistant() {
  if (m_noise && m_ctx.playback) m_ctx.playback->endMatch();
}

// The index counts from 0, the object names from 1: index 2 makes "SetupSchritt3" with the title
// "LabelSetupTitel3". The layout is created before the builders run because their helpers append
// to it; the closing stretch keeps the content at the top.
QWidget* SetupAssistant::makeStep(int index) {
  auto* page = new QWidget(m_stack);
  page->setObjectName(QStringLiteral("SetupSchritt%1").arg(index + 1));
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(8);
  paragraph(page, QStringLiteral("LabelSetupTitel%1").arg(index + 1).toLatin1().constData(), true);
  switch (index) {
    case 0:
      buildLanguage(page);
      break;
    case 1:
      buildListening(page);
      break;
    case 2:
      buildTinnitus(page);
      break;
    case 3:
      buildGoal(page);
      break;
    default:
      buildPlaces(page);
      break;
  }
  layout->addStretch(1);
  return page;
}

void SetupAssistant::buildLanguage(QWidget* page) {
  paragraph(page, "LabelSetupSprache");
  m_german = control<QRadioButton>(page, "RadioSetupDeutsch");
  m_english = control<QRadioButton>(page, "RadioSetupEnglish");
  auto* group = new QButtonGroup(page);
  group->addButton(m_german);
  group->addButton(m_english);
  for (QRadioButton* b : {m_german, m_english})
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      // A change of choice toggles two buttons, one off and one on; only the one switched on sets
      // the language.
      if (on) m_ctx.setting().setLanguage(b == m_english ? Language::English : Language::German);
    });
  QLabel* sizeLabel = paragraph(page, "LabelSetupGroesse");
  m_size = control<QComboBox>(page, "ComboSetupGroesse");
  m_size->setMaximumWidth(120);
  sizeLabel->setBuddy(m_size);
  OfferWindowSizes(*m_size, *window(), m_ctx.configFile());
  // `activated` comes only from the user's choice, so filling the list or selecting an entry in
  // code does not resize the window.
  connect(m_size, &QComboBox::activated, this, [this](int i) {
    if (m_hooks.sizeChosen) m_hooks.sizeChosen(m_size->itemData(i).toInt());
  });
}

void SetupAssistant::buildListening(QWidget* page) {
  paragraph(page, "LabelSetupHoeren");
  const auto how = choices<2>(page, {"RadioSetupKopfhoerer", "RadioSetupLautsprecher"});
  m_headphones = how[0];
  m_speakers = how[1];
  m_headphones->setChecked(true);
  paragraph(page, "LabelSetupKopfhoererWarum");
  paragraph(page, "LabelSetupPegel");
  m_testSound = control<QPushButton>(page, "KnopfSetupProbeklang");
  m_testSound->setCheckable(true);
  m_testSound->setMaximumWidth(260);
  // Connected to `toggled`, not `clicked`, so that unchecking the button in code, as showStep()
  // does, stops the noise as well.
  connect(m_testSound, &QPushButton::toggled, this, &SetupAssistant::testSound);
}

void SetupAssistant::buildTinnitus(QWidget* page) {
  paragraph(page, "LabelSetupWo");
  // matchEars() reads these by position: 0 left, 1 right, 2 both, 3 inside the head.
  m_where = choices<4>(page, {"RadioSetupLinks", "RadioSetupRechts", "RadioSetupBeide", "RadioSetupImKopf"});
  m_where[2]->setChecked(true);
  auto* row = new QHBoxLayout;
  static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
  m_match = new QPushButton(page);
  m_match->setObjectName("KnopfSetupAbgleich");
  m_skip = new QPushButton(page);
  m_skip->setObjectName("KnopfSetupUeberspringen");
  for (QPushButton* b : {m_match, m_skip}) {
    b->setMinimumSize(200, 30);
    row->addWidget(b);
  }
  row->addStretch(1);
  connect(m_match, &QPushButton::clicked, this, &SetupAssistant::matchEars);
  // Skipping changes only the line shown. Frequencies matched earlier stay in `m_matched`, so the
  // notch remains on offer.
  connect(m_skip, &QPushButton::clicked, this, [this] {
    m_skipped = true;
    showMatched();
  });
  m_matchLine = paragraph(page, "LabelSetupAbgleich");
  paragraph(page, "LabelSetupEinfuehrung");
  m_read = control<QCheckBox>(page, "CheckSetupGelesen");
  m_fullIntro = control<QPushButton>(page, "KnopfSetupEinfuehrungPdf");
  m_fullIntro->setMaximumWidth(300);
  connect(m_fullIntro, &QPushButton::clicked, this, [this] {
    if (m_hooks.openIntroduction) m_hooks.openIntroduction();
  });
  // The same step is shown again to enable or disable the Next button at once.
  connect(m_read, &QCheckBox::toggled, this, [this] { showStep(step()); });
}

void SetupAssistant::buildGoal(QWidget* page) {
  paragraph(page, "LabelSetupZiel");
  // The order must be that of the enum Goal, as goal() casts the position to it.
  m_goals = choices<4>(page, {"RadioSetupEinschlafen", "RadioSetupRuhe", "RadioSetupUeben", "RadioSetupSelbst"});
  m_goals[0]->setChecked(true);
  m_notch = control<QCheckBox>(page, "CheckSetupKerbe");
}

void SetupAssistant::buildPlaces(QWidget* page) { paragraph(page, "LabelSetupOrte"); }

// With `desktopLanguage`, each desktop language other than German gives English, a French one for
// example. The matches are cleared before showMatched(), which passes through showStep() and so
// disables and unticks the notch box left from an earlier run.
void SetupAssistant::begin(bool desktopLanguage) {
  if (desktopLanguage) {
    const bool german = QLocale::system().language() == QLocale::German;
    m_ctx.setting().setLanguage(german ? Language::German : Language::English);
  }
  const bool english = LanguageOf(m_ctx.sprache()) == Language::English;
  (english ? m_english : m_german)->setChecked(true);
  m_read->setChecked(false);
  m_matched = {};
  m_skipped = false;
  m_goalStarted = false;
  showMatched();
  setPalette(window()->palette());
  fitWindow();
  show();
  raise();
  Q_EMIT shownChanged(true);
  showStep(0);
}

void SetupAssistant::end() {
  testSound(false);
  m_testSound->setChecked(false);
  m_toMatch.clear();
  // Read before hide(), after which isVisible() is false and the choice would be lost. Both
  // "Später" and "Fertig" come here, so on the last step either one opens the course when
  // practising was chosen. A call while hidden emits no signal and opens nothing.
  const bool practise = isVisible() && step() == kSteps - 1 && goal() == Goal::Practise;
  const bool wasShown = isVisible();
  hide();
  if (wasShown) Q_EMIT shownChanged(false);
  // The pages are there as always; past the introduction's gate the start page leads on.
  if (practise && m_ctx.course) m_ctx.course->open();
}

// Takes the parent's whole area less the status line: in a window 600 high with a line of 20, the
// frame is 580 high.
void SetupAssistant::fitWindow() {
  // Over the pages, the status line below in view: what plays and what just happened.
  setGeometry(parentWidget()->rect().adjusted(0, 0, 0, -style::kStatusLineHeight));
}

int SetupAssistant::step() const { return m_stack->currentIndex(); }

void SetupAssistant::showStep(int index) {
  const bool stepChanged = index != m_stack->currentIndex();
  m_stack->setCurrentIndex(index);
  m_stepLine->setText(FormatText(m_stepLine).arg(index + 1).arg(kSteps));
  m_back->setEnabled(index > 0);
  const bool last = index == kSteps - 1;
  m_next->setVisible(!last);
  m_done->setVisible(last);
  // The introduction's short form confirmed before the tinnitus step is left.
  m_next->setEnabled(index != 2 || m_read->isChecked());
  // Tests whether a frequency is present for either ear, not its value. The notch needs one, so
  // without it the box is unticked too and no old tick returns when it is enabled later.
  const bool tonal = m_matched[0] || m_matched[1];
  m_notch->setEnabled(tonal);
  if (!tonal) m_notch->setChecked(false);
  // Leaving the listening step by any way unchecks the button, which ends the noise through
  // testSound().
  if (index != 1) {
    m_testSound->setChecked(false);
  }
  // A mere refresh leaves the focus where it is, so ticking the box on the tinnitus step does not
  // throw a keyboard user back to the first control.
  if (stepChanged || !focusWidget() || !isAncestorOf(focusWidget())) {
    const auto chain = focusChain();
    if (!chain.empty()) chain.front()->setFocus(Qt::TabFocusReason);
  }
}

// The tick is checked here again, so the introduction is marked as read only when confirmed,
// whatever the button's state. Going back from the last step and on again runs startGoal() once
// more.
void SetupAssistant::next() {
  const int now = step();
  if (now == 2) {
    if (!m_read->isChecked()) return;
    m_ctx.setting().setIntroductionRead();
  }
  if (now == 3) startGoal();
  if (now + 1 < kSteps) showStep(now + 1);
}

void SetupAssistant::back() {
  if (step() > 0) showStep(step() - 1);
}

// `m_noise` is set only after beginMatch() has succeeded, and so tells whether there is anything
// to end. Calling this with false twice is harmless, as end() does by stopping directly and then
// unchecking the button.
void SetupAssistant::testSound(bool on) {
  PlaybackControl* playback = m_ctx.playback;
  if (!on) {
    if (m_noise && playback) playback->endMatch();
    m_noise.reset();
    return;
  }
  if (m_noise || !playback) return;
  auto noise = std::make_shared<CalibrationNoise>();
  if (!playback->beginMatch(noise)) {
    m_ctx.meldungen.zeigen(text::kMeldungAbgleichExport.in(m_ctx.sprache()));
    // Unchecking calls this method again with false; as `m_noise` is still null, endMatch() is not
    // called for a match that never began.
    m_testSound->setChecked(false);
    return;
  }
  m_noise = std::move(noise);
}

// Builds the queue anew, dropping ears left from an earlier request. Both gives left, then right;
// inside the head gives left alone, its result being copied to the right.
void SetupAssistant::matchEars() {
  if (!m_ctx.match) return;
  m_skipped = false;
  m_insideHead = m_where[3]->isChecked();
  m_toMatch.clear();
  if (m_where[0]->isChecked() || m_where[2]->isChecked() || m_insideHead) m_toMatch.push_back(Ear::Left);
  if (m_where[1]->isChecked() || m_where[2]->isChecked()) m_toMatch.push_back(Ear::Right);
  matchNext();
}

void SetupAssistant::matchNext() {
  if (m_toMatch.empty()) return;
  const Ear ear = m_toMatch.front();
  // Taken from the queue before the dialog opens, so when it finishes an empty queue means that
  // all ears are done.
  m_toMatch.erase(m_toMatch.begin());
  // The match's dialog takes over after the event that asked for it has been handled.
  QTimer::singleShot(0, this, [this, ear] {
    // The user may have ended the assistant before the timer fired; then no dialog is opened.
    if (!isVisible()) return;
    m_ctx.match->present(ear);
    if (!m_ctx.match->isVisible()) m_toMatch.clear();  // the output was taken
  });
}

// Text 1 of the line stands for skipped, text 0 frames the list, and 2 and 3 are the left and
// right ear. With 4000.6 Hz on the left only, text 2 gets 4001 and goes into text 0. With no match
// and no skip the line is empty.
void SetupAssistant::showMatched() {
  QString line;
  if (m_skipped) {
    line = FormatText(m_matchLine, 1);
  } else if (m_matched[0] || m_matched[1]) {
    QStringList ears;
    for (const int i : {0, 1})
      if (m_matched[static_cast<std::size_t>(i)])
        ears << FormatText(m_matchLine, 2 + i).arg(std::lround(*m_matched[static_cast<std::size_t>(i)]));
    line = FormatText(m_matchLine, 0).arg(ears.join(QStringLiteral(", ")));
  }
  m_matchLine->setText(line);
  m_matchLine->setAccessibleName(line);
  showStep(step());
}

SetupAssistant::Goal SetupAssistant::goal() const {
  for (std::size_t i = 0; i < m_goals.size(); ++i)
    if (m_goals[i]->isChecked()) return static_cast<Goal>(i);
  return Goal::Myself;
}

// Only the first two goals start a sound. Practising is dealt with in end(), and the last goal
// leaves the current setting as it is.
void SetupAssistant::startGoal() {
  const Goal g = goal();
  if (g != Goal::FallAsleep && g != Goal::CalmByDay) return;
  if (!m_ctx.startProgramme) return;
  const Starter s = g == Goal::FallAsleep ? Starter::Einschlafen : Starter::RuheAmTag;
  const TEinstellung& now = m_ctx.einstellung();
  Programme p = StarterProgramme(s, now);
  // A disabled box does not count, so the notch is set only with a matched frequency.
  if (m_notch->isEnabled() && m_notch->isChecked()) {
    // The starter with the notch at the matched frequency: its setting as made now, kept as it is.
    TEinstellung e = StarterSetting(s, now);
    e.KerbModus = 1;
    p.setting = e.toBytes();
    p.starter = 0;
  }
  m_goalStarted = true;
  m_ctx.startProgramme(p);
}

// Direct children come in the order they were created, which for these pages is the order read. A
// group with nothing checked keeps all its buttons as stops, or it could not be reached by Tab.
// Labels drop out because they take no focus.
std::vector<QWidget*> SetupAssistant::focusChain() const {
  std::vector<QWidget*> chain;
  for (QWidget* w : m_stack->currentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isVisibleTo(m_stack->currentWidget()) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
    // Of a group of radio buttons only the checked one is a stop; the arrows choose within it.
    if (auto* r = qobject_cast<QRadioButton*>(w); r && !r->isChecked() && r->group() && r->group()->checkedButton())
      continue;
    chain.push_back(w);
  }
  for (QPushButton* b : {m_back, m_next, m_done, m_later})
    if (b->isVisibleTo(this) && b->isEnabled()) chain.push_back(b);
  return chain;
}

bool SetupAssistant::focusNextPrevChild(bool forward) {
  // The focus stays in the assistant while it is shown, never on the pages beneath.
  const auto chain = focusChain();
  if (chain.empty()) return false;
  const auto at = std::find(chain.begin(), chain.end(), focusWidget());
  std::ptrdiff_t i = at == chain.end() ? -1 : at - chain.begin();
  const auto n = static_cast<std::ptrdiff_t>(chain.size());
  // Going back adds n - 1 instead of subtracting 1, so the index never turns negative: of 5 stops,
  // back from 0 gives (0 + 4) % 5 = 4, and on from 4 gives 0. With the focus outside the chain,
  // Tab starts at the first stop and Shift+Tab at the last.
  i = at == chain.end() ? (forward ? 0 : n - 1) : (i + (forward ? 1 : n - 1)) % n;
  chain[static_cast<std::size_t>(i)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void SetupAssistant::keyPressEvent(QKeyEvent* e) {
  // Enter: the focused button, otherwise the step's "Weiter"; Escape: "Später".
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
      b->click();
    else if (m_next->isVisible() && m_next->isEnabled())
      m_next->click();
    else if (m_done->isVisible())
      m_done->click();
    return;
  }
  if (e->key() == Qt::Key_Escape) return m_later->click();
  QFrame::keyPressEvent(e);
}

// Resizes while hidden are passed over, since begin() fits the frame before showing it. The event
// is not consumed here, so the window still handles its own resize.
bool SetupAssistant::eventFilter(QObject* watched, QEvent* e) {
  // Over the whole window, however it is resized.
  if (watched == parentWidget() && e->type() == QEvent::Resize && isVisible()) fitWindow();
  return QFrame::eventFilter(watched, e);
}

}  // namespace sv
