/*
 * Implements the painted controls and keeps the mouse, the keyboard and screen readers on one path
 * for each. A knob stores no separate value: its x() is the value, and mouse moves and keys alike
 * go through dragTo(), which clamps and then emits moved(), while setLeft() places it without that
 * signal. A switch is two pictures at one place, linked as partners, of which bringToFront() shows
 * one and hides the other. Level bars translate keys into louder or quieter, and a loudness bar is
 * tied to its label only by its object name, so that name must not change once the bar is made.
 */
#include "ui/kit/Controls.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "engine/Scales.h"
#include "ui/kit/AccessibleNotice.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Keyboard.h"

namespace sv {

namespace {
// The track uses the same two sizes, so a change here keeps groove and knob aligned.
constexpr int kKnobWidth = 19;
constexpr int kKnobHeight = 30;
}  // namespace

// `minimum` is also the first x position, so a new knob starts at the low end of its range.
Knob::Knob(QWidget* page, const QString& name, int minimum, int maximum, int top)
    : QWidget(page), m_min(minimum), m_max(maximum) {
  setObjectName(name);
  setGeometry(minimum, top, kKnobWidth, kKnobHeight);
  setCursor(Qt::SizeHorCursor);
  // Tab reaches it; a mouse click leaves the focus where it was, as before.
  setFocusPolicy(Qt::TabFocus);
}

// A setting may hold a level beyond the track (an archive with a level above 1, NaN): the
// knob stays on its track where it can be dragged back; the record keeps its value.
void Knob::setLeft(int left) { move(std::clamp(left, m_min, m_max), y()); }

// Listeners get x() after the clamp, not the place asked for, and moved() is emitted even when the
// knob did not move. With a range of 100 to 300, dragTo(350) emits 300.
void Knob::dragTo(int left) {
  move(std::clamp(left, m_min, m_max), y());
  Q_EMIT moved(x());
}

// Neither pressed() nor dragEnded() is emitted here; a slot on moved() can tell this from a plain
// dragTo() only by dragging() being true.
void Knob::moveStepAtCentre() {
  m_dragging = true;
  dragTo(x());  // the pointer at the centre: new left = left + width / 2 - width / 2
  m_dragging = false;
}

// dragging() is true only while moved() is handled: it is still false during pressed() and false
// again by dragEnded().
void Knob::dragOnceTo(int left) {
  Q_EMIT pressed();
  m_dragging = true;
  dragTo(left);
  m_dragging = false;
  Q_EMIT dragEnded();
}

void Knob::keyPressEvent(QKeyEvent* e) {
  // Alt + arrows belong to the tone pages' fine adjustment; other modifiers to the window.
  if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
    e->ignore();
    return;
  }
  // At least 1, so the page keys still move a knob whose track is shorter than ten pixels. A track
  // of 215 pixels gives steps of 21.
  const int tenth = std::max(1, (m_max - m_min) / 10);
  int to;
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      to = x() - 1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      to = x() + 1;
      break;
    case Qt::Key_PageDown:
      to = x() - tenth;
      break;
    case Qt::Key_PageUp:
      to = x() + tenth;
      break;
    case Qt::Key_Home:
      to = m_min;
      break;
    case Qt::Key_End:
      to = m_max;
      break;
    default:
      e->ignore();
      return;
  }
  // `to` may lie past an end of the track; dragTo() clamps it. A key at the end still runs through
  // all three signals.
  dragOnceTo(to);
}

// setLeft() ends up here too, so a screen reader is told of moves for which moved() is not
// emitted.
void Knob::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Every change of place is a change of value for assistive technology.
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent changed(this, x());
    QAccessible::updateAccessibility(&changed);
  }
}

void Knob::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // Set before pressed(), so slots on that signal already see dragging() as true.
  m_dragging = true;
  Q_EMIT pressed();
}

// The event position is relative to the knob, hence x() is added. With the knob at 100 and the
// pointer 15 pixels into it, the new left edge is 100 + 15 - 9 = 106.
void Knob::mouseMoveEvent(QMouseEvent* e) {
  if (!m_dragging) return;
  // The knob centres under the pointer: its left edge moves by x - width / 2.
  dragTo(x() + static_cast<int>(e->position().x()) - width() / 2);
}

void Knob::mouseReleaseEvent(QMouseEvent*) {
  m_dragging = false;
  Q_EMIT dragEnded();
}

void Knob::leaveEvent(QEvent*) {
  // With a button held the window keeps the pointer, so a fast drag still follows.
  if (!QGuiApplication::mouseButtons()) {
    m_dragging = false;
    // Emitted even if the pointer merely passed over the knob, so a listener must expect
    // dragEnded() without a pressed() before it.
    Q_EMIT dragEnded();
  }
}

