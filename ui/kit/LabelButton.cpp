#include "ui/kit/LabelButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/AccessibleNotice.h"
#include "ui/kit/Artwork.h"
#include "ui/kit/Keyboard.h"

namespace sv {

namespace {
// The ground under a chosen caption.
const QColor kChosenGround(24, 24, 24);
}  // namespace

ButtonLabel::ButtonLabel(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::TabFocus); }

ButtonLabel::ButtonLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setFocusPolicy(Qt::TabFocus); }

void ButtonLabel::setChosen(bool chosen) {
  // Setting the same state again neither repaints nor notifies.
  if (chosen == m_chosen) return;
  m_chosen = chosen;
  update();
  NotifyStateChange(this);
}

void ButtonLabel::keyPressEvent(QKeyEvent* e) {
  if (IsClickKey(e))
    click();
  else
    QLabel::keyPressEvent(e);
}

void ButtonLabel::paintEvent(QPaintEvent* e) {
  if (m_chosen && !text().isEmpty()) {
    // The chosen caption's colour on a dark ground of its own (5.6:1 for the fuchsia), whatever the
    // picture under it: on a light one it read at 3:1 or less.
    QPainter ground(this);
    ground.setRenderHint(QPainter::Antialiasing);
    const QRect inside = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QRect words = fontMetrics().boundingRect(inside, static_cast<int>(alignment()) | Qt::TextWordWrap, text());
    ground.setPen(Qt::NoPen);
    ground.setBrush(kChosenGround);
    ground.drawRoundedRect(QRectF(words.adjusted(-5, -3, 5, 3)).intersected(QRectF(rect()).adjusted(4, 4, -4, -4)), 4,
                           4);
  }
  QLabel::paintEvent(e);
  if (!m_chosen) return;
  // A white-edged dark frame and a tick in the top right corner: seen on light and dark
  // pictures alike, and by those who cannot tell the caption's colour.
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
  g.setBrush(Qt::NoBrush);
  g.setPen(QPen(Qt::white, 5));
  g.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
  g.setPen(QPen(art::kChosen, 3));
  g.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
  const qreal d = 20;
  const QRectF badge(r.right() - d - 2, r.top() + 2, d, d);
  g.setPen(QPen(Qt::white, 2));
  g.setBrush(art::kChosen);
  g.drawEllipse(badge);
  g.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF c = badge.center();
  g.drawPolyline(QPolygonF{c + QPointF(-5, 0.5), c + QPointF(-1.5, 4), c + QPointF(5, -3.5)});
}

void ButtonLabel::click() {
  Q_EMIT pressed();
  Q_EMIT released();
}

void ButtonLabel::mousePressEvent(QMouseEvent* e) {
  e->accept();
  Q_EMIT pressed();
}

void ButtonLabel::mouseReleaseEvent(QMouseEvent* e) {
  // The label holds the mouse from the press on, so the release acts wherever it happens.
  e->accept();
  Q_EMIT released();
}

void KnopfDruecken(QLabel* label, QLabel* picture) {
  picture->move(picture->x() + 1, picture->y() + 1);
  label->move(label->x() + 1, label->y() + 1);
}

void KnopfLoslassen(QLabel* label, QLabel* picture) {
  picture->move(picture->x() - 1, picture->y() - 1);
  label->move(label->x() - 1, label->y() - 1);
}

// Geometry is relative to the parent, so both labels must share one.
void KnopfAusrichten(QLabel* label, QLabel* picture) { label->setGeometry(picture->geometry()); }

LabelButton MakeLabelButton(QWidget* page, const QString& labelName, const QString& pictureName, QRect rect,
                            const QString& caption, std::function<void()> onRelease, const char* look) {
  // The page owns both labels; the returned struct only points to them.
  auto* picture = new QLabel(page);
  picture->setObjectName(pictureName);
  picture->setGeometry(rect);
  picture->setScaledContents(true);
  picture->setPixmap(art::ButtonPicture(rect.size(), art::kTeal));
  auto* label = new ButtonLabel(caption, page);
  label->setObjectName(labelName);
  label->setProperty("look", look);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setCursor(Qt::PointingHandCursor);
  KnopfAusrichten(label, picture);
  label->raise();
  QObject::connect(label, &ButtonLabel::pressed, label, [label, picture] { KnopfDruecken(label, picture); });
  // The labels move back before the action runs, so a slow action does not leave the button
  // pressed in. An empty `onRelease` is allowed.
  QObject::connect(label, &ButtonLabel::released, label, [label, picture, onRelease] {
    KnopfLoslassen(label, picture);
    if (onRelease) onRelease();
  });
  return {label, picture};
}

void SetFontColour(QWidget* w, QColor c) {
  // Working on a copy of the palette keeps its other colours.
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

QColor FontColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace sv
