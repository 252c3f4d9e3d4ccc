/*
 * Builds the check-in form once and reuses it for new entries and for changing kept ones, handing
 * results out through callbacks rather than writing any itself. Each showing begins in present(),
 * which fills the fields and sets m_editing; that value then decides whether enter() and reject()
 * treat the fields as a new entry or a kept one. Leaving a new entry unentered stores its fields
 * in m_draft, which the next new entry starts from. Pressing the enter button collects the fields,
 * and the dialog closes only when the `entered` callback agrees.
 */
#include "ui/diary/DiaryDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

#include "ui/TextTable.h"
#include "ui/kit/Keyboard.h"

namespace sv {

namespace {
// A click on a scale sets the value where it lands, as people expect of a rating (Qt's own
// sliders step one page towards the click).
class ClickSetsTheValue : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};
}  // namespace

namespace {

struct Scale {
  const char* caption;  // its label, the slider's name
  const char* slider;
  const char* low;  // the words at 0 and at 10
  const char* high;
};
// The order is fixed: index 0 becomes loudness and index 1 annoyance in m_sliders, and present(),
// reject() and enter() read them by those positions.
constexpr Scale kScales[] = {
    {"LabelLautheit", "SliderLautheit", "LabelLautheit0", "LabelLautheit10"},
    {"LabelBelastung", "SliderBelastung", "LabelBelastung0", "LabelBelastung10"},
};

QLabel* Named(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

DiaryDialog::DiaryDialog(QWidget* window) : QDialog(window) {
  setObjectName("DialogTagebuch");
  new FocusRing(this);
  setMinimumWidth(560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(12);
  auto* scales = new QGridLayout;
  scales->setHorizontalSpacing(10);
  for (std::size_t i = 0; i < std::size(kScales); ++i) {
    const Scale& s = kScales[i];
    auto* caption = Named(this, s.caption);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(s.slider);
    slider->setRange(0, kRatingMax);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    auto* clicks = new ClickSetsTheValue;
    // QWidget::setStyle does not take ownership, so the slider is made the parent and the style is
    // deleted with it.
    clicks->setParent(slider);
    slider->setStyle(clicks);
    caption->setBuddy(slider);  // the slider's accessible name is its caption
    // Two grid rows to a scale: the second one (i = 1) has its caption in row 2 and its slider,
    // end words and figure in row 3.
    const int row = static_cast<int>(i) * 2;
    scales->addWidget(caption, row, 0, 1, 4);
    scales->addWidget(Named(this, s.low), row + 1, 0);
    scales->addWidget(slider, row + 1, 1);
    scales->addWidget(Named(this, s.high), row + 1, 2);
    // The value chosen, in figures beside the scale.
    auto* value = new QLabel(QStringLiteral("0"), this);
    value->setObjectName(QString::fromLatin1(s.slider) + QStringLiteral("Wert"));
    value->setMinimumWidth(28);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // valueChanged is not emitted when the value stays the same, which is why the label has to
    // start at "0" like the slider.
    connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    scales->addWidget(value, row + 1, 3);
    m_sliders[i] = slider;
  }
  scales->setColumnStretch(1, 1);
  layout->addLayout(scales);
  auto* survey = new QGroupBox(this);
  survey->setObjectName("GroupBoxFragebogen");
  auto* items = new QGridLayout(survey);
  items->addWidget(Named(survey, "LabelFragebogenEinleitung"), 0, 0, 1, 2);
  for (int i = 0; i < kSurveyItems; ++i) {
    const QString n = QString::number(i + 1);
    auto* question = new QLabel(survey);
    question->setObjectName(QStringLiteral("LabelFrage") + n);
    question->setWordWrap(true);
    auto* answer = new QComboBox(survey);
    answer->setObjectName(QStringLiteral("ComboBoxFrage") + n);
    // One entry more than there are answers: entry 0 stands for no choice, so an answer a sits at
    // index a + 1.
    for (int a = 0; a <= kSurveyAnswerMax + 1; ++a) answer->addItem(QString::number(a));  // texts: the table's
    question->setBuddy(answer);
    items->addWidget(question, 1 + i, 0);
    items->addWidget(answer, 1 + i, 1);
    m_items[static_cast<std::size_t>(i)] = answer;
  }
  items->setColumnStretch(0, 1);
  m_survey = survey;
  layout->addWidget(survey);
  auto* noteLabel = Named(this, "LabelNotiz");
  m_note = new QPlainTextEdit(this);
  m_note->setObjectName("EditNotiz");
  // Tab moves on to the next field instead of being typed into the note.
  m_note->setTabChangesFocus(true);
  m_note->setFixedHeight(70);
  noteLabel->setBuddy(m_note);
  connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
    // At most 500 characters: what is typed beyond them is taken back.
    const QString text = m_note->toPlainText();
    // setPlainText below emits textChanged again; this return ends that nested call, as the text
    // then fits.
    if (text.size() <= static_cast<qsizetype>(kDiaryNoteMax)) return;
    m_note->setPlainText(text.left(static_cast<qsizetype>(kDiaryNoteMax)));
    // setPlainText puts the cursor at the start, where further typing would otherwise land.
    m_note->moveCursor(QTextCursor::End);
  });
  layout->addWidget(noteLabel);
  layout->addWidget(m_note);
  auto* buttons = new QDialogButtonBox(this);
  auto* enterButton = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  enterButton->setObjectName("KnopfEintragen");
  enterButton->setDefault(true);
  buttons->addButton(QString(), QDialogButtonBox::RejectRole)->setObjectName("KnopfNichtJetzt");
  auto* progressButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
  progressButton->setObjectName("KnopfTagebuchVerlauf");
  connect(progressButton, &QPushButton::clicked, this, [this] {
    if (progress) progress();
  });
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &DiaryDialog::enter);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  hide();
}