void Knob::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  // The inset keeps the outline, which is drawn centred on the rectangle's edge, from being cut
  // off at the widget's border.
  const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  QLinearGradient body(r.topLeft(), r.topRight());
  body.setColorAt(0, art::kTeal.lighter(150));
  body.setColorAt(0.5, art::kTeal);
  body.setColorAt(1, art::kTeal.darker(140));
  g.setPen(QPen(art::kDeepBlue, 1.2));
  g.setBrush(body);
  g.drawRoundedRect(r, 5, 5);
  g.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
  for (int k = -1; k <= 1; ++k) {
    const qreal cy = r.center().y() + 5 * k;
    g.drawLine(QPointF(r.left() + 5, cy), QPointF(r.right() - 5, cy));
  }
}

KnobTrack::KnobTrack(QWidget* page, int minimum, int maximum, int top) : QWidget(page) {
  // The values are left edges, so the groove needs one knob width more than the range: 100 to 300
  // gives 219 pixels. Its 8 pixels of height are centred on the knob's middle, at top + 15.
  setGeometry(minimum, top + kKnobHeight / 2 - 4, maximum - minimum + kKnobWidth, 8);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KnobTrack::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(120, 150, 160), 1));
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, QColor(190, 208, 214));
  fill.setColorAt(1, QColor(236, 242, 244));
  g.setBrush(fill);
  g.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

SwitchPicture::SwitchPicture(QWidget* parent, const QString& name, bool green, QRect rect)
    : QWidget(parent), m_green(green) {
  setObjectName(name);
  setGeometry(rect);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void SwitchPicture::bringToFront() {
  // Read before hide(), because Qt takes the focus away from a widget that is hidden.
  const bool partnerFocused = m_partner && m_partner->hasFocus();
  show();
  raise();
  if (m_partner) m_partner->hide();
  // The switch keeps the keyboard focus across the change of picture.
  if (partnerFocused) setFocus(Qt::OtherFocusReason);
  NotifyStateChange(this);
}

void SwitchPicture::keyPressEvent(QKeyEvent* e) {
  if (IsClickKey(e))
    click();
  else
    e->ignore();
}

// A release outside the picture cancels the click. The signal alone changes no picture; that takes
// a call of bringToFront().
void SwitchPicture::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

void SwitchPicture::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  const QColor core = m_green ? QColor(46, 170, 80) : QColor(165, 170, 172);
  QRadialGradient glow(r.center() - QPointF(3, 3), r.width() * 0.7);
  glow.setColorAt(0, core.lighter(m_green ? 160 : 125));
  glow.setColorAt(1, core.darker(130));
  g.setBrush(glow);
  g.setPen(QPen(core.darker(180), 1.2));
  g.drawEllipse(r);
  // A power symbol, white on green, dark on grey.
  g.setPen(QPen(m_green ? Qt::white : QColor(90, 95, 98), 1.8, Qt::SolidLine, Qt::RoundCap));
  const QRectF ring = r.adjusted(6, 6, -6, -6);
  // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From 120 degrees
  // over 300 it ends at 60, leaving a gap around the top for the stroke.
  g.drawArc(ring, 120 * 16, 300 * 16);
  g.drawLine(QPointF(r.center().x(), ring.top() - 1), QPointF(r.center().x(), r.center().y()));
}

std::pair<SwitchPicture*, SwitchPicture*> MakeSwitch(QWidget* parent, const QString& stem, const QString& ear,
                                                     QPoint at) {
  const QRect rect(at, QSize(25, 25));
  auto* grey = new SwitchPicture(parent, "Image" + stem + "Grau" + ear, false, rect);
  auto* green = new SwitchPicture(parent, "Image" + stem + "Grun" + ear, true, rect);
  // Both links must stand before bringToFront(): without a partner it would hide nothing and the
  // grey picture would stay visible too.
  green->setPartner(grey);
  grey->setPartner(green);
  green->bringToFront();  // as in the window layout before start-up
  return {green, grey};
}

