/*
 * Builds one ear's tone page from two tables and keeps three things in step: the setting, the
 * knobs and the value labels. A drag runs from the knob's signal through knobMoved, which turns
 * the position into a value, stores it and redraws the label. Keys and the guided match go the
 * other way: the private setToneValue stores the value first, then showToneValue places the knob
 * from the record. Both ways end by updating the other ear's knob when the setting reports that
 * the ear link carried the value across.
 */
#include "ui/pages/TonePage.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "ui/assessment/AssessmentDialog.h"
#include "ui/kit/LabelButton.h"
#include "ui/match/MatchDialog.h"

#include "ui/pages/LinkBox.h"

namespace sv {

namespace {

// The rows of a tone page from top to bottom: the knob's field, its caption label (the
// frequency labels also show the value) and, for the level, the separate value label.
struct Row {
  Field field;
  const char* caption;  // Label<caption><L|R>
  int top;
};
// The rows lie 74 pixels apart, and the constructor puts knob and track 22 pixels below the
// caption, so the row at 104 has its knob at 126. A row gets a knob only if the control table
// holds an entry with the same field and ear.
constexpr Row kRows[] = {
    {Field::TinnFreq, "TinnFreq", 104}, {Field::TinnFreqVol, "TinnFreqVol", 178},
    {Field::VibFreq, "VibFreq", 252},   {Field::VibratoStaerke, "VibratoStaerke", 326},
    {Field::TremFreq, "TremFreq", 400}, {Field::TremoloStaerke, "TremoloStaerke", 474},
};

// The small picture of the tinnitus profile beside the title.
class ProfilePicture : public QWidget {
 public:
  ProfilePicture(QWidget* parent, const QString& name, QColor color) : QWidget(parent), m_color(color) {
    setObjectName(name);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(m_color, 2.2));
    QPainterPath wave;
    for (int x = 0; x <= width(); x += 2) {
      const double t = x / static_cast<double>(width());
      // A sine under a bell-shaped envelope that peaks in the middle. In the 240 by 60 widget the
      // centre line is y = 30 and the swing at most 24 pixels; at both edges the envelope is
      // exp(-0.75), about 0.47, which leaves about 11.
      const double y = height() / 2.0 + (height() / 2.5) * std::sin(t * 18) * std::exp(-3 * (t - 0.5) * (t - 0.5));
      x == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    g.drawPath(wave);
  }

