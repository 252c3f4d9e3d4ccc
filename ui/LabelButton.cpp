/*
 * Makes a button out of two sibling widgets, a scaled picture and a translucent text label lying
 * exactly over it. The label receives the mouse and emits pressed and released; the connected
 * handlers shift both widgets by a pixel and back, and the release then runs the caller's action.
 * The shifts are relative, so each press must be matched by one release.
 */
#include "ui/LabelButton.h"

#include <QMouseEvent>

#include "ui/Artwork.h"

namespace sv {

// Takes the same signal path as the mouse, so the shift, the return and the action all happen
// within this call.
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

// Undoes exactly one press: a picture at x 40 went to 41 and returns to 40.
void KnopfLoslassen(QLabel* label, QLabel* picture) {
  picture->move(picture->x() - 1, picture->y() - 1);
  label->move(label->x() - 1, label->y() - 1);
}

// The picture is the reference: the label takes its position and size, never the reverse.
void KnopfAusrichten(QLabel* label, QLabel* picture) { label->setGeometry(picture->geometry()); }

LabelButton MakeLabelButton(QWidget* page, const QString& labelName, const QString& pictureName, QRect rect,
                            const QString& caption, std::function<void()> onRelease, const char* look) {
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
  QObject::connect(label, &ButtonLabel::released, label, [label, picture, onRelease] {
    // Back at rest before the action runs, so a callback that opens a dialog doesn't leave the
    // button looking pressed. An empty callback leaves just the movement.
    KnopfLoslassen(label, picture);
    if (onRelease) onRelease();
  });
  return {label, picture};
}

void SetFontColour(QWidget* w, QColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

QColor FontColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace sv