void LevelBar::keyPressEvent(QKeyEvent* e) {
  // Keypad arrows carry this modifier and count as plain ones; with Shift, Ctrl or Alt the scroll
  // bar's own handling applies.
  if (e->modifiers() & ~Qt::KeypadModifier) return QScrollBar::keyPressEvent(e);
  const int tenth = std::max(1, (maximum() - minimum()) / 10);
  // On a mirrored bar from 0 to 100, silent is 100 and full is 0, so Right at 30 sets 29, which is
  // louder.
  const int silent = m_mirrored ? maximum() : minimum(), full = m_mirrored ? minimum() : maximum();
  const int louder = m_mirrored ? -1 : 1;  // the direction of a louder level on the track
  int to = value();
  switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
      to += louder;
      break;
    case Qt::Key_Left:
    case Qt::Key_Down:
      to -= louder;
      break;
    case Qt::Key_PageUp:
      to += louder * tenth;
      break;
    case Qt::Key_PageDown:
      to -= louder * tenth;
      break;
    case Qt::Key_Home:
      to = silent;
      break;
    case Qt::Key_End:
      to = full;
      break;
    default:
      return QScrollBar::keyPressEvent(e);
  }
  setValue(std::clamp(to, minimum(), maximum()));
  e->accept();
}

LoudnessBar::LoudnessBar(QWidget* parent, QRect place) : QWidget(parent) {
  setGeometry(place);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void LoudnessBar::setLevel(float level) {
  const double f = LoudnessFraction(level);
  // Saves a repaint when the new level gives the same length.
  if (f == m_fraction) return;
  m_fraction = f;
  update();
}

void LoudnessBar::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  g.setPen(QPen(QColor(0x1c, 0x3f, 0x60, 140), 1));
  g.setBrush(QColor(255, 255, 255, 170));
  g.drawRoundedRect(r, 2, 2);
  // At zero the empty frame remains visible.
  if (m_fraction <= 0) return;
  // Quiet to loud: calm blue-green, then amber, then a warm red at full level.
  QLinearGradient ramp(r.topLeft(), r.topRight());
  ramp.setColorAt(0.0, QColor(0x3a, 0x9a, 0x8c));
  ramp.setColorAt(0.6, QColor(0xe0, 0xa4, 0x2a));
  ramp.setColorAt(1.0, QColor(0xc8, 0x3c, 0x2c));
  g.setPen(Qt::NoPen);
  g.setBrush(ramp);
  // The ramp spans the whole bar and the fill only uncovers part of it, so a colour keeps its
  // place: at a fraction of 0.3 the bar ends halfway between green and amber, and red shows only
  // near full.
  g.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * m_fraction, r.height()), 2, 2);
}

// The place is taken from the label's geometry once, so the label must already be positioned and
// named. A label at (200, 100) with 13 pixel text gets its bar at (201, 116).
LoudnessBar* MakeLoudnessBar(QLabel* label, int textPixels) {
  const QRect at = label->geometry();
  auto* bar = new LoudnessBar(label->parentWidget(), QRect(at.x() + 1, at.y() + textPixels + 3, 44, 4));
  bar->setObjectName(label->objectName() + QStringLiteral("Balken"));
  return bar;
}

void ShowLoudness(QLabel* label, float level) {
  if (!label || !label->parentWidget()) return;
  const QString name = label->objectName() + QStringLiteral("Balken");
  // LoudnessBar has no Q_OBJECT, so findChild() cannot tell it from other widgets; the
  // dynamic_cast checks the type.
  if (auto* bar =
          dynamic_cast<LoudnessBar*>(label->parentWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)))
    bar->setLevel(level);
}

// Unlike ShowLoudness(), this needs a label that is not null.
void ShowLevel(QLabel* label, float level) {
  label->setText(QString::fromStdString(DezibelText(level)));
  ShowLoudness(label, level);
}

QToolButton* MakeLamp(QWidget* window, const char* name, bool red) {
  auto* b = new QToolButton(window);
  b->setObjectName(name);
  // Both lamps get this same rectangle, so the one on top covers the other.
  b->setGeometry(841, 655, 22, 22);
  b->setIcon(QIcon(art::Lamp(red, 18)));
  b->setIconSize(QSize(18, 18));
  b->setAutoRaise(true);
  b->setToolTip(QStringLiteral("Clipping!"));
  b->setAccessibleName(red ? QStringLiteral("Clipping!") : QStringLiteral("OK"));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

void MakeGridButtons(QWidget* dialog, QGridLayout* grid, std::initializer_list<GridButton> buttons, int height,
                     int fontPixels) {
  for (const GridButton& b : buttons) {
    auto* button = new QPushButton(dialog);
    button->setObjectName(b.name);
    button->setMinimumHeight(height);
    button->setStyleSheet(QStringLiteral("font: %1px 'Tahoma';").arg(fontPixels));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return pressed in
    // another field could then trigger an answer.
    button->setAutoDefault(false);
    grid->addWidget(button, b.row, b.column);
    *b.button = button;
  }
}

}  // namespace sv
