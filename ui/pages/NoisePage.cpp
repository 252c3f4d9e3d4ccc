/*
 * Builds a page of noises, each in a box with a level bar, a switch and a decibel label per ear.
 * One class serves two pages: the page index selects the rows of the noise table and the widget
 * names. Bar moves and switch clicks arrive with a noise index and an ear, are written to the
 * shared setting, and the labels follow from there. QuellenLampenZeigen stands apart from the
 * class and brings the switch pictures of the noise, nature and music pages into line with the
 * setting.
 */
#include "ui/pages/NoisePage.h"
#include "ui/TextTable.h"

#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "engine/Scales.h"
#include "ui/kit/LabelButton.h"
#include "ui/pages/LinkBox.h"

namespace sv {

namespace {

int side(Ear ear) { return ear == Ear::Left ? 0 : 1; }

// The noise's small picture between the two ears' switches: a sketch of its sound.
class NoisePicture : public QWidget {
 public:
  // The index alone determines colour and wave, so a noise looks the same each time it is painted.
  NoisePicture(QWidget* parent, int index) : QWidget(parent), m_index(index) {
    setGeometry(329, 8, 67, 42);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    // Steps the hue by 29 degrees per noise and wraps at 360: index 0 gives 170, index 7 gives 203
    // + 170 = 373, which becomes 13.
    const QColor c = QColor::fromHsv((m_index * 29 + 170) % 360, 110, 150);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, 200));
    g.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    g.setPen(QPen(c, 1.6));
    QPainterPath wave;
    // Each noise its own texture: the denser the wave, the higher the sound.
    const double density = 0.25 + 0.09 * m_index;
    // The path must begin with moveTo at x = 6, or a line would run in from the corner. The
    // product of the two sines stays within 1, so the curve keeps within 12 pixels of the middle,
    // from 9 to 33 in the 42 pixel high picture.
    for (int x = 6; x <= width() - 6; ++x) {
      const double y = height() / 2.0 + 12 * std::sin(x * density) * std::sin(x * 0.11 + m_index);
      x == 6 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    g.drawPath(wave);
  }

 private:
  int m_index;
};

// An empty name leaves the label unnamed, as for the unit captions. The minimum width of 110
// matters because adjustSize fits the present text, often just "---", and a longer level is
// written later.
QLabel* smallLabel(QWidget* parent, const QString& name, const QString& text, QPoint at, int pixels) {
  auto* l = new QLabel(text, parent);
  if (!name.isEmpty()) l->setObjectName(name);
  l->move(at);
  l->setStyleSheet(QStringLiteral("color: #1c3f60; font: %1px 'Tahoma'; background: transparent;").arg(pixels));
  l->setMinimumWidth(110);
  l->adjustSize();
  return l;
}

}  // namespace

