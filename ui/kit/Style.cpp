#include "ui/kit/Style.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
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

// Keeps a window of fixed content as large as its screen allows when it opens, and where it is
// smaller, moves the content under two scroll bars of its own. The content is the window's own
// child (a scroll area's viewport would stand between them, and a style sheet's fonts and colours
// do not pass through it). A footer (the status line) lies along the window's bottom edge, outside
// what scrolls, so it is in view whatever the content does. The user may make the window larger,
// up to the screen (maximised), or smaller; the content stays at the top left.
class ContentFitter : public QObject {
 public:
  ContentFitter(QWidget* window, QWidget* content)
      : QObject(window),
        m_window(window),
        m_content(content),
        m_across(new QScrollBar(Qt::Horizontal, window)),
        m_down(new QScrollBar(Qt::Vertical, window)) {
    setObjectName(QString::fromLatin1(kFitterName));
    for (QScrollBar* bar : {m_across, m_down}) {
      bar->setFocusPolicy(Qt::NoFocus);  // the controls take the focus, not the bars
      bar->hide();
      connect(bar, &QScrollBar::valueChanged, this, [this] { m_content->move(-m_across->value(), -m_down->value()); });
    }
    m_across->setObjectName(QStringLiteral("ScrollBarFensterQuer"));
    m_down->setObjectName(QStringLiteral("ScrollBarFensterHoch"));
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now && m_content->isAncestorOf(now)) show(now);
    });
    fit();
  }
  static constexpr const char* kFitterName = "ContentFitter";
  void pinFooter(QWidget* footer) {
    m_footer = footer;
    fit();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != m_window) return false;
    if (e->type() == QEvent::Show && !m_fitted) {
      // The size it opens at, once: a window shown again (from the tray) keeps the size the user gave it.
      m_fitted = true;
      if (QWindow* handle = m_window->windowHandle()) connect(handle, &QWindow::screenChanged, this, [this] { fit(); });
      fit();
    }
    if (e->type() == QEvent::Resize) placeBars();
    // A turn of the wheel no control took scrolls the content.
    if (e->type() == QEvent::Wheel && m_down->isVisible()) {
      QCoreApplication::sendEvent(m_down, e);
      return true;
    }
    return false;
  }

 private:
  int bar() const { return m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_down); }
  int footer() const { return m_footer ? m_footer->height() : 0; }
  void fit() {
    // Where one side is cut, the other makes room for the scroll bar that comes, if it can.
    const QSize whole = m_content->size() + QSize(0, footer());
    const QSize room = FittingSize(*m_window, whole + QSize(bar(), bar()));
    QSize size = whole.boundedTo(room);
    if (size.height() < whole.height()) size.setWidth(std::min(room.width(), whole.width() + bar()));
    if (size.width() < whole.width()) size.setHeight(std::min(room.height(), whole.height() + bar()));
    // Smaller by hand down to a strip of the pages above the status line; larger up to the screen.
    m_window->setMinimumSize(size.boundedTo(QSize(320, footer() + 4 * bar())));
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!m_window->isMaximized() && !m_window->isFullScreen()) m_window->resize(size);
    placeBars();
  }
  void placeBars() {
    const QSize content = m_content->size(), size = m_window->size();
    const int area = size.height() - footer();  // the height above the footer
    const bool down = area < content.height(), across = size.width() < content.width();
    const int w = size.width() - (down ? bar() : 0), h = area - (across ? bar() : 0);
    m_down->setVisible(down);
    m_across->setVisible(across);
    m_down->setGeometry(w, 0, bar(), h);
    m_across->setGeometry(0, h, w, bar());
    m_down->setRange(0, std::max(0, content.height() - h));
    m_down->setPageStep(h);
    m_down->setSingleStep(24);
    m_across->setRange(0, std::max(0, content.width() - w));
    m_across->setPageStep(w);
    m_across->setSingleStep(24);
    m_down->raise();
    m_across->raise();
    if (m_footer) {
      m_footer->setGeometry(0, area, size.width(), footer());
      m_footer->raise();
    }
  }
  // Scrolls so that `widget` lies in view, with a margin.
  void show(QWidget* widget) {
    const QRect r(widget->mapTo(m_content, QPoint(0, 0)), widget->size());
    const int w = m_window->width() - (m_down->isVisible() ? bar() : 0);
    const int h = m_window->height() - footer() - (m_across->isVisible() ? bar() : 0);
    auto into = [](QScrollBar* b, int from, int to, int visible) {
      if (to + 8 > b->value() + visible) b->setValue(to + 8 - visible);
      if (from - 8 < b->value()) b->setValue(from - 8);
    };
    into(m_down, r.top(), r.bottom(), h);
    into(m_across, r.left(), r.right(), w);
  }
  QWidget* m_window;
  QWidget* m_content;
  QScrollBar* m_across;
  QScrollBar* m_down;
  QWidget* m_footer = nullptr;
  bool m_fitted = false;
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
  auto* inside = new QWidget(window);
  inside->setObjectName(QStringLiteral("Fensterinhalt"));
  inside->setFixedSize(content);
  new ContentFitter(window, inside);
  return inside;
}

void PinFooter(QWidget* window, QWidget* footer) {
  if (auto* fitter = static_cast<ContentFitter*>(
          window->findChild<QObject*>(QString::fromLatin1(ContentFitter::kFitterName), Qt::FindDirectChildrenOnly)))
    fitter->pinFooter(footer);
}

namespace {

// Fusion's light colours, written out: its standardPalette() follows a dark desktop scheme.
QPalette LightColours() {
  const QColor window(239, 239, 239), text(Qt::black), disabledText(190, 190, 190);
  const QColor dark = window.darker(150), mid = window.darker(130), shadow = dark.darker(135);
  QPalette p(text, window, window.lighter(150), dark, mid, text, QColor(Qt::white));
  p.setColor(QPalette::Midlight, mid.lighter(110));
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Shadow, shadow);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
  p.setColor(QPalette::ToolTipText, text);
  // A chosen entry's white text on its blue at 5.5:1 (Fusion's lighter blue gives 3.7:1).
  p.setColor(QPalette::Highlight, QColor(38, 110, 160));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(0, 0, 255));
  p.setColor(QPalette::LinkVisited, QColor(255, 0, 255));
  p.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
  for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  p.setColor(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
  p.setColor(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  return p;
}

}  // namespace

void KeepLightLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);  // the application owns it from here
    // Every role set: a desktop theme's palette, now or at a later change of scheme, overrides none.
    QApplication::setPalette(LightColours());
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
      "sv--ButtonLabel[look=\"tile\"] { font: 15px 'Tahoma'; }"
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
