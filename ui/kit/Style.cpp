#include "ui/kit/Style.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace sv::style {

QSize FittingSize(const QWidget& window, QSize wanted) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return wanted;
  return wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
}

void KeepLightLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);  // the application owns it from here
    QApplication::setPalette(fusion->standardPalette());
  }
}

QString WindowStyleSheet() {
  return QStringLiteral(
      // Page tabs.
      "sv--PageTab { border: 1px solid #8aa3b0; border-bottom: none; border-top-left-radius: 6px;"
      " border-top-right-radius: 6px; background: #dfe9ee; padding: 2px 8px; color: #1c3f60; }"
      "sv--PageTab:hover { background: #eef5f8; }"
      "sv--PageTab:checked { background: white; font-weight: bold; }"
      "sv--PageTab:focus { border: 1px solid #1c3f60; }"
      // Captions of the navigation buttons lie over their painted pictures.
      "sv--ButtonLabel[look=\"nav\"] { color: white; font: 16px 'Tahoma'; }"
      "sv--ButtonLabel[look=\"tile\"] { font: 16px 'Tahoma'; }"
      // Page titles.
      "QLabel[look=\"title\"] { color: #1c3f60; font: bold 26px 'Tahoma'; }"
      // Framed panels of controls.
      "QGroupBox[look=\"panel\"] { background: rgba(255,255,255,215); border: 1px solid #9db4c0;"
      " border-radius: 10px; margin-top: 14px; font: bold 15px 'Tahoma'; color: #1c3f60; }"
      "QGroupBox[look=\"panel\"]::title { subcontrol-origin: margin; left: 14px; padding: 0 6px; }"
      "QGroupBox[look=\"panel\"] QPushButton { font: 14px 'Tahoma'; padding: 6px 10px; border: 1px solid #7b98a8;"
      " border-radius: 6px; background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #dce8ee);"
      " color: #1c3f60; }"
      "QGroupBox[look=\"panel\"] QPushButton:hover { background: #eef6fa; }"
      "QGroupBox[look=\"panel\"] QPushButton:pressed { background: #cfe0e8; }"
      "QGroupBox[look=\"panel\"] QPushButton:focus { border: 2px solid #1c3f60; }"
      "QGroupBox[look=\"panel\"] QLabel, QGroupBox[look=\"panel\"] QCheckBox { font: 14px 'Tahoma'; color: #1c3f60; }"
      "QGroupBox[look=\"panel\"] QLineEdit { font: 15px 'Tahoma'; padding: 3px 6px; border: 1px solid #7b98a8;"
      " border-radius: 4px; }");
}

}  // namespace sv::style