NoisePage::NoisePage(PageContext& ctx, int pageIndex) : Page(ctx, kPageNames[pageIndex], true), m_pageIndex(pageIndex) {
  // Page index 4 uses the plain widget names and the other page adds "2", which keeps the headings
  // of the two pages apart.
  const QString suffix = pageIndex == 4 ? "" : "2";
  // A level set elsewhere (the overview) shows in the labels.
  ctx.setting().listen([this](SettingParts parts) {
    // onShow rewrites labels and leaves the bars alone, so this cannot set off the bars' own
    // handler.
    if (parts & kNoisesSet) onShow();
  });
  auto* title = new QLabel(this);
  title->setObjectName("LabelUeberschriftTinnProfErmGerausche" + suffix);
  title->setGeometry(124, 14, 420, 52);
  title->setStyleSheet("color: #1c3f60; font: 24px 'Tahoma';");
  // The left ear's heading leads to the right ear's tone page (the window wires it).
  auto* leftHeading = new ButtonLabel(this);
  leftHeading->setObjectName("LabelTFUeberschriftLinkesOhrGerausche" + suffix);
  leftHeading->setGeometry(206, 77, 120, 25);
  leftHeading->setStyleSheet("color: palette(highlight); font: bold 15px 'Tahoma';");
  auto* rightHeading = new QLabel(this);
  rightHeading->setObjectName("LabelTFUeberschriftRechtesOhrGerausche" + suffix);
  rightHeading->setGeometry(555, 77, 130, 25);
  rightHeading->setStyleSheet("color: rgb(214,132,107); font: bold 15px 'Tahoma';");
  MakeLinkBox(ctx, this, pageIndex == 4 ? "CheckBoxLplusRSeite5" : "CheckBoxLplusRSeite6", QRect(415, 86, 60, 17));

  for (const NoiseRow& row : NoiseRows()) {
    if (row.page != pageIndex) continue;
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox") + row.stem);
    box->setGeometry(72, row.groupTop, 724, 55);
    box->setStyleSheet(
        "QGroupBox { background: rgb(238,238,238); border: 1px solid #b8c6cc; border-radius: 6px; margin-top: 6px;"
        " font: bold 11px 'Tahoma'; color: #1c3f60; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }");
    Noise n;
    // Points into the noise table instead of copying the row, so the table has to outlive the
    // page.
    n.row = &row;
    new NoisePicture(box, row.index);
    for (Ear ear : {Ear::Left, Ear::Right}) {
      const bool left = ear == Ear::Left;
      const QString lr = left ? "L" : "R";
      Side& s = n.side[side(ear)];
      smallLabel(box, {}, "[dB] (0..1)", QPoint(left ? 6 : 657, 19), 9);
      s.label = smallLabel(box, QStringLiteral("Label") + row.labelStem + "VolDB" + lr, "---",
                           QPoint(left ? 6 : 657, left ? 34 : 33), 11);
      MakeLoudnessBar(s.label, 11);
      // The two bars mirror each other: the left one starts at the end of its range and the right
      // one at 0.
      s.bar = new LevelBar(left, box);
      s.bar->setFocusPolicy(Qt::TabFocus);  // the keyboard's way in; a click leaves the focus where it was
      s.bar->setObjectName(QStringLiteral("ScrollBar") + row.stem + lr);
      s.bar->setGeometry(left ? 79 : 440, 22, 205, 17);
      s.bar->setRange(0, scale::kScrollRange);
      s.bar->setPageStep(1);  // the large change: trough clicks and PgUp/PgDn step by one
      s.bar->setSingleStep(1);
      // Set before valueChanged is connected. Moving the left bar to its start position would
      // otherwise run the handler while the page is still being built.
      s.bar->setValue(left ? scale::kScrollRange : 0);
      std::tie(s.green, s.grey) = MakeSwitch(box, QString::fromLatin1(row.stem), lr, QPoint(left ? 290 : 409, 17));
      // The handlers capture the index and look the noise up again. A pointer to n would not last,
      // as n is a local that is copied into m_noises.
      const int index = row.index;
      connect(s.bar, &QScrollBar::valueChanged, this, [this, index, ear] { GeraeuschPegelSetzen(index, ear); });
      connect(s.green, &SwitchPicture::clicked, this, [this, index, ear] { GeraeuschAusschalten(index, ear); });
      connect(s.grey, &SwitchPicture::clicked, this, [this, index, ear] { GeraeuschEinschalten(index, ear); });
    }
    m_noises.push_back(n);
  }
}

// Returns null for a noise that belongs to the other page; callers then do nothing. The pointer is
// good as long as m_noises does not grow.
NoisePage::Noise* NoisePage::noise(int index) {
  for (Noise& n : m_noises)
    if (n.row->index == index) return &n;
  return nullptr;
}

void NoisePage::textsApplied(int) {
  // Scroll bars and switches are named for assistive technology by their noise and ear.
  for (Noise& n : m_noises) {
    // The name is built from the box's title, so the titles must already be in the current
    // language when this runs.
    const QString title = findChild<QGroupBox*>(QStringLiteral("GroupBox") + n.row->stem)->title();
    for (int s = 0; s < 2; ++s) {
      const QString name = FormatText(this, s).arg(title);
      n.side[s].bar->setAccessibleName(name);
      n.side[s].green->setAccessibleName(name);
      n.side[s].grey->setAccessibleName(name);
    }
  }
}