 private:
  QColor m_color;
};

// The page owns the label as its parent. The object name matters beyond styling, because showValue
// finds its label by name.
QLabel* label(QWidget* page, const QString& name, QRect rect, const char* style) {
  auto* l = new QLabel(page);
  l->setObjectName(name);
  l->setGeometry(rect);
  l->setStyleSheet(QString::fromLatin1(style));
  return l;
}

}  // namespace

TonePage::TonePage(PageContext& ctx, Ear ear) : Page(ctx, kPageNames[ear == Ear::Left ? 2 : 3], true), m_ear(ear) {
  const bool left = ear == Ear::Left;
  const QString lr = left ? "L" : "R";
  label(this, left ? "LabelUeberschriftTinnProfErmLinks" : "LabelUeberschriftTinnProfErmRechts",
        QRect(124, 14, 360, 40), "color: #1c3f60; font: 24px 'Tahoma';");
  // The left ear's heading leads to the right ear's page (the window wires it).
  QLabel* heading = left ? new ButtonLabel(this) : new QLabel(this);
  heading->setObjectName(left ? "LabelTFUeberschriftLinkesOhr" : "LabelTFUeberschriftRechtesOhr");
  heading->setGeometry(124, 58, 200, 28);
  heading->setStyleSheet(left ? "color: palette(highlight); font: bold 17px 'Tahoma';"
                              : "color: rgb(214,132,107); font: bold 17px 'Tahoma';");
  auto* profile = new ProfilePicture(this, left ? "ImageTinnitusProfilBlau" : "ImageTinnitusProfilRosa",
                                     left ? QColor(52, 101, 164) : QColor(214, 132, 107));
  profile->setGeometry(560, 14, 240, 60);
  MakeLinkBox(ctx, this, left ? "CheckBoxLplusRSeite3" : "CheckBoxLplusRSeite4", QRect(415, 64, 60, 18));
  // The tone in the mix or not; the guided match.
  m_toneOn = new QCheckBox(this);
  m_toneOn->setObjectName(left ? "CheckBoxTonAnLinks" : "CheckBoxTonAnRechts");
  m_toneOn->setGeometry(485, 64, 80, 18);
  m_toneOn->setStyleSheet("QCheckBox { color: #1c3f60; font: bold 12px 'Tahoma'; }");
  // The box says "on" while the setting stores "off", hence the negation; onShow negates again
  // when it reads the value back.
  connect(m_toneOn, &QCheckBox::toggled, this, [this](bool on) { m_ctx.setting().setToneOff(m_ear, !on); });
  auto* find = new QPushButton(this);
  find->setObjectName(left ? "KnopfTinnitusFindenLinks" : "KnopfTinnitusFindenRechts");
  find->setGeometry(580, 74, 200, 28);
  find->setCursor(Qt::PointingHandCursor);
  connect(find, &QPushButton::clicked, this, [this] {
    if (m_ctx.match) m_ctx.match->present(m_ear);
  });
  // Beside it, the assessment: thresholds, loudness, masking level, residual inhibition.
  auto* measure = new QPushButton(this);
  measure->setObjectName(left ? "KnopfTinnitusMessenLinks" : "KnopfTinnitusMessenRechts");
  measure->setGeometry(580, 106, 200, 28);
  measure->setCursor(Qt::PointingHandCursor);
  connect(measure, &QPushButton::clicked, this, [this] {
    if (m_ctx.assessment) m_ctx.assessment->present(m_ear);
  });

  for (const Row& row : kRows) {
    label(this, "Label" + QString::fromLatin1(row.caption) + lr, QRect(87, row.top, 320, 20),
          "color: #1c3f60; font: 15px 'Tahoma';");
    if (row.field == Field::TinnFreqVol) {
      QLabel* db = label(this, "LabelTinnFreqVolDB" + lr, QRect(330, row.top, 200, 20),
                         "color: #1c3f60; font: bold 15px 'Tahoma';");
      db->setText(QStringLiteral("---"));
      MakeLoudnessBar(db, 15);
    }
    for (const SettingControl& c : SettingControls()) {
      if (c.field != row.field || c.ear != ear) continue;
      // The track is created before the knob because Qt stacks later siblings on top; the other
      // way round the track would cover the knob.
      new KnobTrack(this, c.minimum, c.maximum, row.top + 22);
      auto* knob = new Knob(this, QString::fromLatin1(c.objectName), c.minimum, c.maximum, row.top + 22);
      // The lambdas here and m_knobs keep the address of c, so the table behind SettingControls()
      // has to outlive the page.
      connect(knob, &Knob::moved, this, [this, &c, knob] { knobMoved(c, knob); });
      // The record holds values finer than a pixel (Alt + arrows): screen readers read those.
      knob->setValueSource([this, &c] { return static_cast<double>(FieldOf(m_ctx.einstellung(), c.field, c.ear)); },
                           [this, &c] {
                             return QString::fromStdString(
                                 SpokenValue(c, FieldOf(m_ctx.einstellung(), c.field, c.ear), m_ctx.sprache()));
                           });
      m_knobs.emplace_back(&c, knob);
    }
  }
}

void TonePage::onShow() {
  // The left page also runs the layout rule; the window does that on every activation.
  showLabels(LabelMoment::PageShown);
  // Without the blocker setChecked would emit toggled, and merely showing the page would write to
  // the setting. The record counts ears from 0 for left and 1 for right.
  const QSignalBlocker quiet(m_toneOn);
  m_toneOn->setChecked(!m_ctx.einstellung().tonAus(m_ear == Ear::Left ? 0 : 1));
}

void TonePage::showLabels(LabelMoment moment) {
  for (const auto& [c, knob] : m_knobs) {
    // An empty label name marks a control without a value label; its knob still moves and stores
    // as usual.
    if (c->valueLabel[0] == '\0') continue;
    showValue(*c, moment);
  }
}

void TonePage::showValue(const SettingControl& c, LabelMoment moment) {
  const TEinstellung& e = m_ctx.einstellung();
  auto* l = findChild<QLabel*>(QString::fromLatin1(c.valueLabel));
  if (!l) return;
  l->setText(QString::fromStdString(ValueLabelText(c, e, m_ctx.sprache(), moment)));
  ShowLoudness(l, FieldOf(e, c.field, c.ear));
}

void TonePage::knobMoved(const SettingControl& c, Knob* knob) {
  const TEinstellung& e = m_ctx.einstellung();
  // For frequency and level a key step can be smaller than one pixel, so working the value out
  // from the knob's position would round it away. While the keyboard flag is 1 the record's own
  // value is used; the other four fields take the position in either case.
  const bool keyboardValue =
      m_ctx.TastaturAenderung == 1 && (c.field == Field::TinnFreq || c.field == Field::TinnFreqVol);
  const float value = keyboardValue ? FieldOf(e, c.field, c.ear) : ValueAt(c, knob->left());
  // The result is the other ear's control if that ear took the value too, otherwise null. Its knob
  // sits on another page, so it is looked up by object name through the context and given the same
  // left position.
  const SettingControl* other = m_ctx.setting().setToneValue(c, value);
  if (c.valueLabel[0] != '\0') showValue(c, LabelMoment::Moving);
  if (!other) return;
  if (auto* otherKnob = m_ctx.control<Knob>(QString::fromLatin1(other->objectName))) otherKnob->setLeft(knob->left());
}

// Frequency moves by a factor and level by a fixed amount: 1000 Hz goes up to 1002.5 or down to
// 997.5, and a level of 0.50 to 0.51 or 0.49. A step up and one down do not quite cancel, as
// 1002.5 * 0.9975 is 999.99375. Results are held to 200 to 22000 Hz and 0 to 1. An arrow key
// returns true even at a limit, where the value stays the same.
bool TonePage::keyAdjust(int key) {
  const TEinstellung& e = m_ctx.einstellung();
  const long double freq = FieldOf(e, Field::TinnFreq, m_ear);
  const long double level = FieldOf(e, Field::TinnFreqVol, m_ear);
  // Steps in extended precision, stored as 32-bit floats.
  switch (key) {
    case Qt::Key_Left:
      setToneValue(Field::TinnFreq, std::max(static_cast<float>(freq * 0.9975L), 200.0f));
      return true;
    case Qt::Key_Right:
      setToneValue(Field::TinnFreq, std::min(static_cast<float>(freq * 1.0025L), 22000.0f));
      return true;
    case Qt::Key_Up:
      setToneValue(Field::TinnFreqVol, std::min(static_cast<float>(level + 0.01L), 1.0f));
      return true;
    case Qt::Key_Down:
      setToneValue(Field::TinnFreqVol, std::max(static_cast<float>(level - 0.01L), 0.0f));
      return true;
    default:
      return false;
  }
}

void TonePage::showToneValue(Field field) {
  const TEinstellung& e = m_ctx.einstellung();
  for (const auto& [c, knob] : m_knobs) {
    if (c->field != field) continue;
    // The position comes from the record, so the new value must be stored before this method is
    // called.
    knob->setLeft(PositionOf(*c, e));
    if (c->valueLabel[0] != '\0') showValue(*c, LabelMoment::Moving);
  }
}

void TonePage::setToneValue(Field field, float value) {
  // Storing comes first because showToneValue reads the value back from the record. The result
  // tells whether the other ear followed.
  const bool followed = m_ctx.setting().setToneValue(m_ear, field, value);
  showToneValue(field);
  if (!followed || !m_ctx.window) return;
  // The other ear's page is found among the window's children by its differing m_ear. It only
  // redraws, since its value is already stored.
  for (TonePage* page : m_ctx.window->findChildren<TonePage*>())
    if (page->m_ear != m_ear) page->showToneValue(field);
}

void TonePage::matched(float hz, float level, float low, float high) {
  // The spread is handed over for this ear alone, while pitch and level take the keyboard's path
  // and so reach the other ear when it is linked. Unlike keyAdjust, nothing is limited here: hz
  // and level go on as given.
  m_ctx.setting().setMatched(m_ear, low, high);
  setToneValue(Field::TinnFreq, hz);
  setToneValue(Field::TinnFreqVol, level);
}

}  // namespace sv
