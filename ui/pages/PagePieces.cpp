/*
 * Builds small widgets as children of the page it is given and copies the setting's record into
 * the window's controls. The widgets belong to that page through Qt's parent link, so a caller
 * keeps only a plain pointer and deletes nothing. The copy runs from record to control: rows of
 * the control table are looked up by object name, and a hold on the setting covers the whole pass.
 */
#include "ui/pages/PagePieces.h"

#include <QFrame>
#include <QScrollBar>

#include "engine/ControlTable.h"
#include "session/Setting.h"
#include "ui/kit/Controls.h"
#include "ui/pages/NoisePage.h"

namespace sv {

QLabel* MakePageHeading(QWidget* page, const char* name, QPoint at, const char* stepName, const QString& step) {
  auto* heading = new QLabel(page);
  heading->setObjectName(name);
  heading->setGeometry(at.x(), at.y(), 600, 40);
  heading->setStyleSheet("color: #1c3f60; font: 24px 'Tahoma'; background: transparent;");
  auto* mark = new QLabel(step, page);
  mark->setObjectName(stepName);
  mark->setGeometry(45, 44, 40, 34);
  mark->setAlignment(Qt::AlignCenter);
  mark->setStyleSheet("color: white; background: rgb(22,132,35); border-radius: 8px; font: bold 20px 'Tahoma';");
  return heading;
}

QLabel* MakeLevelLabel(QWidget* page, const QString& name, const QString& text, QPoint at, int pixels) {
  auto* l = new QLabel(text, page);
  // With an empty name the label stays unnamed, so a search by object name will not find it.
  if (!name.isEmpty()) l->setObjectName(name);
  l->setGeometry(at.x(), at.y(), 160, pixels + 6);
  l->setStyleSheet(QStringLiteral("color: #1c3f60; font: %1px 'Tahoma'; background: transparent;").arg(pixels));
  return l;
}

QWidget* MakeTrackPicture(QWidget* page, const char* name, QRect rect) {
  auto* track = new QFrame(page);
  track->setObjectName(name);
  track->setGeometry(rect);
  track->setAttribute(Qt::WA_TransparentForMouseEvents);
  track->setStyleSheet("QFrame { background: rgba(255,255,255,150); border: 1px solid #a9bfc8; border-radius: 8px; }");
  return track;
}

void ControlsInLine(QWidget* window, Setting& setting) {
  const TEinstellung& e = setting.record();
  // In the table's order: a control that moves runs its change handler, which updates its
  // labels and, with the ear link, the other ear's control, but leaves the setting as it is.
  const Setting::Hold hold(setting);
  for (const SettingControl& c : SettingControls()) {
    const QString name = QString::fromLatin1(c.objectName);
    // A name is tried as a knob first, then as a scroll bar; a row with neither in this window is
    // skipped. Both kinds take the same position from PositionOf.
    if (auto* knob = window->findChild<Knob*>(name)) {
      knob->setLeft(PositionOf(c, e));
    } else if (auto* bar = window->findChild<QScrollBar*>(name)) {
      bar->setValue(PositionOf(c, e));
    }
  }
  QuellenLampenZeigen(window, e);
}

}  // namespace sv