// Takes the levels from the setting and not from the bars, so a level changed elsewhere is shown
// correctly.
void NoisePage::onShow() {
  const TEinstellung& e = m_ctx.einstellung();
  for (Noise& n : m_noises)
    for (Ear ear : {Ear::Left, Ear::Right})
      ShowLevel(n.side[side(ear)].label, FieldOf(e, Field::GeraeuschVol, ear, n.row->index));
}

// With linked ears, setting the other bar calls this method again for that ear. The second call
// computes the first bar's present value, for example 100 - (100 - 30) = 30 for a range of 100; an
// unchanged value sends no signal, so the exchange ends there.
void NoisePage::GeraeuschPegelSetzen(int index, Ear ear) {
  Noise* n = noise(index);
  if (!n) return;
  const TEinstellung& e = m_ctx.einstellung();
  const Ear other = OtherEar(ear);
  Side& me = n->side[side(ear)];
  Side& them = n->side[side(other)];
  const float a = NoiseFraction(me.bar->value(), ear == Ear::Left);
  // Squaring makes the steps finer at the quiet end: a fraction of 0.5 gives a level of 0.25, and
  // 0.1 gives 0.01.
  const float level = a * a;
  // Both switches are copied before the level is set, since that call and the linked bar's handler
  // can change either of them.
  const int32_t before = SwitchOf(e, Switch::Geraeusch, ear, index);
  const int32_t otherBefore = SwitchOf(e, Switch::Geraeusch, other, index);
  // The level drives the switch; the ear link sets the other ear too.
  m_ctx.setting().setNoiseLevel(index, ear, level);
  // The ear link mirrors the bar onto the other side (running its handler once more).
  if (m_ctx.setting().earLink()) them.bar->setValue(scale::kScrollRange - me.bar->value());
  // The pictures follow a changed switch, also when only the other ear's changed
  // (otherwise its picture would keep showing "off" for a noise that plays).
  if (SwitchOf(e, Switch::Geraeusch, ear, index) != before ||
      SwitchOf(e, Switch::Geraeusch, other, index) != otherBefore)
    QuellenLampenZeigen(m_ctx.window, e);
  // This ear's label shows the level just computed; the other ear's is read from the setting,
  // which holds its own value when the ears are not linked.
  ShowLevel(me.label, level);
  ShowLevel(them.label, FieldOf(e, Field::GeraeuschVol, other, index));
}

// Common path of switching on and off. The pictures change first, for both ears when linked, and
// the setting is then told once, for the clicked ear.
void NoisePage::switchEar(int index, Ear ear, bool on) {
  Noise* n = noise(index);
  if (!n) return;
  auto picture = [&](Ear which) {
    Side& s = n->side[side(which)];
    return on ? s.green : s.grey;
  };
  picture(ear)->bringToFront();
  if (m_ctx.setting().earLink()) picture(OtherEar(ear))->bringToFront();
  m_ctx.setting().setNoiseOn(index, ear, on);
}

void NoisePage::GeraeuschEinschalten(int index, Ear ear) { switchEar(index, ear, true); }

void NoisePage::GeraeuschAusschalten(int index, Ear ear) { switchEar(index, ear, false); }

// Finds the pictures by name across the whole window, so a page can refresh switches that lie on
// other pages. Without a window it does nothing, and a name that is not found is skipped.
void QuellenLampenZeigen(QWidget* window, const TEinstellung& e) {
  if (!window) return;
  auto show = [window](const QString& stem, const char* ear, int32_t on) {
    // A value of exactly 1 counts as on and anything else as off; music that is on gives
    // "ImageMusikGrunL".
    const QString name = "Image" + stem + (on == 1 ? "Grun" : "Grau") + ear;
    if (auto* p = window->findChild<SwitchPicture*>(name)) p->bringToFront();
  };
  for (const NoiseRow& n : NoiseRows())
    for (Ear ear : {Ear::Left, Ear::Right})
      show(QString::fromLatin1(n.stem), ear == Ear::Left ? "L" : "R", SwitchOf(e, Switch::Geraeusch, ear, n.index));
  show("Naturklang", "L", e.NaturklangEinL);
  show("Naturklang", "R", e.NaturklangEinR);
  // Music has a single pair of pictures, named for the left ear, so there is no second call for
  // the right.
  show("Musik", "L", e.MusikEinL);
}

}  // namespace sv