// Asks for the group's own hidden flag, not isVisible(), which would also be false whenever the
// dialog itself is not on the screen.
bool DiaryDialog::surveyShown() const { return !m_survey->isHidden(); }

void DiaryDialog::present(bool withSurvey, const std::optional<DiaryEntry>& editing) {
  m_editing = editing;
  const DiaryEntry shown = editing.value_or(DiaryEntry{});
  // A new entry begins with what was typed and left unentered last time.
  const Draft draft = !editing && m_draft ? *m_draft : Draft{};
  m_sliders[0]->setValue(editing ? shown.loudness : draft.loudness);
  m_sliders[1]->setValue(editing ? shown.annoyance : draft.annoyance);
  // A kept entry shows the survey only if it was entered with one, whatever withSurvey says.
  m_survey->setVisible(editing ? shown.survey.has_value() : withSurvey);
  // From answer to index: a kept answer 2 selects entry 3, and a draft's -1 selects entry 0. A
  // kept entry without a survey gets entry 0 throughout, so no choices linger from an earlier
  // showing.
  for (std::size_t i = 0; i < m_items.size(); ++i)
    m_items[i]->setCurrentIndex(shown.survey ? (*shown.survey)[i] + 1 : editing ? 0 : draft.answers[i] + 1);
  m_note->setPlainText(editing ? QString::fromStdString(shown.note) : draft.note);
  adjustSize();
  // As tall as the wrapped questions need at the width it has (a desktop's larger font wraps them
  // onto another line, which the size hint does not count).
  if (layout()->hasHeightForWidth()) resize(width(), std::max(height(), layout()->totalHeightForWidth(width())));
  show();
  raise();
  activateWindow();
  m_sliders[0]->setFocus();
}

bool DiaryDialog::anythingTyped() const {
  if (m_sliders[0]->value() != 0 || m_sliders[1]->value() != 0 || !m_note->toPlainText().isEmpty()) return true;
  // Answers in a hidden survey do not count as typed.
  return surveyShown() &&
         std::any_of(m_items.begin(), m_items.end(), [](const QComboBox* item) { return item->currentIndex() > 0; });
}

void DiaryDialog::reject() {
  // Cancelling a change to a kept entry leaves the draft of a new one untouched.
  if (!m_editing) {
    // Dropped first, so that emptying all fields and closing also forgets the earlier draft.
    m_draft.reset();
    if (anythingTyped()) {
      Draft d;
      d.loudness = m_sliders[0]->value();
      d.annoyance = m_sliders[1]->value();
      for (std::size_t i = 0; i < m_items.size(); ++i)
        d.answers[i] = surveyShown() ? m_items[i]->currentIndex() - 1 : -1;
      d.note = m_note->toPlainText();
      m_draft = d;
    }
  }
  QDialog::reject();
}

void DiaryDialog::enter() {
  // Starting from the kept entry carries over what the form has no field for, such as its id and
  // time. A new entry gets the time of entering, not of opening.
  DiaryEntry e = m_editing.value_or(DiaryEntry{});
  if (!m_editing) e.at = std::time(nullptr);
  e.loudness = m_sliders[0]->value();
  e.annoyance = m_sliders[1]->value();
  // The copy of a kept entry still holds its old answers; without this, setting every item back to
  // entry 0 would not remove them.
  e.survey.reset();
  if (surveyShown()) {
    // The survey counts only when all four items are answered (entry 0 is "please choose").
    std::array<int, kSurveyItems> answers{};
    int answered = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      answers[i] = m_items[i]->currentIndex() - 1;
      answered += answers[i] >= 0 ? 1 : 0;
    }
    if (answered == kSurveyItems) e.survey = answers;
    // Indexes 1, 3, 0, 2 give the answers 0, 2, -1, 1: three answered, so the dialog stays open.
    // With none answered the entry goes through without a survey.
    if (answered > 0 && answered < kSurveyItems) {
      if (incomplete) incomplete();
      return;
    }
  }
  e.note = m_note->toPlainText().toStdString();
  // A refusal leaves the fields and the draft as they are; with no callback set the entry counts
  // as accepted.
  if (entered && !entered(e)) return;
  if (!m_editing) m_draft.reset();
  accept();
}

}  // namespace sv
