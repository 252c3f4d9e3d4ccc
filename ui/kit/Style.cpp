#include "ui/kit/Style.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace sv::style {

QSize FittingSize(const QWidget& window, QSize wanted) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return wanted;
  return wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
}

namespace {

// Keeps a window of fixed content as large as its screen allows.
class ContentFitter : public QObject {
 public:
  ContentFitter(QWidget* window, QScrollArea* scroll, QSize content)
      : QObject(window), m_window(window), m_scroll(scroll), m_content(content) {
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now && m_scroll->widget() && m_scroll->widget()->isAncestorOf(now)) m_scroll->ensureWidgetVisible(now, 8, 8);
    });
    fit();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == m_window && e->type() == QEvent::Show) {
      if (QWindow* handle = m_window->windowHandle(); handle && !m_following) {
        m_following = true;
        connect(handle, &QWindow::screenChanged, this, [this] { fit(); });
      }
      fit();
    }
    return false;
  }

 private:
  void fit() {
    // Where one side is cut, the other makes room for the scroll bar that comes, if it can.
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    const QSize room = FittingSize(*m_window, m_content + QSize(bar, bar));
    QSize size = m_content.boundedTo(room);
    if (size.height() < m_content.height()) size.setWidth(std::min(room.width(), m_content.width() + bar));
    if (size.width() < m_content.width()) size.setHeight(std::min(room.height(), m_content.height() + bar));
    m_window->setFixedSize(size);
  }
  QWidget* m_window;
  QScrollArea* m_scroll;
  QSize m_content;
  bool m_following = false;
};

}  // namespace

bool FitsAtSize(const QWidget& window, QSize content, int percent) {
  bool ok = false;
  const double inForce = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  const double factor = percent / 100.0 / (ok && inForce > 0 ? inForce : 1.0);
  const QSize scaled(static_cast<int>(std::ceil(content.width() * factor)),
                     static_cast<int>(std::ceil(content.height() * factor)));
  return FittingSize(window, scaled) == scaled;
}

QWidget* ScrollingContent(QWidget* window, QSize content) {
  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QStringLiteral("ScrollBoxFenster"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the controls take the focus, not the area
  scroll->setGeometry(0, 0, content.width(), content.height());
  auto* inside = new QWidget;
  inside->setObjectName(QStringLiteral("Fensterinhalt"));
  inside->setFixedSize(content);
  inside->setAutoFillBackground(true);
  scroll->setWidget(inside);
  // The area fills the window whatever size it gets.
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  new ContentFitter(window, scroll, content);
  return inside;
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
